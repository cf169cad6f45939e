#include "devices/buzzer/sound_synth.h"

#include <algorithm>
#include <cmath>

namespace orvane {

void SoundSynth::MoveTo(double time_ms) {
  origin_ms_ = time_ms;
  made_ = 0;
  step_ms_ = kSampleStepMs;
}

void SoundSynth::Restart(double time_ms, int level) {
  MoveTo(time_ms);
  level_ = previous_ = level;
  filter_ = 0;
}

void SoundSynth::SetStep(double step_ms) {
  if (step_ms == step_ms_) return;  // the grid stays exact while the step does
  origin_ms_ = next_time_ms();
  made_ = 0;
  step_ms_ = step_ms;
}

int SoundSynth::MakeUntil(double until_ms, std::span<uint8_t> out) {
  // Samples k = 0, 1, ... from the next one, while origin + (made + k) * step
  // lies before until_ms. A time that is not a number makes none.
  const double k = std::ceil((until_ms - origin_ms_) / step_ms_ - static_cast<double>(made_));
  const int count = k > 0 ? static_cast<int>(std::min<double>(k, out.size())) : 0;
  Make(out.first(count));
  return count;
}

void SoundSynth::Make(std::span<uint8_t> out) {
  Filter(out);
  made_ += static_cast<int64_t>(out.size());
}

void SoundSynth::Hold(std::span<uint8_t> out) { Filter(out); }

void SoundSynth::Filter(std::span<uint8_t> out) {
  int y = filter_;
  for (uint8_t& sample : out) {
    // Integer division truncates toward zero, so y comes to rest at exactly 0.
    y = (level_ - previous_ + y) * 14 / 16;
    previous_ = level_;
    sample = static_cast<uint8_t>(std::clamp(y + kSampleSilence, 0, 255));
  }
  filter_ = y;
}

}  // namespace orvane
