#include "machine/real_clock.h"

#include <algorithm>

#include "devices/buzzer/sound_buffer.h"

namespace orvane {

namespace {

// While the audio clock leads, the wait looks at it again after this much
// steady time: it moves one buffer (46 ms) at a time.
constexpr double kAudioPollMs = 1.0;

}  // namespace

RealClock::RealClock(Clock& steady) : steady_(steady) {
  last_steady_ms_ = steady_.NowMs();
  now_ms_ = last_steady_ms_;
}

double RealClock::NowMs() {
  const double steady = steady_.NowMs();
  const double steady_step = std::max(0.0, steady - last_steady_ms_);
  last_steady_ms_ = steady;

  if (stream_ == nullptr || !stream_->open.load()) {
    audio_seen_ = false;
    following_audio_ = false;
    now_ms_ += steady_step;
    return now_ms_;
  }

  const double audio = stream_->audio_clock_ms.load();
  if (!audio_seen_) {
    // Just opened: nothing to measure a step from yet.
    audio_seen_ = true;
    audio_has_moved_ = false;
    last_audio_ms_ = audio;
    audio_moved_at_ms_ = steady;
  } else if (audio != last_audio_ms_) {
    const double audio_step = std::max(0.0, audio - last_audio_ms_);
    last_audio_ms_ = audio;
    audio_moved_at_ms_ = steady;
    audio_has_moved_ = true;
    // Back from the steady clock, the steady time already counted stands for
    // this step.
    if (following_audio_) now_ms_ += audio_step;
    following_audio_ = true;
    return now_ms_;
  }

  // An output that has not started yet, or has stopped, leaves the pacing to
  // the steady clock; one that plays holds it back until its next buffer.
  const bool stalled = !audio_has_moved_ || steady - audio_moved_at_ms_ >= kAudioStallMs;
  if (stalled) {
    following_audio_ = false;
    now_ms_ += steady_step;
  }
  return now_ms_;
}

void RealClock::WaitUntil(double target_ms) {
  for (double now = NowMs(); now < target_ms; now = NowMs()) {
    const double left = target_ms - now;
    steady_.SleepMs(following_audio_ || audio_seen_ ? std::min(left, kAudioPollMs) : left);
  }
}

}  // namespace orvane
