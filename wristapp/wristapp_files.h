// The description files of wristapps (.app) and periodic tasks (.tsk) and the
// raw files they name: the PAR file, the code image and the database image.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "wristapp/wristapp_records.h"

namespace orvane {

class FileSystem;
class Messages;

inline constexpr const char* kCannotReadWristapp = "Enable to read the wristapp";
inline constexpr const char* kCannotReadPeriodicTask = "Enable to read the periodic task";

inline constexpr int kParRecordSize = 28;
using ParRecord = std::array<uint8_t, kParRecordSize>;

// PAR record offsets.
inline constexpr int kParTodCount = 1;  // then Backup, Time Zone Check, Timer, Stopwatch, Synchro
inline constexpr int kParAsdSize = 11;
inline constexpr int kParAcbValues = 16;  // first twelve ACB bytes
inline constexpr int kParStateManager = 22;
inline constexpr int kParRefreshHandler = 24;
inline constexpr int kParBannerMessage = 26;

// Code image bytes the readers look at.
inline constexpr int kCodeCheckWordOffset = 5;
inline constexpr int kTaskTypeShownOffset = 8;  // shown when the task is chosen
inline constexpr int kTaskTypeOffset = 7;       // written into watch RAM at install

// A file shorter than the reader has to read: the whole operation is
// abandoned and the text shown in an error box.
class FileReadError : public std::runtime_error {
 public:
  explicit FileReadError(const std::string& message) : std::runtime_error(message) {}
};

// The folder of a path, with its trailing separator; empty for a bare name.
std::string FolderOf(const std::string& path);

// A companion file's name put under the description's folder: "\" counts as
// a separator too, "." and empty parts are dropped and ".." goes up one part.
// Nothing when the name would leave the folder or names no file in it.
std::optional<std::string> CompanionPath(const std::string& folder, const std::string& name);

// The 28 bytes of the PAR file's last record (all zero for an empty file), or
// nothing when it cannot be read. Its length gives the number of records, and
// only the last one is read. A length that is not a whole number of records
// throws FileReadError.
std::optional<ParRecord> ReadParRecord(const FileSystem& files, const std::string& path);

// Everything a .app file brings: its record and the bytes to install.
struct WristappFiles {
  enum Status {
    kAccepted,
    kMissingKeys,    // Name, PAR or CODE empty: refused without a word
    kZeroCheckWord,  // every file read, but the code's check word is 0
    // A companion file could not be read: "Enable to read the wristapp" shown
    // ("Not enough space in eeprom" for an image larger than the user area).
    kUnreadable,
    kUnreadableDescription,  // the .app itself: "Enable to read the wristapp" shown
  };
  Status status = kMissingKeys;
  TWristapp record;
  ParRecord par{};
  std::string code;
  std::string database;
};

// Reads a .app file and its companions. The error box of a file that cannot
// be read is shown here; a file too short throws FileReadError. Companions
// must lie inside the .app's folder with every link followed; an image is
// read only when it could fit the EEPROM's user area.
WristappFiles ReadWristappFiles(const FileSystem& files, Messages& messages,
                                const std::string& app_path);

// Reading a .app for the manager's list: the record when it is accepted, and
// in folder the .app's folder once the three required keys are present.
std::optional<TWristapp> ReadWristappFile(const FileSystem& files, Messages& messages,
                                          const std::string& app_path, std::string& folder);

// What a .tsk file brought.
struct PeriodicTaskReading {
  bool code_read = false;            // the code image was read: CodeSize is its length
  std::vector<std::string> summary;  // "Code size: $..." and "Type: $..." when read
};

// Reads a .tsk file into the task record: its five keys at once (they stay
// even when a later step fails), then the code image's length and the type
// byte shown; folder becomes the .tsk's once Name and CODE are present.
// "Enable to read the periodic task" when the .tsk or the image cannot be
// read (the record is left as it was when the .tsk cannot); a file too short
// throws FileReadError.
PeriodicTaskReading ReadPeriodicTaskFile(const FileSystem& files, Messages& messages,
                                         const std::string& task_path, TPeriodicTaskInfo& task,
                                         std::string& folder);

// The task's code image path (nothing when its name leaves the .tsk's folder).
std::optional<std::string> PeriodicTaskCodePath(const TPeriodicTaskInfo& task);

// The task's code image, read as the wristapps' images are (inside the .tsk's
// folder, links followed; no larger than the user area), its path in path;
// nothing after the error box when it cannot be read.
std::optional<std::string> ReadPeriodicTaskCode(const FileSystem& files, Messages& messages,
                                                const TPeriodicTaskInfo& task, std::string& path);

}  // namespace orvane
