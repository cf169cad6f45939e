// The limits check over the manager's list: the watch's resources, the room
// in the EEPROM's user area and the room for the wristapps' data in RAM.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "wristapp/wristapp_records.h"

namespace orvane {

// Error codes of the manager, each with its message.
inline constexpr int kLimitsOk = 0;
inline constexpr int kTooManyTod = -1;
inline constexpr int kTooManyBackup = -2;
inline constexpr int kTooManyTimeZoneCheck = -3;
inline constexpr int kTooManyTimer = -4;
inline constexpr int kTooManyStopwatch = -5;
inline constexpr int kTooManySynchro = -6;
inline constexpr int kNoEepromSpace = -7;
inline constexpr int kCannotReadWristappCode = -8;
inline constexpr int kCannotReadPeriodicTaskCode = -9;
inline constexpr int kNoRamSpace = -10;

// EEPROM user area: databases up from its start, code down from its end.
inline constexpr int kUserAreaStart = 0x0440;
inline constexpr int kUserAreaEnd = 0x7F00;                          // first byte past it
inline constexpr int kUserAreaSize = kUserAreaEnd - kUserAreaStart;  // 31,424 bytes
// The wristapps' Application System Data areas, up from here to the end of RAM.
inline constexpr int kAsdAreaStart = 0xF69E;
inline constexpr int kAsdAreaEnd = 0xF800;  // first byte past RAM
inline constexpr int kAsdAreaSize = kAsdAreaEnd - kAsdAreaStart;

const char* WristappErrorMessage(int code);

struct LimitsCheck {
  int result = kLimitsOk;
  std::vector<std::string> lines;  // the summary for the manager's text area
};

// The resource counts, compared after each entry; the space sums; the code
// of the last limit exceeded, a space error replacing a resource error.
LimitsCheck CheckLimits(std::span<const TWristapp> list, const TPeriodicTaskInfo& task);

}  // namespace orvane
