#include "ui/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStatusBar>
#include <algorithm>
#include <chrono>
#include <thread>

#include "cpu/labels.h"
#include "devices/buzzer/sound_output.h"
#include "emulator/emulator.h"
#include "machine/machine.h"
#include "platform/file_system.h"
#include "platform/ini_file.h"
#include "platform/messages.h"
#include "ui/about_box.h"
#include "ui/cpu_window.h"
#include "ui/options_dialog.h"
#include "ui/real_watch_menu.h"
#include "ui/record_menu.h"
#include "ui/status_panels.h"
#include "wristapp/wristapp_manager.h"

namespace orvane {

namespace {

constexpr const char* kMainSection = "Main";

}  // namespace

TFMain::TFMain(Emulator& emulator, Clock& steady_clock)
    : QMainWindow(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                               Qt::CustomizeWindowHint),
      emulator_(emulator),
      machine_(emulator.machine()),
      labels_(emulator.labels()),
      messages_(emulator.messages()),
      run_(emulator.run()),
      steady_clock_(steady_clock) {
  setObjectName("TFMain");
  setWindowTitle(kApplicationTitle);
  place_.SetMinimumSize(QSize(kMainMinimumWidth, kMainMinimumHeight));

  if (!emulator_.LoadLabels()) messages_.Error("Could not open labels.cfg");
  // The firmware's line table beside the labels, and the tables beside the
  // wristapps the manager installs; silently absent when there are none.
  emulator_.LoadLines();
  emulator_.source_lines().FollowInstalls(&emulator_.wristapps());

  for (int index = 0; index < kSectionCount; ++index) {
    kept_[index] = std::make_unique<KeptSection>(SectionAt(index));
    sections_[index] = kept_[index].get();
  }
  sections_[SectionIndexOf(kWindowMain)] = this;

  const CommandHandler handler = [this](Command c, WindowId w) { DoCommand(c, w); };
  // Opening a menu pauses the watch and takes the mouse and the keys.
  menus_ = BuildMenus(*this, handler, [this] {
    run_.Pause();
    windows_.ReleaseHeldInput();
  });
  BuildToolbar(
      *this, handler, [this](int tag, Qt::MouseButton b) { FastStatePressed(tag, b); },
      menus_.controls);
  UpdateCommandControls(menus_.controls, windows_);
  status_ = std::make_unique<StatusPanels>(*statusBar());
  UpdateStatusBar();

  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) {
            // The release of a button held down goes to another program.
            if (state != Qt::ApplicationActive) windows_.ReleaseHeldInput();
            if (state == Qt::ApplicationActive && started_) CheckChangedFiles();
          });
}

TFMain::~TFMain() = default;

const std::string& TFMain::program_dir() const { return machine_.files().program_dir; }

void TFMain::RegisterWindow(WindowId id, MachineWindow& window) {
  windows_.Register(id, window);
  UpdateCommandControls(menus_.controls, windows_);
}

void TFMain::RegisterSettings(WindowId window, SettingsSection& section) {
  sections_[SectionIndexOf(window)] = &section;
}

void TFMain::SetDialogs(TFAbout& about, TFOptions& options) {
  about_ = &about;
  options_ = &options;
}

void TFMain::setVisible(bool visible) {
  if (!visible || started_) {
    QMainWindow::setVisible(visible);
    return;
  }
  started_ = true;
  // The settings come before any window of the program is shown, this one
  // included, so that each opens at its place in Orvn.cfg.
  ReadConfig();
  QMainWindow::setVisible(true);
  StartUp();
}

bool TFMain::event(QEvent* event) {
  if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked) {
    // The run loop waits for the dialog: the status bar says so at once, not
    // when the run has ended.
    blocked_by_modal_ = event->type() == QEvent::WindowBlocked;
    // The dialog takes the mouse and the keys: nothing stays held under it.
    if (blocked_by_modal_) windows_.ReleaseHeldInput();
    ShowStatus();
  }
  return QMainWindow::event(event);
}

