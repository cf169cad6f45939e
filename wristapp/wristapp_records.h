// The wristapps and the periodic task as the manager keeps them: records in
// memory only, never written to any file.
#pragma once

#include <cstdint>
#include <string>

namespace orvane {

// Modes 0 and 1 are the watch's own applications; list entry k is mode k + 2.
inline constexpr int kMaxWristapps = 14;
inline constexpr int kFirstWristappMode = 2;

// One wristapp of the manager's list. Sizes are the files' true lengths:
// an image too long for the EEPROM must fail the space check, not pass it
// with its length cut to 16 bits.
struct TWristapp {
  uint8_t HasDatabase = 0;  // 1 when DB named a database image that could be read
  std::string AppFile;      // full path of the .app file
  std::string CodeFile;     // the CODE value; the image's full path once installed
  int64_t CodeFileAge = 0;  // time stamp of the code image when installed
  std::string Description;
  uint16_t CodeAddress = 0;      // EEPROM address of the code (layout)
  uint16_t DatabaseAddress = 0;  // EEPROM address of the database (layout)
  uint16_t AsdAddress = 0;       // watch RAM address of its Application System Data
  uint32_t CodeSize = 0;
  uint32_t DatabaseSize = 0;  // 0 without a database
  uint16_t AsdSize = 0;       // PAR bytes 11-12
  std::string Name;
  int32_t TodCount = 0;            // PAR byte 1
  int32_t BackupCount = 0;         // PAR byte 2
  int32_t TimeZoneCheckCount = 0;  // PAR byte 3
  int32_t TimerCount = 0;          // PAR byte 4
  int32_t StopwatchCount = 0;      // PAR byte 5
  int32_t SynchroCount = 0;        // PAR byte 6
  uint16_t CodeCheckWord = 0;      // code image bytes 5-6; nonzero means accepted
  // Set by the first install. An entry that was never installed holds the
  // bare CODE name and no time stamp, so it takes no part in the check for
  // changed files.
  bool Installed = false;
};

// The one periodic task; chosen while Name is not empty.
struct TPeriodicTaskInfo {
  std::string TaskFile;  // full path of the .tsk file
  std::string Name;
  std::string Description;
  std::string VersionRequired;
  std::string CodeFile;  // the CODE value
  std::string AppInterface;
  uint16_t CodeAddress = 0;  // EEPROM address of the task code (layout)
  uint32_t CodeSize = 0;     // true length of the code image
  std::string CodeFilePath;  // full path of the code image, set when installed
  int64_t CodeFileAge = 0;   // its time stamp when installed

  bool Chosen() const { return !Name.empty(); }
};

}  // namespace orvane
