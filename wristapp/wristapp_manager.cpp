/*
 * Keeps the ordered wristapp list and the one periodic task, and turns them into an install on the
 * machine. Adding an entry or choosing a task reads files into the records. Installing reads the
 * files again into a plan, checks the limits, lays out the addresses, writes the watch and copies
 * the results back into the records. The two change checks compare the file times kept in those
 * records and may start another install. A file too short to read ends in an error box and a
 * failed result.
 */
#include "wristapp/wristapp_manager.h"

#include "machine/machine.h"
#include "machine/run_control.h"
#include "platform/file_chooser.h"
#include "platform/file_system.h"
#include "platform/messages.h"
#include "wristapp/installer.h"
#include "wristapp/layout.h"
#include "wristapp/limits.h"
#include "wristapp/wristapp_files.h"

namespace orvane {

WristappManager::WristappManager(Machine& machine, Messages& messages, const FileSystem& files,
                                 FileChooser& chooser)
    : machine_(machine), messages_(messages), files_(files), chooser_(chooser), notice_(machine) {}

template <typename Operation>
auto WristappManager::Reading(Operation operation) -> decltype(operation()) {
  try {
    return operation();
  } catch (const FileReadError& error) {
    messages_.Error(error.what());
    // A value-initialised result stands for failure: an empty optional when a .app is read, and
    // nothing at all for an operation that returns void.
    return decltype(operation())();
  }
}

void WristappManager::ClearWristappList() {
  list_.clear();
  // An empty Name is what makes Chosen() false.
  task_.TaskFile.clear();
  task_.Name.clear();
  task_.CodeSize = 0;
}

bool WristappManager::AddWristapp() {
  // Tested before the dialog so that a full list never asks for a file; AddWristappFile tests
  // again because it can be called directly.
  if (count() >= kMaxWristapps) {
    messages_.Error(kTooManyWristapps);
    return false;
  }
  const std::optional<std::string> path = chooser_.ChooseFileToOpen(
      {"Load a wristapp", "app", wristapp_folder_, "Wristapp file (*.app)|*.app"});
  if (!path) return false;
  return AddWristappFile(*path);
}

bool WristappManager::AddWristappFile(const std::string& app_path) {
  if (count() >= kMaxWristapps) {
    messages_.Error(kTooManyWristapps);
    return false;
  }
  std::optional<TWristapp> app =
      Reading([&] { return ReadWristappFile(files_, messages_, app_path, wristapp_folder_); });
  if (!app) return false;
  // Appended before the check because the limits apply to the whole list; the entry is last, so
  // pop_back undoes exactly this addition.
  list_.push_back(std::move(*app));
  if (CheckWristappLimits() != kLimitsOk) {
    list_.pop_back();
    return false;
  }
  return true;
}

int WristappManager::RemoveWristapp(int selected) {
  if (selected < 0 || selected >= count()) return selected;
  list_.erase(list_.begin() + selected);
  CheckWristappLimits();
  // Removing entry 3 selects entry 2; removing entry 0 gives -1, no selection, even when others
  // remain.
  return selected - 1;
}

int WristappManager::MoveUp(int selected) {
  if (selected < 1 || selected >= count()) return selected;
  std::swap(list_[selected], list_[selected - 1]);
  return selected - 1;
}

int WristappManager::MoveDown(int selected) {
  if (selected < 0 || selected >= count() - 1) return selected;
  std::swap(list_[selected], list_[selected + 1]);
  return selected + 1;
}

void WristappManager::ChoosePeriodicTask() {
  const std::optional<std::string> path = chooser_.ChooseFileToOpen(
      {"Load a periodic task", "tsk", task_folder_, "Periodic task file (*.tsk)|*.tsk"});
  if (path) ChoosePeriodicTaskFile(*path);
}

void WristappManager::ChoosePeriodicTaskFile(const std::string& task_path) {
  Reading([&] {
    const PeriodicTaskReading read =
        ReadPeriodicTaskFile(files_, messages_, task_path, task_, task_folder_);
    // The old text stays when the image was not read, although task_ may already hold the new
    // file's keys.
    if (read.code_read) text_ = read.summary;
  });
}

void WristappManager::ForgetPeriodicTask() {
  // The installed code file stays watched: CodeFilePath is kept.
  task_.TaskFile.clear();
  task_.Name.clear();
  task_.CodeSize = 0;
}

int WristappManager::CheckWristappLimits() {
  LimitsCheck check = CheckLimits(list_, task_);
  text_ = std::move(check.lines);
  if (check.result != kLimitsOk) messages_.Error(WristappErrorMessage(check.result));
  return check.result;
}

bool WristappManager::InstallWristapps() {
  PreparedInstall plan;
  // The files are read again here, so the install takes their present contents and not those seen
  // when they were added.
  if (!Reading([&] { return PrepareInstall(files_, messages_, list_, task_, plan); })) {
    return false;
  }
  std::vector<TWristapp> records = plan.Records();
  LimitsCheck check = CheckLimits(records, plan.task);
  text_ = std::move(check.lines);
  if (check.result != kLimitsOk) {
    messages_.Error(WristappErrorMessage(check.result));
    return false;
  }
  LayOutWristapps(records, plan.task);
  // The layout filled only the local copies; the plan needs the addresses before it is written.
  for (size_t i = 0; i < records.size(); ++i) plan.apps[i].record = records[i];

  // Each failure return lies above this call, so the watch is written only after the reads and
  // limits have passed.
  WriteInstall(machine_, plan);

  // The list takes the records as installed: today's sizes, the addresses,
  // the code files' full paths and time stamps.
  for (size_t i = 0; i < plan.apps.size(); ++i) {
    // Plan and list are paired by index, so both must keep the same order.
    TWristapp& entry = list_[i];
    entry = plan.apps[i].record;
    entry.CodeFile = plan.apps[i].code_path;
    entry.CodeFileAge = plan.apps[i].code_time;
    entry.Installed = true;
  }
  task_.CodeAddress = plan.task.CodeAddress;
  task_.CodeSize = plan.task.CodeSize;
  if (plan.install_task) {
    task_folder_ = FolderOf(task_.TaskFile);
    task_.CodeFilePath = plan.task_code_path;
    task_.CodeFileAge = plan.task_code_time;
  }
  notice_.Show(machine_.state().time_ms);
  return true;
}

bool WristappManager::Ask(const char* question) {
  if (run_) run_->Pause();
  return messages_.Confirm(question);
}

bool WristappManager::CheckWristappFilesChanged() {
  bool changed = false;
  for (TWristapp& entry : list_) {
    if (!entry.Installed) continue;
    const int64_t now = files_.FileTime(entry.CodeFile);
    if (now != entry.CodeFileAge) {
      // Stored before the question, so answering No does not bring the same change up again. The
      // loop runs on, and several changed files share one prompt.
      entry.CodeFileAge = now;
      changed = true;
    }
  }
  if (changed && Ask(kWristappChangedQuestion)) InstallWristapps();
  return changed;
}

bool WristappManager::CheckPeriodicTaskFileChanged() {
  // Empty until a task has been installed, so a task merely chosen is not watched.
  if (task_.CodeFilePath.empty()) return false;
  const int64_t now = files_.FileTime(task_.CodeFilePath);
  if (now == task_.CodeFileAge) return false;
  task_.CodeFileAge = now;
  if (Ask(kTaskChangedQuestion)) InstallWristapps();
  return true;
}

}  // namespace orvane
