// Installing the manager's list into the emulated watch, in two phases: every
// file is read and the whole layout checked first, so that a file that can
// no longer be read, an image that grew on disk or a task that no longer fits
// changes nothing; only then are the EEPROM's user area and the mode tables
// written, straight into the state block.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "wristapp/wristapp_files.h"
#include "wristapp/wristapp_records.h"

namespace orvane {

class FileSystem;
class Machine;
class Messages;

// Watch RAM the install writes besides the mode tables.
inline constexpr int kInstallDoneFlag = 0xF110;   // 0xFF at the end of an install
inline constexpr int kInstallDoneClear = 0xF111;  // 0x00 at the end of an install
inline constexpr int kTaskTypeAddress = 0xF222;
inline constexpr int kTaskCodeAddress = 0xF223;  // little-endian word

struct PreparedWristapp {
  TWristapp record;  // read afresh: today's sizes, counts and database
  ParRecord par{};
  std::string code;
  std::string database;
  std::string code_path;
  int64_t code_time = 0;
};

struct PreparedInstall {
  std::vector<PreparedWristapp> apps;
  TPeriodicTaskInfo task;
  bool install_task = false;  // a task is chosen and names its code image
  std::string task_code;
  std::string task_code_path;
  int64_t task_code_time = 0;

  std::vector<TWristapp> Records() const;
};

// Phase one: reads every .app again with its companions and the task's code
// image. False after the message of the first file that cannot be read
// ("Enable to read the wristapp" also for a .app emptied or deleted since it
// was added); a file too short throws FileReadError.
bool PrepareInstall(const FileSystem& files, Messages& messages, std::span<const TWristapp> list,
                    const TPeriodicTaskInfo& task, PreparedInstall& plan);

// Phase two, for a plan that passed the limits check and was laid out:
// erases the user area and modes 2-15, raises the USB request, writes the
// task, the wristapps and the mode tables, then the end-of-install bytes.
void WriteInstall(Machine& machine, const PreparedInstall& plan);

}  // namespace orvane
