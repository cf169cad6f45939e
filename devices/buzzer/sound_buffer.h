// Turns the buzzer's recorded level changes into 8-bit PCM: each buffer
// stretches the emulated interval since the previous one onto 2,048 samples at
// 44,100 Hz, through a DC-blocking filter, so a steady output fades to silence.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "devices/buzzer/buzzer_events.h"
#include "platform/audio_out.h"

namespace orvane {

inline constexpr int kSoundBufferSize = kAudioBufferBytes;
inline constexpr int kSoundSampleRate = kAudioSampleRate;
inline constexpr uint8_t kSoundSilence = kAudioSilence;

// What the sound side carries from one buffer to the next. Only the audio
// thread fills buffers; the audio clock is read whole from the emulation thread
// for real-time pacing, and the emulated time is published whole for the audio
// thread, which must not read the state block while the emulation writes it.
struct SoundStream {
  int carried_level = 0;                  // output level at the end of the last buffer, 0 or 255
  int filter = 0;                         // filter value y at the end of the last buffer
  double last_end_ms = 0;                 // emulated time at which the last buffer ended
  std::atomic<double> audio_clock_ms{0};  // milliseconds of sound produced so far
  std::atomic<bool> open{false};          // the sound device is playing
  // The emulated time as of the last run-loop pass, reset, state load or step back.
  std::atomic<double> emulated_time_ms{0};

  // The state the stream starts from when the device is opened: carried level
  // and last end time 0, and an empty event list.
  void Restart(BuzzerEventQueue& events) {
    events.Clear();
    carried_level = 0;
    last_end_ms = 0;
  }
};

// Fills one buffer from the events recorded since the last fill, with now_ms
// the current emulated time, and consumes those events.
void FillSoundBuffer(BuzzerEventQueue& events, SoundStream& stream, double now_ms,
                     std::span<uint8_t, kSoundBufferSize> buffer);

}  // namespace orvane
