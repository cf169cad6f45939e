// The wristapp manager without its window: the ordered list of at most 14
// wristapps and the one periodic task, the text area's summary, the folders
// the open dialogs start in, the install and the watch over the installed
// code files. The window, the headless runner and the tests drive this.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "wristapp/loaded_notice.h"
#include "wristapp/wristapp_records.h"

namespace orvane {

class FileChooser;
class FileSystem;
class Machine;
class Messages;
class RunControl;

inline constexpr const char* kTooManyWristapps = "Too many wristapp loaded.";
inline constexpr const char* kWristappChangedQuestion =
    "One wristapp file was modified !\r\nReload?";
inline constexpr const char* kTaskChangedQuestion =
    "The periodic task file was modified !\r\nReload it?";

class WristappManager {
 public:
  WristappManager(Machine& machine, Messages& messages, const FileSystem& files,
                  FileChooser& chooser);

  // Reload prompts pause a run first, so that the install lands between ticks
  // of a stopped machine and the answer is not raced by the watch.
  void SetRunControl(RunControl* run) { run_ = run; }

  // Count 0, the task forgotten (its name, file and size).
  void ClearWristappList();

  // Add: the open dialog, then AddWristappFile. False when nothing was added.
  bool AddWristapp();
  // Reads the .app and appends it; the limits check takes it off again when
  // the list no longer fits.
  bool AddWristappFile(const std::string& app_path);
  // The selected entry (index into the list) removed; the new selection, -1
  // for none. Nothing happens without a selection.
  int RemoveWristapp(int selected);
  // The entry swapped with its neighbour; the selection follows it.
  int MoveUp(int selected);
  int MoveDown(int selected);

  // The open dialog, then ChoosePeriodicTaskFile. No limits check runs.
  void ChoosePeriodicTask();
  void ChoosePeriodicTaskFile(const std::string& task_path);
  void ForgetPeriodicTask();

  // The summary into the text area, the error box when a limit is passed;
  // 0 or the error code.
  int CheckWristappLimits();

  // Load: reads every file and checks the limits; on any failure its message
  // is shown and nothing is written (false). Otherwise the user area is
  // erased and written, the mode tables filled and the notice shown.
  bool InstallWristapps();

  // Asked when the application becomes active: true when an installed code
  // file changed since its install (or its last prompt); a Yes reinstalls.
  bool CheckWristappFilesChanged();
  bool CheckPeriodicTaskFileChanged();

  int count() const { return static_cast<int>(list_.size()); }
  const std::vector<TWristapp>& list() const { return list_; }
  const TPeriodicTaskInfo& task() const { return task_; }
  const std::vector<std::string>& text() const { return text_; }
  LoadedNotice& notice() { return notice_; }

  const std::string& wristapp_folder() const { return wristapp_folder_; }
  const std::string& task_folder() const { return task_folder_; }
  void SetWristappFolder(const std::string& folder) { wristapp_folder_ = folder; }
  void SetTaskFolder(const std::string& folder) { task_folder_ = folder; }

 private:
  // Runs an operation that reads files; a file too short ends it with the
  // error box of the read.
  template <typename Operation>
  auto Reading(Operation operation) -> decltype(operation());
  bool Ask(const char* question);

  Machine& machine_;
  Messages& messages_;
  const FileSystem& files_;
  FileChooser& chooser_;
  RunControl* run_ = nullptr;
  LoadedNotice notice_;

  std::vector<TWristapp> list_;
  TPeriodicTaskInfo task_;
  std::vector<std::string> text_;
  std::string wristapp_folder_;
  std::string task_folder_;
};

}  // namespace orvane
