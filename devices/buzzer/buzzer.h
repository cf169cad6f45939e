// The buzzer's tone generator on OSC1: eight frequencies, an eight-step duty,
// an envelope that raises the duty, and one shots. Its output level sits in
// 0xFF78 bit 0; every change of it is recorded for the sound side.
#pragma once

#include <cstdint>
#include <vector>

#include "core/emulated_time.h"
#include "core/state_block.h"
#include "devices/buzzer/buzzer_events.h"
#include "devices/buzzer/sound_buffer.h"

namespace orvane {

class Machine;

inline constexpr int kSfrBuzzerControl = 0x44;  // 0xFF44
inline constexpr int kSfrBuzzerTone = 0x45;     // 0xFF45: 6-4 duty level, 2-0 frequency code
inline constexpr int kSfrBuzzerOutput = 0x78;   // 0xFF78 bit 0: the output level

// 0xFF44 bits.
inline constexpr uint8_t kBuzzerOn = 0x01;
inline constexpr uint8_t kEnvelopeOn = 0x02;
inline constexpr uint8_t kEnvelopeReset = 0x04;  // write 1; stored as 0
inline constexpr uint8_t kLongEnvelope = 0x08;   // stored only
inline constexpr uint8_t kLongShot = 0x10;
inline constexpr uint8_t kOneShot = 0x20;      // write 1 to start; 0 does not stop it
inline constexpr uint8_t kOneShotStop = 0x40;  // write 1; stored as 0

inline constexpr int kEnvelopeStepTicks = 128;

// Period in OSC1 ticks and high time of a 0xFF45 value.
struct BuzzerWave {
  int period;
  int high;
};
inline constexpr BuzzerWave WaveOf(uint8_t tone) {
  int code = tone & 0x07;
  int duty = (tone >> 4) & 0x07;
  int period = ((code & 3) * 2 + 8) << ((code >> 2) & 1);
  int high = ((code & 2) != 0 ? 12 : 8) - duty;
  if (period <= 14) high /= 2;
  return {period, high};
}

class Buzzer {
 public:
  explicit Buzzer(Machine& machine);

  // Clears the generator counters and installs the callback of 0xFF44.
  void Reset();

  // Runs on OSC1 ticks (kind 0) while the buzzer is on or a one shot runs.
  void Tick(int clock_kind) {
    if (clock_kind != 0) return;
    if ((state_.sfr[kSfrBuzzerControl] & (kBuzzerOn | kOneShot)) == 0) return;
    Generate(state_.time_ms);
  }

  // What `ticks` OSC1 ticks do, in one call; a level change is recorded at the
  // time the clock gives for the start of its tick.
  void AdvanceOsc1(int64_t ticks, const Osc1Times& times);
  bool Running() const {
    return (state_.sfr[kSfrBuzzerControl] & (kBuzzerOn | kOneShot)) != 0;
  }

  // The level changes waiting for the sound side, and what that side carries.
  BuzzerEventQueue& events() { return events_; }
  // A second list of the changes and time jumps, without a bound, for a
  // recording of the sound; nullptr for none. Its owner empties it.
  void CopyEventsTo(std::vector<BuzzerEvent>* copy) { copy_ = copy; }
  SoundStream& sound() { return sound_; }
  // Hands the current emulated time to the audio thread, as one whole value.
  void PublishTime() { sound_.emulated_time_ms.store(state_.time_ms, std::memory_order_release); }
  // The machine set the emulated time from `before` to the block's time (a
  // reset, a loaded state, a step back). When that went back, the event list
  // says where, so that the sound side knows which changes belong to the time
  // before. Only the machine's own commands set the time, at the same moment
  // on both run paths, so the list stays the same on both.
  void NoteTimeSet(double before) {
    const double now = state_.time_ms;
    if (now < before) {
      const auto level = static_cast<uint8_t>((state_.sfr[kSfrBuzzerOutput] & 1) * 255);
      events_.Append(now, level, true);
      if (copy_ != nullptr) copy_->push_back({now, level, true});
    }
  }

 private:
  // One OSC1 tick of the generator, `now` being the emulated time at its start.
  void Generate(double now);
  void SetOutput(int level, double now);
  // OSC1 ticks from now that change only the period counter and the envelope
  // divider, before the next one that does more.
  int64_t QuietTicks() const;

  Machine& machine_;
  StateBlock& state_;
  BuzzerEventQueue events_;
  SoundStream sound_;
  std::vector<BuzzerEvent>* copy_ = nullptr;
};

// The write callback of 0xFF44.
uint8_t WriteBuzzerControl(Machine& machine, int offset, uint8_t value);

}  // namespace orvane