void TFMain::StartUp() {
  try {
    machine_.ValidateInstructionTable();
    // The memory bus start-up the memory viewer's set-up begins with (the
    // EEPROM viewer has nothing more to set up).
    machine_.LoadRomImages();
    // "Could not open sound card" when there is none; the program runs on
    // without sound.
    emulator_.sound().OpenSound();
    windows_.StartUp(kWindowSystem);  // reads System_Read.cfg
    emulator_.wristapps().ClearWristappList();
    machine_.ResetMachine();
    if (options_ && options_->auto_load_enabled()) {
      // A file that cannot be opened leaves the freshly reset machine as it is.
      machine_.LoadState(options_->state_file());
    }
    UpdateWindows();
    if (real_watch_) real_watch_->RefreshWatchDevice();
  } catch (const std::exception& error) {
    messages_.Error(error.what());
  }
  if (about_) about_->Splash();
}

void TFMain::closeEvent(QCloseEvent* event) {
  // A run in progress ends as soon as control returns to it.
  run_.Pause();
  if (record_) record_->StopAll();
  WriteConfig();
  windows_.HideAll();
  if (about_) about_->hide();
  event->accept();
}

void TFMain::ReadConfig() {
  IniFile ini;
  ini.Load(machine_.files().disk(), machine_.files().InProgramDir(kConfigFileName));
  for (SettingsSection* section : sections_) section->ReadSettings(ini);
  windows_.RaiseVisible();
}

void TFMain::WriteConfig() {
  // Read again, so lines added to the file meanwhile are kept too.
  IniFile ini;
  const std::string path = machine_.files().InProgramDir(kConfigFileName);
  ini.Load(machine_.files().disk(), path);
  for (const SettingsSection* section : sections_) section->WriteSettings(ini);
  // A file that cannot be written is not reported; the save path keeps the
  // old file whole then.
  ini.Save(machine_.files().disk(), path);
}

void TFMain::ReadSettings(const IniFile& ini) {
  place_.ReadSettings(ini);  // the minimum size raises what is too small
  dir_load_wristapp_ = ini.ReadString(kMainSection, "DirLoadWristApp", "");
  dir_watch_dump_ = ini.ReadString(kMainSection, "DirWatchDump", "");
  dir_periodic_tsk_ = ini.ReadString(kMainSection, "DirPeriodicTsk", "");
  dir_load_state_ = ini.ReadString(kMainSection, "DirLoadState", "");
  dir_save_state_ = ini.ReadString(kMainSection, "DirSaveState", "");
  const bool real_time = ini.ReadBool(kMainSection, "RealTime", true);
  menus_.real_time->setChecked(real_time);
  run_.SetRealTime(real_time);
}

void TFMain::WriteSettings(IniFile& ini) const {
  place_.WriteSettings(ini);
  ini.WriteString(kMainSection, "DirLoadWristApp", dir_load_wristapp_);
  ini.WriteString(kMainSection, "DirWatchDump", dir_watch_dump_);
  ini.WriteString(kMainSection, "DirPeriodicTsk", dir_periodic_tsk_);
  ini.WriteString(kMainSection, "DirLoadState", dir_load_state_);
  ini.WriteString(kMainSection, "DirSaveState", dir_save_state_);
  ini.WriteBool(kMainSection, "RealTime", menus_.real_time->isChecked());
}

void TFMain::CommitEdits() { windows_.CommitVisible(); }

bool TFMain::RefreshDue() {
  const double now = steady_clock_.NowMs();
  // A paced run reaches its refresh points every 37.853 ms anyway.
  if (run_.running() && !run_.real_time() && now - last_refresh_ms_ < kUnpacedRefreshMs) {
    return false;
  }
  last_refresh_ms_ = now;
  return true;
}

void TFMain::UpdateWindows() {
  if (!RefreshDue()) return;
  windows_.RefreshVisible();
  ShowStatus();
}

void TFMain::UpdateStatusBar() {
  if (RefreshDue()) ShowStatus();
}

void TFMain::ShowStatus() {
  std::array<std::string, kStatusPanelCount> texts = StatusPanelTexts(machine_, run_);
  // The run flag stays set under a dialog that does not stop the run (Options,
  // About), but the machine does not move until the dialog closes.
  if (blocked_by_modal_) texts[0].clear();
  status_->Show(texts);
  status_->ShowStopCause(StopCauseText(machine_, run_, labels_));
}

void TFMain::ProcessEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

double TFMain::RealTimeMs() { return emulator_.real_clock().NowMs(); }

void TFMain::WaitForRealTime(double target_ms) { emulator_.real_clock().WaitUntil(target_ms); }

}  // namespace orvane
