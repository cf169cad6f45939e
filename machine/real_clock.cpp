#include "machine/real_clock.h"

#include <algorithm>

#include "devices/buzzer/sound_buffer.h"

namespace orvane {

namespace {

// While the audio clock leads, the wait looks at it again after this much
// steady time: it moves one buffer (46 ms) at a time.
constexpr double kAudioPollMs = 1.0;
// A target closer than this counts as reached: a sleep that short may not
// move a steady clock that reads a large number of milliseconds at all.
constexpr double kReachedMs = 1e-6;

}  // namespace

RealClock::RealClock(Clock& steady) : steady_(steady) {
  last_steady_ms_ = steady_.NowMs();
  now_ms_ = last_steady_ms_;
}

double RealClock::SteadyShare(double steady, double steady_step) const {
  // Before the output's first buffer the steady clock paces from the start;
  // after a buffer, only once kAudioStallMs have passed without the next.
  if (!audio_has_moved_) return steady_step;
  const double stall_from = audio_moved_at_ms_ + kAudioStallMs;
  if (steady < stall_from) return 0;
  return steady - std::max(steady - steady_step, stall_from);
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
    following_audio_ = false;
    last_audio_ms_ = audio;
    audio_moved_at_ms_ = steady;
    now_ms_ += steady_step;
    return now_ms_;
  }
  if (audio != last_audio_ms_) {
    // On the audio clock each buffer counts its length; coming back from the
    // steady clock, the steady time up to now counts and the buffer starts
    // the audio clock's count afresh.
    now_ms_ +=
        following_audio_ ? std::max(0.0, audio - last_audio_ms_) : SteadyShare(steady, steady_step);
    last_audio_ms_ = audio;
    audio_moved_at_ms_ = steady;
    audio_has_moved_ = true;
    following_audio_ = true;
    return now_ms_;
  }
  const double share = SteadyShare(steady, steady_step);
  if (!audio_has_moved_ || steady >= audio_moved_at_ms_ + kAudioStallMs) following_audio_ = false;
  now_ms_ += share;
  return now_ms_;
}

void RealClock::WaitUntil(double target_ms) {
  for (double now = NowMs(); target_ms - now > kReachedMs; now = NowMs()) {
    const double left = target_ms - now;
    steady_.SleepMs(audio_seen_ ? std::min(left, kAudioPollMs) : left);
  }
}

}  // namespace orvane
