// The main window's commands: menu items, tool buttons, fast-state buttons
// and the watch for changed files.
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QScreen>
#include <algorithm>
#include <vector>

#include "core/emulation_error.h"
#include "emulator/emulator.h"
#include "machine/machine.h"
#include "platform/messages.h"
#include "ui/about_box.h"
#include "ui/cpu_window.h"
#include "ui/main_window.h"
#include "ui/options_dialog.h"
#include "ui/real_watch_menu.h"
#include "ui/record_menu.h"
#include "ui/state_dialogs.h"
#include "ui/window_arrange.h"
#include "wristapp/wristapp_manager.h"

namespace orvane {

void TFMain::DoCommand(Command command, WindowId window) {
  // Nothing may leave an event handler by exception: the error's text goes to
  // a box and the command ends there.
  try {
    Execute(command, window);
  } catch (const std::exception& error) {
    messages_.Error(error.what());
  }
}

void TFMain::Execute(Command command, WindowId window) {
  switch (command) {
    case Command::kLoadWristapps:
      run_.Pause();
      if (MachineWindow* manager = windows_.Find(kWindowManageWristapp)) {
        if (auto* dialog = qobject_cast<QDialog*>(manager->widget())) dialog->exec();
      }
      break;
    case Command::kRunScript:
      run_.Pause();
      if (run_script_) run_script_();
      break;
    case Command::kLoadState:
      LoadStateCommand();
      break;
    case Command::kSaveState:
      SaveStateCommand();
      break;
    case Command::kRecordSound:
      if (record_) record_->ToggleSound();
      break;
    case Command::kRecordFace:
      if (record_) record_->ToggleFace();
      break;
    case Command::kOptions:
      if (options_) options_->exec();
      break;
    case Command::kExit:
      close();
      break;
    case Command::kReset:
      // A run in progress goes on from the reset state.
      Reset();
      break;
    case Command::kEditBreakpoints:
      run_.Pause();
      windows_.Open(kWindowBreakpoints);
      break;
    case Command::kRun:
      run_.Run();
      break;
    case Command::kRunToCursor:
      // The address of the CPU window's selected line; 0, which runs
      // nothing, when no line is selected.
      run_.RunToCursor(cpu_ ? cpu_->SelectedLineAddress() : 0);
      break;
    case Command::kPause:
      run_.Pause();
      break;
    case Command::kClockStep:
      run_.ClockStep();
      break;
    case Command::kSingleStep:
      run_.SingleStep();
      break;
    case Command::kStepBackwards:
      run_.StepBackwards();
      break;
    case Command::kStepOver:
      run_.StepOver();
      break;
    case Command::kStepOut:
      run_.StepOut();
      break;
    case Command::kRealTime:
      run_.SetRealTime(menus_.real_time->isChecked());
      break;
    case Command::kLogActive:
      run_.SetLogActive(menus_.log_active->isChecked());
      break;
    case Command::kTraceActive:
      // What was recorded stays; the Trace window's Clear empties it.
      machine_.debug().trace().SetActive(menus_.trace_active->isChecked());
      break;
    case Command::kClearLastWriters:
      // The viewers' tooltips say "not written" from here on.
      machine_.debug().ClearLastWriters();
      UpdateWindows();
      break;
    case Command::kOpenWindow:
      windows_.Open(window);
      break;
    case Command::kArrangeWindows:
      ArrangeOpenWindows();
      break;
    case Command::kGetRom:
      // Opening the menu paused the machine, so no run is in progress.
      if (real_watch_) real_watch_->GetRom();
      break;
    case Command::kGetState:
      if (real_watch_) real_watch_->GetState();
      break;
    case Command::kAbout:
      if (about_) about_->ShowModal();
      break;
  }
}

void TFMain::ArrangeOpenWindows() {
  // This window first, into the corner of the screen it is on; then every
  // other window of the program that is open, but not the splash, which
  // closes by itself.
  std::vector<QWidget*> windows = {this};
  for (QWidget* w : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = w->windowType();
    if (w == this || w == about_ || !w->isVisible() || w->isMinimized()) continue;
    if (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool) windows.push_back(w);
  }
  // The same order at every Arrange, whatever order the toolkit lists them in.
  std::stable_sort(windows.begin() + 1, windows.end(), [](const QWidget* a, const QWidget* b) {
    return a->objectName() < b->objectName();
  });
  ArrangeWindows(windows, screen()->availableGeometry());
}

void TFMain::Reset() {
  machine_.ResetMachine();
  UpdateWindows();
}

void TFMain::LoadStateAndRefresh(const std::string& file_name) {
  // No button held before the load stays down over the loaded watch.
  windows_.ReleaseHeldInput();
  // A file that cannot be opened leaves the block as it was; the windows are
  // refreshed all the same.
  machine_.LoadState(file_name);
  UpdateWindows();
}

// The dialogs start in the remembered folder, or the program's while none is;
// the remembered folder changes only when a file is chosen, so a cancelled
// dialog leaves DirSaveState and DirLoadState as they were.
void TFMain::SaveStateCommand() {
  run_.Pause();
  std::string directory = dir_save_state_.empty() ? program_dir() : dir_save_state_;
  const std::string file = ChooseStateFileToSave(this, directory);
  if (file.empty()) return;
  dir_save_state_ = directory;
  SaveStateReleased(file);
}

void TFMain::LoadStateCommand() {
  run_.Pause();
  std::string directory = dir_load_state_.empty() ? program_dir() : dir_load_state_;
  const std::string file = ChooseStateFileToLoad(this, directory);
  if (file.empty()) return;
  dir_load_state_ = directory;
  LoadStateAndRefresh(file);
}

void TFMain::SaveStateReleased(const std::string& file_name) {
  // A state file never keeps a button held down by the mouse or a key.
  windows_.ReleaseHeldInput();
  machine_.SaveState(file_name);
}

std::string TFMain::FastStateFile(int tag) const {
  return program_dir() + "FastState" + std::to_string(tag) + ".sta";
}

void TFMain::FastStatePressed(int tag, Qt::MouseButton button) {
  run_.Pause();
  const std::string file = FastStateFile(tag);
  try {
    if (button == Qt::LeftButton) {
      if (QFileInfo::exists(QString::fromStdString(file))) {
        LoadStateAndRefresh(file);
      } else {
        messages_.Error("No state saved !");
      }
    } else if (button == Qt::RightButton) {
      if (messages_.Confirm("Assign the current state to this button?")) {
        SaveStateReleased(file);
      }
    }
  } catch (const std::exception& error) {
    messages_.Error(error.what());
  }
}

void TFMain::CheckChangedFiles() {
  try {
    // Each check records the new time as soon as it sees a change, so one
    // change prompts once whatever the answer.
    if (machine_.rom_images().RomFileChanged() &&
        messages_.Confirm("The ROM file was modified !\r\nReload it?")) {
      machine_.rom_images().ReloadRom();
      if (cpu_) cpu_->ClearCodeList();
      Reset();
    }
    // Then System_Read.cfg, asked by the window that reads it, and the
    // installed wristapp files.
    for (FileWatch* watch : file_watches_) {
      if (watch) watch->CheckChangedFile();
    }
    emulator_.wristapps().CheckWristappFilesChanged();
    emulator_.wristapps().CheckPeriodicTaskFileChanged();
  } catch (const std::exception& error) {
    messages_.Error(error.what());
  }
}

}  // namespace orvane
