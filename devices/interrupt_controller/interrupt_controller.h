// The interrupt controller: factor flags, enables and priorities at
// 0xFF20-0xFF25 turned into level requests in the CPU's pending words.
//
// Nothing here is clocked. A group's requests are recomputed when a device
// raises one of its flags and after every CPU write to a register that holds
// one of the group's flags, enables or priority fields, so a source requests
// exactly while its flag and enable are 1 and its priority is not 0 (a handler
// that does not acknowledge its flag is entered again). Loading a state file
// and the device windows' commits write the bytes without recomputing.
#pragma once

#include <cstdint>

namespace orvane {

class Bus;
class Machine;

// Interrupt sources, which are also the vector numbers.
inline constexpr int kVectorK1 = 5;             // K10-K11
inline constexpr int kVectorK0High = 6;         // K04-K07
inline constexpr int kVectorK0Low = 7;          // K00-K03
inline constexpr int kVectorStopwatch100 = 11;  // FSW100
inline constexpr int kVectorStopwatch10 = 12;   // FSW10
inline constexpr int kVectorStopwatch1 = 13;    // FSW1
inline constexpr int kVectorClock32 = 14;       // FMT32
inline constexpr int kVectorClock8 = 15;        // FMT8
inline constexpr int kVectorClock2 = 16;        // FMT2
inline constexpr int kVectorClock1 = 17;        // FMT1

// SFR offsets (address - 0xFF00) of the controller's registers.
inline constexpr int kSfrPriority0 = 0x20;    // 0xFF20: 7-6 K0, 3-2 stopwatch, 1-0 clock timer
inline constexpr int kSfrPriority1 = 0x21;    // 0xFF21: 1-0 K1
inline constexpr int kSfrTimerEnable = 0x22;  // 0xFF22: ESW100 ESW10 ESW1 EMT32 EMT8 EMT2 EMT1
inline constexpr int kSfrKeyEnable = 0x23;    // 0xFF23: 5 K1, 4 K04-K07, 3 K00-K03
inline constexpr int kSfrTimerFlags = 0x24;   // 0xFF24: FSW100 FSW10 FSW1 FMT32 FMT8 FMT2 FMT1
inline constexpr int kSfrKeyFlags = 0x25;     // 0xFF25: 5 K1, 4 K04-K07, 3 K00-K03

inline constexpr uint8_t kKeyFlagK0Low = 0x08;
inline constexpr uint8_t kKeyFlagK0High = 0x10;
inline constexpr uint8_t kKeyFlagK1 = 0x20;
inline constexpr uint8_t kKeyFlags = kKeyFlagK0Low | kKeyFlagK0High | kKeyFlagK1;
inline constexpr uint8_t kClockTimerFlags = 0x0F;

// Recompute one group's requests from its flags, enables and priority field,
// publishing each source with RequestInterrupt (priority 0 when flag or enable
// is off).
void UpdateK0Requests(Machine& machine);
void UpdateK1Requests(Machine& machine);
void UpdateClockTimerRequests(Machine& machine);
void UpdateStopwatchRequests(Machine& machine);

// A timer sets its flags in 0xFF24 directly: a flag already set is set again
// silently, and only a flag that went from 0 to 1 and is enabled recomputes
// the timer's group.
void RaiseTimerFlags(Machine& machine, uint8_t raised, void (*update)(Machine&));

// The write callbacks of 0xFF20, 0xFF21, 0xFF23 (two) and 0xFF25, in that
// order; the port reset installs them.
void InstallKeyInterruptCallbacks(Bus& bus);
// The write callbacks of 0xFF24 and 0xFF22; the clock-timer reset installs them.
void InstallTimerInterruptCallbacks(Bus& bus);

// The callbacks themselves, for the bus. Each stores its byte before
// recomputing, because a callback runs while the SFR still holds the old value.
uint8_t WritePriority0(Machine& machine, int offset, uint8_t value);
uint8_t StoreThenUpdateK0(Machine& machine, int offset, uint8_t value);
uint8_t StoreThenUpdateK1(Machine& machine, int offset, uint8_t value);
uint8_t WriteTimerEnable(Machine& machine, int offset, uint8_t value);
uint8_t WriteTimerFlags(Machine& machine, int offset, uint8_t value);
uint8_t WriteKeyFlags(Machine& machine, int offset, uint8_t value);

}  // namespace orvane
