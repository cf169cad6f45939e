#include "devices/interrupt_controller/interrupt_controller.h"

#include "core/bus.h"
#include "machine/machine.h"
#include "cpu/cpu.h"

namespace orvane {

namespace {

// The priority a source requests: its group's priority while both its enable
// and its flag bit are set, else none.
int SourcePriority(const uint8_t* sfr, uint8_t bit, int priority) {
  return (sfr[kSfrTimerEnable] & sfr[kSfrTimerFlags] & bit) != 0 ? priority : 0;
}

int KeyPriority(const uint8_t* sfr, uint8_t bit, int priority) {
  return (sfr[kSfrKeyEnable] & sfr[kSfrKeyFlags] & bit) != 0 ? priority : 0;
}

}  // namespace

void UpdateK0Requests(Machine& machine) {
  StateBlock& s = machine.state();
  int p = s.sfr[kSfrPriority0] >> 6;
  RequestInterrupt(s.cpu, kVectorK0Low, KeyPriority(s.sfr, kKeyFlagK0Low, p));
  RequestInterrupt(s.cpu, kVectorK0High, KeyPriority(s.sfr, kKeyFlagK0High, p));
}

void UpdateK1Requests(Machine& machine) {
  StateBlock& s = machine.state();
  int p = s.sfr[kSfrPriority1] & 0x03;
  RequestInterrupt(s.cpu, kVectorK1, KeyPriority(s.sfr, kKeyFlagK1, p));
}

void UpdateClockTimerRequests(Machine& machine) {
  StateBlock& s = machine.state();
  int p = s.sfr[kSfrPriority0] & 0x03;
  RequestInterrupt(s.cpu, kVectorClock32, SourcePriority(s.sfr, 0x08, p));
  RequestInterrupt(s.cpu, kVectorClock8, SourcePriority(s.sfr, 0x04, p));
  RequestInterrupt(s.cpu, kVectorClock2, SourcePriority(s.sfr, 0x02, p));
  RequestInterrupt(s.cpu, kVectorClock1, SourcePriority(s.sfr, 0x01, p));
}

void UpdateStopwatchRequests(Machine& machine) {
  StateBlock& s = machine.state();
  int p = (s.sfr[kSfrPriority0] >> 2) & 0x03;
  RequestInterrupt(s.cpu, kVectorStopwatch100, SourcePriority(s.sfr, 0x40, p));
  RequestInterrupt(s.cpu, kVectorStopwatch10, SourcePriority(s.sfr, 0x20, p));
  RequestInterrupt(s.cpu, kVectorStopwatch1, SourcePriority(s.sfr, 0x10, p));
}

// Requests are levels: after every CPU write to 0xFF20-0xFF25 each source
// whose flag, enable or priority field lives in the written register requests
// exactly as its flag, enable and priority now say. Anything less leaves a
// request standing that firmware has already disabled, acknowledged or
// masked (a disabled stopwatch source entered forever, a key handler that
// writes back the flags it found re-entered until the next key edge).

// 0xFF20 holds the priority fields of the K0, clock-timer and stopwatch groups.
uint8_t WritePriority0(Machine& machine, int offset, uint8_t value) {
  machine.state().sfr[offset] = value;
  UpdateK0Requests(machine);
  UpdateClockTimerRequests(machine);
  UpdateStopwatchRequests(machine);
  return value;
}

// 0xFF23 has both key groups and two callbacks, K0 first.
uint8_t StoreThenUpdateK0(Machine& machine, int offset, uint8_t value) {
  machine.state().sfr[offset] = value;
  UpdateK0Requests(machine);
  return value;
}

uint8_t StoreThenUpdateK1(Machine& machine, int offset, uint8_t value) {
  machine.state().sfr[offset] = value;
  UpdateK1Requests(machine);
  return value;
}

// 0xFF22 holds the enables of both timer groups.
uint8_t WriteTimerEnable(Machine& machine, int offset, uint8_t value) {
  machine.state().sfr[offset] = value;
  UpdateClockTimerRequests(machine);
  UpdateStopwatchRequests(machine);
  return value;
}

// Writing 1 to a clock-timer flag acknowledges that flag alone; a write with
// no clock-timer flag bit set is stored as it stands, which clears all four.
// The stopwatch flags always take the value.
uint8_t WriteTimerFlags(Machine& machine, int offset, uint8_t value) {
  uint8_t& stored = machine.state().sfr[offset];
  if ((value & kClockTimerFlags) != 0) {
    stored =
        static_cast<uint8_t>((stored & kClockTimerFlags & ~value) | (value & ~kClockTimerFlags));
  } else {
    stored = value;
  }
  UpdateClockTimerRequests(machine);
  UpdateStopwatchRequests(machine);
  return stored;
}

// The key flags follow the same rule as the clock-timer flags; the other bits
// of 0xFF25 are plain storage.
uint8_t WriteKeyFlags(Machine& machine, int offset, uint8_t value) {
  uint8_t& stored = machine.state().sfr[offset];
  if ((value & kKeyFlags) != 0) {
    stored = static_cast<uint8_t>((stored & kKeyFlags & ~value) | (value & ~kKeyFlags));
  } else {
    stored = value;
  }
  UpdateK1Requests(machine);
  UpdateK0Requests(machine);
  return stored;
}

void RaiseTimerFlags(Machine& machine, uint8_t raised, void (*update)(Machine&)) {
  StateBlock& s = machine.state();
  uint8_t& flags = s.sfr[kSfrTimerFlags];
  const uint8_t previous = flags;
  flags = previous | raised;
  if ((raised & ~previous & s.sfr[kSfrTimerEnable]) != 0) update(machine);
}

void InstallKeyInterruptCallbacks(Bus& bus) {
  bus.AddCallback(kCallbackWrite, kSfrPriority0, WritePriority0);
  bus.AddCallback(kCallbackWrite, kSfrPriority1, StoreThenUpdateK1);
  bus.AddCallback(kCallbackWrite, kSfrKeyEnable, StoreThenUpdateK0);
  bus.AddCallback(kCallbackWrite, kSfrKeyEnable, StoreThenUpdateK1);
  bus.AddCallback(kCallbackWrite, kSfrKeyFlags, WriteKeyFlags);
}

void InstallTimerInterruptCallbacks(Bus& bus) {
  bus.AddCallback(kCallbackWrite, kSfrTimerFlags, WriteTimerFlags);
  bus.AddCallback(kCallbackWrite, kSfrTimerEnable, WriteTimerEnable);
}

}  // namespace orvane
