// The real clock that real-time pacing waits on: the audio clock while the
// sound output is open (so the emulation keeps step with the samples it
// feeds), otherwise the host's steady clock. An output that stops asking for
// buffers would freeze the audio clock and with it every paced run: when the
// audio clock has not moved for kAudioStallMs of steady time, the steady clock
// takes over until it moves again. The clock never jumps at a hand-over.
#pragma once

#include "platform/clock.h"

namespace orvane {

struct SoundStream;

inline constexpr double kAudioStallMs = 250;

class RealClock {
 public:
  explicit RealClock(Clock& steady);

  // The sound stream whose audio clock to follow while it is open; nullptr
  // for none.
  void FollowAudio(const SoundStream* stream) { stream_ = stream; }

  double NowMs();
  // Returns once NowMs has reached target_ms, sleeping on the steady clock
  // meanwhile. Only reads the audio clock: the device is never locked or
  // paused from here.
  void WaitUntil(double target_ms);

  // Whether the last reading came from the audio clock.
  bool following_audio() const { return following_audio_; }

 private:
  // The steady time since the last reading that counts while the audio clock
  // does not pace.
  double SteadyShare(double steady, double steady_step) const;

  Clock& steady_;
  const SoundStream* stream_ = nullptr;
  double now_ms_ = 0;
  double last_steady_ms_ = 0;
  double last_audio_ms_ = 0;
  double audio_moved_at_ms_ = 0;
  bool audio_seen_ = false;       // last_audio_ms_ holds a reading of an open stream
  bool audio_has_moved_ = false;  // it moved at least once since the stream opened
  bool following_audio_ = false;
};

}  // namespace orvane
