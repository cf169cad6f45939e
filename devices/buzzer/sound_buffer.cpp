#include "devices/buzzer/sound_buffer.h"

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

using Window = BuzzerEventQueue::Window;

// Makes samples into out, taking the changes before end_ms in order, until
// out is full or the samples reach end_ms; returns how many it made. `next`
// moves past the changes taken; those from end_ms on, and those after the
// last sample a full buffer holds, wait.
int Render(const BuzzerEventQueue& events, const Window& window, uint32_t& next, SoundSynth& synth,
           double end_ms, std::span<uint8_t> out) {
  int n = 0;
  for (; next != window.end && n < static_cast<int>(out.size());
       next = BuzzerEventQueue::Next(next)) {
    const BuzzerEvent& event = events.At(next);
    // A time that is not a number is taken at once rather than held for ever.
    if (event.time_ms >= end_ms) break;
    n += synth.MakeUntil(event.time_ms, out.subspan(n));
    synth.SetLevel(event.level);
  }
  return n + synth.MakeUntil(end_ms, out.subspan(n));
}

// Takes the changes from `next` up to `stop` at once: only the last level
// counts.
void TakeAtOnce(const BuzzerEventQueue& events, uint32_t& next, uint32_t stop, SoundSynth& synth) {
  for (; next != stop; next = BuzzerEventQueue::Next(next)) synth.SetLevel(events.At(next).level);
}

// The share of a buffer's emulated time by which this buffer plays more (or
// less) to bring the lead back toward the one the sound started with.
double RateCorrection(SoundStream& stream, double lead_ms) {
  stream.lead_average_ms += (lead_ms - stream.lead_average_ms) / 8;
  const double error = stream.lead_average_ms - stream.lead_target_ms;
  const double beyond = std::abs(error) - kLeadToleranceMs;
  if (beyond <= 0) return 0;
  return std::copysign(std::min(beyond / kFullCorrectionMs, 1.0) * kMaxRateCorrection, error);
}

}  // namespace

void SoundStream::Restart(BuzzerEventQueue& events, double now_ms) {
  events.Clear();
  synth.Restart(std::isfinite(now_ms) ? now_ms : 0);
  playing = false;
  last_now_ms = now_ms;
  still_buffers = 0;
}

void FillSoundBuffer(BuzzerEventQueue& events, SoundStream& stream, double now_ms,
                     std::span<uint8_t, kSoundBufferSize> buffer) {
  SoundSynth& synth = stream.synth;
  const Window window = events.Pending();
  uint32_t next = window.begin;

  // Where the emulated time went back, what was recorded before is cut short:
  // its last level holds and the sound goes on from the new time.
  for (uint32_t i = window.begin; i != window.end; i = BuzzerEventQueue::Next(i)) {
    const BuzzerEvent& event = events.At(i);
    if (!event.time_jump) continue;
    TakeAtOnce(events, next, i, synth);
    next = BuzzerEventQueue::Next(i);
    synth.SetLevel(event.level);
    if (std::isfinite(event.time_ms)) synth.MoveTo(event.time_ms);
    stream.playing = false;
  }
  const bool finite = std::isfinite(now_ms) && std::isfinite(synth.next_time_ms());
  if (!finite || now_ms < synth.next_time_ms() - synth.step_ms()) {
    // Back without a mark (a full list dropped it), or a time that is no
    // number: everything recorded is taken at once.
    TakeAtOnce(events, next, window.end, synth);
    if (finite) synth.MoveTo(now_ms);
    stream.playing = false;
  }

  const double lead = finite ? now_ms - synth.next_time_ms() : 0;
  const bool moving = now_ms != stream.last_now_ms;
  stream.last_now_ms = now_ms;
  stream.still_buffers = moving ? 0 : stream.still_buffers + 1;
  const bool was_playing = stream.playing;
  int n = 0;
  if (lead > kSoundBufferMs + kMaxLeadMs) {
    // Not paced by the sound: all of it onto this buffer.
    synth.SetStep(lead / kSoundBufferSize);
    n = Render(events, window, next, synth, now_ms, buffer);
    synth.Make(std::span(buffer).subspan(n));
    synth.SetStep(kSampleStepMs);
    stream.playing = false;
  } else {
    if (!stream.playing && lead >= kSoundBufferMs + kStartLeadMs) {
      stream.playing = true;
      stream.lead_target_ms = stream.lead_average_ms = lead - kSoundBufferMs;
    }
    // A paused emulation is no drift.
    const double rate =
        stream.playing && moving ? 1 + RateCorrection(stream, lead - kSoundBufferMs) : 1;
    const double span = kSoundBufferMs * rate;
    if (stream.playing && lead < span) stream.playing = false;  // the emulation stopped or lags
    if (stream.playing) {
      synth.SetStep(kSampleStepMs * rate);
      const double end_ms = synth.next_time_ms() + kSoundBufferSize * synth.step_ms();
      n = Render(events, window, next, synth, end_ms, buffer);
      synth.Make(std::span(buffer).subspan(n));
    } else {
      // Waiting for a run's sound to start holds the level; an emulation that
      // stopped has the rest of what it recorded played out first. A run
      // paced by the sound can miss one buffer as the pacing takes over from
      // the steady clock, so only two buffers without a move tell a stop.
      synth.SetStep(kSampleStepMs);
      if (lead > 0 && (was_playing || stream.still_buffers >= 2)) {
        n = Render(events, window, next, synth, now_ms, buffer);
      }
      synth.Hold(std::span(buffer).subspan(n));
    }
  }

  events.Consume({window.begin, next});
  // Only this thread writes the clock; the store publishes the whole value.
  stream.audio_clock_ms.store(stream.audio_clock_ms.load(std::memory_order_relaxed) +
                              kSoundBufferMs);
}

}  // namespace orvane
