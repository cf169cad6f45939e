#include "devices/buzzer/buzzer.h"

#include <algorithm>

#include "machine/machine.h"

namespace orvane {

namespace {

// Counts up toward a limit and tells when it is reached. A counter a state file
// left outside 0..limit-1 reaches its limit on this tick, instead of running
// on for 2^32 ticks or overflowing.
bool CountUpTo(int32_t& counter, int limit) {
  counter = (counter < 0 || counter >= limit - 1) ? limit : counter + 1;
  return counter >= limit;
}

// Ticks until CountUpTo reaches its limit: the tick that brings the counter to
// the limit, at once for a counter outside 0..limit-1.
int64_t TicksToLimit(int32_t counter, int limit) {
  return (counter < 0 || counter >= limit - 1) ? 1 : limit - counter;
}

}  // namespace

Buzzer::Buzzer(Machine& machine) : machine_(machine), state_(machine.state()) {}

void Buzzer::Reset() {
  state_.buzzer_period_counter = 0;
  state_.buzzer_envelope_divider = 0;
  state_.buzzer_shot_counter = 0;
  machine_.bus().AddCallback(kCallbackWrite, kSfrBuzzerControl, WriteBuzzerControl);
}

int64_t Buzzer::QuietTicks() const {
  int64_t quiet = TicksToLimit(state_.buzzer_envelope_divider, kEnvelopeStepTicks) - 1;
  BuzzerWave wave = WaveOf(state_.sfr[kSfrBuzzerTone]);
  int32_t period_counter = state_.buzzer_period_counter;
  quiet = std::min(quiet, TicksToLimit(period_counter, wave.period) - 1);
  // The tick that brings the counter to P - H sets the output high.
  int rise = wave.period - wave.high;
  if (period_counter >= 0 && period_counter < rise && rise < wave.period) {
    quiet = std::min<int64_t>(quiet, rise - period_counter - 1);
  }
  return quiet;
}

void Buzzer::AdvanceOsc1(int64_t ticks, const Osc1Times& times) {
  int64_t done = 0;
  while (done < ticks && Running()) {
    int64_t quiet = std::min(QuietTicks(), ticks - done);
    state_.buzzer_envelope_divider += static_cast<int32_t>(quiet);
    state_.buzzer_period_counter += static_cast<int32_t>(quiet);
    done += quiet;
    if (done == ticks) return;
    Generate(times.At(done));
    ++done;
  }
}

void Buzzer::Generate(double now) {
  uint8_t& control = state_.sfr[kSfrBuzzerControl];
  uint8_t& tone = state_.sfr[kSfrBuzzerTone];

  if (CountUpTo(state_.buzzer_envelope_divider, kEnvelopeStepTicks)) {
    state_.buzzer_envelope_divider = 0;
    if ((control & kEnvelopeOn) != 0 && (tone & 0x70) < 0x70) tone += 0x10;
    if ((control & kOneShot) != 0) {
      int shot_steps = (control & kLongShot) != 0 ? 32 : 8;
      if (CountUpTo(state_.buzzer_shot_counter, shot_steps)) {
        control &= ~kOneShot;
        state_.buzzer_shot_counter = 0;
        SetOutput(0, now);
        return;
      }
    }
  }

  // A duty raised by the envelope in this tick already counts.
  BuzzerWave wave = WaveOf(tone);
  if (CountUpTo(state_.buzzer_period_counter, wave.period)) {
    SetOutput(0, now);
    state_.buzzer_period_counter = 0;
  } else if (state_.buzzer_period_counter == wave.period - wave.high) {
    SetOutput(1, now);
  }
}

void Buzzer::SetOutput(int level, double now) {
  uint8_t& output = state_.sfr[kSfrBuzzerOutput];
  if ((output & 1) == level) return;
  output = static_cast<uint8_t>((output & ~1) | level);
  // A full list drops the change: the sound side catches up at its next fill.
  events_.Append(now, static_cast<uint8_t>(level * 255));
  if (copy_ != nullptr) copy_->push_back({now, static_cast<uint8_t>(level * 255)});
}

uint8_t WriteBuzzerControl(Machine& machine, int offset, uint8_t value) {
  StateBlock& s = machine.state();
  if ((s.sfr[offset] & kOneShot) != 0) value |= kOneShot;  // a written 0 does not stop a shot
  if ((value & kOneShotStop) != 0) {
    value &= ~(kOneShotStop | kOneShot);
    s.buzzer_shot_counter = 0;
  }
  if ((value & kEnvelopeReset) != 0) {
    s.sfr[kSfrBuzzerTone] &= 0x07;  // duty level back to 0
    value &= ~kEnvelopeReset;
  }
  return value;
}

}  // namespace orvane
