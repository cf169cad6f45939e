// Fills the sound output's buffers from the buzzer's recorded level changes.
// Each buffer plays the next 46.44 ms of emulated time at the fixed 44.1
// samples per ms of SoundSynth, continuing where the last one ended, so a
// steady tone keeps its pitch from buffer to buffer and from run to run:
// - a buffer is played only once that much emulated time has been recorded;
//   changes recorded later than the buffer's end wait for the next buffer;
// - a run starts its sound once one buffer and kStartLeadMs more have been
//   recorded (the buffers before it hold the level and fade to silence), and
//   when the emulation stops, what it recorded is played out;
// - the lead of the recorded time over the sound played stays what it was
//   when the sound started: a lasting drift of it is corrected slowly, by at
//   most kMaxRateCorrection of a buffer's emulated time per buffer;
// - an emulation far ahead of the sound (Real Time off) is not paced by it:
//   then each buffer squeezes all the time recorded since the one before.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "devices/buzzer/buzzer_events.h"
#include "devices/buzzer/sound_synth.h"
#include "platform/audio_out.h"

namespace orvane {

inline constexpr int kSoundBufferSize = kAudioBufferBytes;
inline constexpr int kSoundSampleRate = kAudioSampleRate;
inline constexpr uint8_t kSoundSilence = kAudioSilence;
static_assert(kSoundSampleRate == kSamplesPerMs * 1000 && kSoundSilence == kSampleSilence);

// The emulated time one buffer plays at 44.1 samples per ms (about 46.44 ms).
inline constexpr double kSoundBufferMs = kSoundBufferSize / kSamplesPerMs;
// How much more than one buffer of emulated time must be recorded before a
// run's sound starts, so that the buffers after it never wait for a pass of
// the run loop (3.9 ms of emulated time at most).
inline constexpr double kStartLeadMs = 8;
// A lead this far beyond one buffer means the emulation is not paced by the
// sound; the event list still holds that much of the fastest tone.
inline constexpr double kMaxLeadMs = 3 * kSoundBufferMs;
// A lead within this of its start value is no drift, only the passes of the
// run loop (up to 3.9 ms of emulated time each) landing unevenly on the
// buffers; beyond it the correction grows to its most over kFullCorrectionMs.
inline constexpr double kLeadToleranceMs = 6;
inline constexpr double kFullCorrectionMs = 10;
inline constexpr double kMaxRateCorrection = 0.005;

// What the sound side carries from one buffer to the next. Only the audio
// thread fills buffers; the audio clock is read whole from the emulation thread
// for real-time pacing, and the emulated time is published whole for the audio
// thread, which must not read the state block while the emulation writes it.
struct SoundStream {
  SoundSynth synth;                       // the samples and the emulated time of the next one
  bool playing = false;                   // the buffers follow the emulated time
  double last_now_ms = 0;                 // the emulated time at the last buffer
  int still_buffers = 0;                  // buffers since the emulated time last moved
  double lead_target_ms = 0;              // the lead the sound started with
  double lead_average_ms = 0;             // the lead, smoothed over the last buffers
  std::atomic<double> audio_clock_ms{0};  // milliseconds of sound produced so far
  std::atomic<bool> open{false};          // the sound device is playing
  // The emulated time as of the last run-loop pass, reset, state load or step back.
  std::atomic<double> emulated_time_ms{0};

  // The state the stream starts from when the device is opened: an empty
  // event list, the level 0, and the sound starting at the emulated time now_ms.
  void Restart(BuzzerEventQueue& events, double now_ms);
};

// Fills one buffer from the events recorded so far, with now_ms the current
// emulated time, and consumes the events it played.
void FillSoundBuffer(BuzzerEventQueue& events, SoundStream& stream, double now_ms,
                     std::span<uint8_t, kSoundBufferSize> buffer);

}  // namespace orvane
