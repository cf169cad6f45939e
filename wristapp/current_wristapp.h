// What the current-wristapp monitor shows: the mode, state and event the
// watch's operating system is running, and that mode's Application Control
// Block (ACB) and Application Configuration Data (ACD) as the watch holds
// them. The tables are found through the ROM's pointers (ACD table at the
// word at 0x0032, ACB table at the word at 0x0034), not at fixed RAM
// addresses, and read without side effects (PeekByte: no access flags, no
// callbacks). The window and orvane-cli --wristapp-grid both show these rows.
#pragma once

#include <array>
#include <string>

namespace orvane {

class Machine;

// The operating system's variables in watch RAM.
inline constexpr int kCoreCurrentMode = 0xF100;   // the running mode, 0-15
inline constexpr int kCoreCurrentState = 0xF101;  // its state
inline constexpr int kCoreCurrentEvent = 0xF102;  // the event being handled
// The ROM words that point at the mode tables.
inline constexpr int kAcdPointer = 0x0032;
inline constexpr int kAcbPointer = 0x0034;

inline constexpr int kCurrentWristappRows = 18;

struct CurrentWristappRow {
  const char* description;
  const char* type;  // "Dec", "Hex", "Bool" or ""
};

// Columns 0 and 1 of the grid, row by row.
extern const std::array<CurrentWristappRow, kCurrentWristappRows> kCurrentWristappRowTexts;

// Column 2: every row's value as the watch holds it now. Nothing checks that
// the mode is below 16 or in use; an empty mode shows what its entries hold.
std::array<std::string, kCurrentWristappRows> CurrentWristappValues(Machine& machine);

}  // namespace orvane
