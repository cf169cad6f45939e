/*
 * Adds up what a list of wristapps and a periodic task would take and compares it with the watch's
 * limits. One table drives the resource counts, their summary lines and their error codes, while
 * the space sums are kept apart in 64 bits. The summary is built in full even when a limit is
 * passed, and a single code comes back with it, which WristappErrorMessage turns into text.
 */
#include "wristapp/limits.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace orvane {

namespace {

// The member pointer lets one loop serve every row. Each format must take two ints, the count and
// then the maximum.
struct Resource {
  const char* line;  // printf format of its summary line
  int start;
  int maximum;
  int error;
  int32_t TWristapp::*count;
};

// The watch itself holds its 4 TOD resources, so any wristapp that needs one
// exceeds the maximum.
constexpr std::array<Resource, 6> kResources = {{
    {"Nb TOD ressource             : %d  Max:%d", 4, 4, kTooManyTod, &TWristapp::TodCount},
    {"Nb Backup ressource          : %d  Max:%d", 0, 2, kTooManyBackup, &TWristapp::BackupCount},
    {"Nb Time Zone Check ressource : %d  Max:%d", 0, 5, kTooManyTimeZoneCheck,
     &TWristapp::TimeZoneCheckCount},
    {"Nb Timer ressource           : %d  Max:%d", 0, 3, kTooManyTimer, &TWristapp::TimerCount},
    {"Nb Stopwatch ressource       : %d  Max:%d", 0, 2, kTooManyStopwatch,
     &TWristapp::StopwatchCount},
    {"Nb Synchro ressource         : %d  Max:%d", 0, 1, kTooManySynchro, &TWristapp::SynchroCount},
}};

template <typename... Args>
std::string Format(const char* format, Args... args) {
  // A longer line would be cut to 127 characters. The arguments go through varargs, so their types
  // must match the format exactly, hence the casts at the calls.
  char line[128];
  std::snprintf(line, sizeof line, format, args...);
  return line;
}

}  // namespace

// kLimitsOk has no case and would give "Error!!", so test for it before asking for a message.
const char* WristappErrorMessage(int code) {
  switch (code) {
    case kTooManyTod:
      return "Too many TOD ressource";
    case kTooManyBackup:
      return "Too many Backup ressource";
    case kTooManyTimeZoneCheck:
      return "Too many Time Zone Check ressource";
    case kTooManyTimer:
      return "Too many Timer ressource";
    case kTooManyStopwatch:
      return "Too many Stopwatch ressource";
    case kTooManySynchro:
      return "Too many Synchro ressource";
    case kNoEepromSpace:
      return "Not enough space in eeprom";
    case kCannotReadWristappCode:
      return "Enable to read the wristapp";
    case kCannotReadPeriodicTaskCode:
      return "Enable to read the periodic task";
    case kNoRamSpace:
      return "Not enough space in ram for the wristapps' data (ASD)";
    default:
      return "Error!!";
  }
}

LimitsCheck CheckLimits(std::span<const TWristapp> list, const TPeriodicTaskInfo& task) {
  LimitsCheck check;
  std::array<int64_t, kResources.size()> counts;
  for (size_t k = 0; k < kResources.size(); ++k) counts[k] = kResources[k].start;
  int resource_result = kLimitsOk;
  for (const TWristapp& app : list) {
    for (size_t k = 0; k < kResources.size(); ++k) {
      counts[k] += app.*kResources[k].count;
      // A total over its maximum sets its error again at each later entry. With both backups and
      // timers over at the last entry, the later row wins and the result is -4.
      if (counts[k] > kResources[k].maximum) resource_result = kResources[k].error;
    }
  }
  for (size_t k = 0; k < kResources.size(); ++k) {
    check.lines.push_back(
        Format(kResources[k].line, static_cast<int>(counts[k]), kResources[k].maximum));
  }

  // Sums only grow, so testing them once after the last entry is testing
  // them after each. A chosen task is tested even with an empty list: Load
  // runs this check too, and must not lay out a task that cannot fit.
  uint64_t code = task.CodeSize;
  uint64_t database = 0;
  uint64_t asd = 0;
  for (const TWristapp& app : list) {
    code += app.CodeSize;
    database += app.DatabaseSize;
    asd += app.AsdSize;
  }
  const uint64_t total = code + database;
  // With an empty list and no task chosen nothing is laid out, so the total raises no EEPROM
  // error.
  const bool laid_out = !list.empty() || task.Chosen();
  int space_result = kLimitsOk;
  // Exactly full still passes: 354 bytes of ASD fit and 355 do not. The EEPROM test comes second,
  // so its code replaces this one.
  if (asd > static_cast<uint64_t>(kAsdAreaSize)) space_result = kNoRamSpace;
  if (laid_out && total > static_cast<uint64_t>(kUserAreaSize)) space_result = kNoEepromSpace;
  check.lines.push_back(Format("Code size   : %llu bytes", static_cast<unsigned long long>(code)));
  check.lines.push_back(
      Format("Databe size : %llu bytes", static_cast<unsigned long long>(database)));
  // The percentage is rounded down: 31,423 of 31,424 bytes shows 99%.
  check.lines.push_back(Format("Total       : %llu bytes (%llu%%)",
                               static_cast<unsigned long long>(total),
                               static_cast<unsigned long long>(total * 100 / kUserAreaSize)));
  check.lines.push_back(Format("ASD size    : %llu bytes  Max:%d",
                               static_cast<unsigned long long>(asd), kAsdAreaSize));

  check.result = space_result != kLimitsOk ? space_result : resource_result;
  return check;
}

}  // namespace orvane
