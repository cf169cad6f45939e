#include "devices/buzzer/buzzer.h"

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

}  // namespace

Buzzer::Buzzer(Machine& machine) : machine_(machine), state_(machine.state()) {}

void Buzzer::Reset() {
  state_.buzzer_period_counter = 0;
  state_.buzzer_envelope_divider = 0;
  state_.buzzer_shot_counter = 0;
  machine_.bus().AddCallback(kCallbackWrite, kSfrBuzzerControl, WriteBuzzerControl);
}

void Buzzer::Generate() {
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
        SetOutput(0);
        return;
      }
    }
  }

  // A duty raised by the envelope in this tick already counts.
  BuzzerWave wave = WaveOf(tone);
  if (CountUpTo(state_.buzzer_period_counter, wave.period)) {
    SetOutput(0);
    state_.buzzer_period_counter = 0;
  } else if (state_.buzzer_period_counter == wave.period - wave.high) {
    SetOutput(1);
  }
}

void Buzzer::SetOutput(int level) {
  uint8_t& output = state_.sfr[kSfrBuzzerOutput];
  if ((output & 1) == level) return;
  output = static_cast<uint8_t>((output & ~1) | level);
  // A full list drops the change: the sound side catches up at its next fill.
  events_.Append(state_.time_ms, static_cast<uint8_t>(level * 255));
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
