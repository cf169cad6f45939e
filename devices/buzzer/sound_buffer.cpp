#include "devices/buzzer/sound_buffer.h"

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

// Rounded to the nearest sample, halves to even; times outside the interval
// (or not numbers at all, after a reset moved the time back) land on its ends.
int SampleIndex(double time_ms, double start_ms, double span_ms) {
  double x = std::nearbyint((time_ms - start_ms) * kSoundBufferSize / span_ms);
  if (!(x >= 0)) return 0;
  if (x > kSoundBufferSize - 1) return kSoundBufferSize - 1;
  return static_cast<int>(x);
}

}  // namespace

void FillSoundBuffer(BuzzerEventQueue& events, SoundStream& stream, double now_ms,
                     std::span<uint8_t, kSoundBufferSize> buffer) {
  double start_ms = stream.last_end_ms;
  // No time passed, or it went back (a reset, a loaded state): a short interval
  // ending now, so that the changes since then sound at the buffer's start
  // instead of being squeezed onto its last sample.
  if (!(now_ms > start_ms)) start_ms = now_ms - 0.001;
  double span_ms = now_ms - start_ms;

  BuzzerEventQueue::Window window = events.Pending();
  uint32_t next = window.begin;
  int next_index = next != window.end ? SampleIndex(events.At(next).time_ms, start_ms, span_ms) : 0;

  int level = stream.carried_level;
  int carried = stream.carried_level;
  int y = stream.filter;
  for (int n = 0; n < kSoundBufferSize; ++n) {
    // Indices are limited to the buffer, so the last sample takes every event left.
    while (next != window.end && n >= next_index) {
      level = events.At(next).level;
      next = BuzzerEventQueue::Next(next);
      if (next != window.end) next_index = SampleIndex(events.At(next).time_ms, start_ms, span_ms);
    }
    // Integer division truncates toward zero, as the filter wants.
    y = (level - carried + y) * 14 / 16;
    buffer[n] = static_cast<uint8_t>(std::clamp(y + kSoundSilence, 0, 255));
    carried = level;
  }

  events.Consume(window);
  stream.carried_level = level;
  stream.filter = y;
  stream.last_end_ms = now_ms;
  // Only this thread writes the clock; the store publishes the whole value.
  stream.audio_clock_ms.store(stream.audio_clock_ms.load(std::memory_order_relaxed) +
                              kSoundBufferSize / 44.1);
}

}  // namespace orvane
