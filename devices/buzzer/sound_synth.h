// Turns the buzzer's output level into 8-bit samples: one sample every step of
// emulated time (1/44.1 ms unless told otherwise), through a DC-blocking
// filter with a factor of 14/16 per sample, so that only the changes of the
// level are heard and a steady level, high or low, fades to silence (128).
//
// It knows nothing of a sound device: whoever makes samples (the buffers the
// sound output plays, a recording) feeds it the level changes in time order
// and asks for the samples up to a time. Sample k after a restart sounds at
// the restart time + k steps, counted, not summed, so the sample grid never
// drifts, however long it runs.
#pragma once

#include <cstdint>
#include <span>

namespace orvane {

inline constexpr double kSamplesPerMs = 44.1;
inline constexpr double kSampleStepMs = 1 / kSamplesPerMs;
inline constexpr uint8_t kSampleSilence = 128;

class SoundSynth {
 public:
  // The next sample sounds at emulated time time_ms, with the step back at
  // 1/44.1 ms. The level and the filter carry on as they were.
  void MoveTo(double time_ms);
  // As at power-up: the next sample at time_ms, the filter at rest with the
  // output at level (0 or 255) for as long as it has been.
  void Restart(double time_ms, int level = 0);

  // The emulated time of the next sample.
  double next_time_ms() const { return origin_ms_ + static_cast<double>(made_) * step_ms_; }
  double step_ms() const { return step_ms_; }
  int level() const { return level_; }
  int filter() const { return filter_; }

  // The spacing of the samples from the next one on.
  void SetStep(double step_ms);
  // The output level (0 or 255) from the next sample on: a change at time t
  // sounds from the first sample at or after t.
  void SetLevel(int level) { level_ = level; }

  // Makes the samples that sound before emulated time until_ms, at most as
  // many as out holds, and returns how many.
  int MakeUntil(double until_ms, std::span<uint8_t> out);
  // Makes as many samples as out holds.
  void Make(std::span<uint8_t> out);
  // Samples that take no emulated time (nothing to play yet, or any more):
  // the level stays and the filter goes on fading it; the next sample's time
  // does not move.
  void Hold(std::span<uint8_t> out);

 private:
  void Filter(std::span<uint8_t> out);

  double origin_ms_ = 0;  // time of sample 0 of the current step
  int64_t made_ = 0;      // samples made since origin_ms_
  double step_ms_ = kSampleStepMs;
  int level_ = 0;     // current output level, 0 or 255
  int previous_ = 0;  // the level of the last sample made
  int filter_ = 0;    // the filter's value y after the last sample
};

}  // namespace orvane
