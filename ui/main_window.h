// TFMain, the top window: menus, toolbar and status bar; the start-up and
// shut-down sequences; the refresh and commit fan-outs over the other
// windows; the fast-state buttons and the watch for files changed on disk.
// It hosts the run loop, which runs on this thread and lets the window system
// work at its refresh points, so commands reach a running machine.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "machine/run_control.h"
#include "machine/run_host.h"
#include "ui/commands.h"
#include "ui/file_watch.h"
#include "ui/main_menus.h"
#include "ui/settings_section.h"
#include "ui/window_list.h"
#include "ui/window_place.h"
#include "ui/window_registry.h"

namespace orvane {

class Emulator;
class Labels;
class Machine;
class Messages;
class RealWatchMenu;
class RecordMenu;
class StatusPanels;
class TFAbout;
class TFCPU;
class TFOptions;

inline constexpr const char* kApplicationTitle = "Orvane";
inline constexpr int kMainMinimumWidth = 250;
inline constexpr int kMainMinimumHeight = 155;
// At most some 50 refreshes a real second during an unpaced run.
inline constexpr double kUnpacedRefreshMs = 20;

class TFMain : public QMainWindow, public RunHost, public SettingsSection {
 public:
  // Loads the labels (an error box when labels.cfg cannot be opened). Pacing
  // waits on the emulator's real clock: the steady clock, or the audio clock
  // while sound is open. steady_clock: what the refreshes of an unpaced run
  // are spaced by.
  TFMain(Emulator& emulator, Clock& steady_clock);
  ~TFMain() override;

  RunControl& run_control() { return run_; }
  const std::string& program_dir() const;

  // A window joins the fan-outs at its rank, and its menu item and tool button
  // come alive.
  void RegisterWindow(WindowId id, MachineWindow& window);
  // A window takes over its section of Orvn.cfg from the kept values.
  void RegisterSettings(WindowId window, SettingsSection& section);
  // The About box of the start-up and the Options dialog of auto-load.
  void SetDialogs(TFAbout& about, TFOptions& options);
  // A window that watches a file of its own joins the file-change watch.
  void RegisterFileWatch(FileWatchSlot slot, FileWatch& watch) { file_watches_[slot] = &watch; }
  // The real watch's menu, which looks for a watch at start-up.
  void SetRealWatchMenu(RealWatchMenu& real_watch) { real_watch_ = &real_watch; }
  // The File menu's recordings, which Exit stops.
  void SetRecordMenu(RecordMenu& record) { record_ = &record; }
  // The CPU window: the target of Run to Cursor, emptied after a ROM reload.
  void SetCpuWindow(TFCPU& cpu) { cpu_ = &cpu; }
  // What File > Run script... does (the Script window's own open dialog).
  void SetRunScript(std::function<void()> run_script) { run_script_ = std::move(run_script); }

  // Every menu item and tool button comes here.
  void DoCommand(Command command, WindowId window = kNoWindow);
  // A fast-state button went down with the given mouse button; tag 1-3.
  void FastStatePressed(int tag, Qt::MouseButton button);
  // The application became active: has a file changed behind our back?
  void CheckChangedFiles();

  void ReadConfig();
  void WriteConfig();

  // RunHost. While a run goes on with Real Time off, the refresh points of the
  // run loop come tens of thousands of times a real second: the windows and
  // the status bar are then redrawn at most every kUnpacedRefreshMs of real
  // time (the events are still let through at every point). The refresh
  // after a run, and every refresh outside one, always happens.
  void CommitEdits() override;
  void UpdateWindows() override;
  void UpdateStatusBar() override;
  void ProcessEvents() override;
  double RealTimeMs() override;
  void WaitForRealTime(double target_ms) override;

  // Section Main.
  void ReadSettings(const IniFile& ini) override;
  void WriteSettings(IniFile& ini) const override;

  const MainMenus& menus() const { return menus_; }
  bool started() const { return started_; }
  // When the windows were last refreshed, on the steady clock.
  double last_refresh_ms() const { return last_refresh_ms_; }

 protected:
  // The first show runs the start-up.
  void setVisible(bool visible) override;
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void StartUp();
  void Reset();
  // Window > Arrange windows.
  void ArrangeOpenWindows();
  void SaveStateCommand();
  void LoadStateCommand();
  void LoadStateAndRefresh(const std::string& file_name);
  // Saves the machine with every button held by the user let go first.
  void SaveStateReleased(const std::string& file_name);
  void Execute(Command command, WindowId window);
  std::string FastStateFile(int tag) const;
  // False when a refresh during an unpaced run comes too soon after the last.
  bool RefreshDue();
  void ShowStatus();

  Emulator& emulator_;
  Machine& machine_;
  const Labels& labels_;
  Messages& messages_;
  RunControl& run_;
  WindowRegistry windows_;
  std::array<FileWatch*, kFileWatchCount> file_watches_{};
  Clock& steady_clock_;
  double last_refresh_ms_ = 0;  // steady clock
  std::array<std::unique_ptr<KeptSection>, kSectionCount> kept_;
  std::array<SettingsSection*, kSectionCount> sections_{};
  TFAbout* about_ = nullptr;
  TFOptions* options_ = nullptr;
  RealWatchMenu* real_watch_ = nullptr;
  RecordMenu* record_ = nullptr;
  TFCPU* cpu_ = nullptr;
  std::function<void()> run_script_;
  MainMenus menus_;
  std::unique_ptr<StatusPanels> status_;
  WindowPlace place_{*this, kWindowMain};
  bool started_ = false;
  // A modal dialog holds the program, and with it any run in progress.
  bool blocked_by_modal_ = false;

  std::string dir_load_state_;
  std::string dir_save_state_;
  std::string dir_load_wristapp_;
  std::string dir_watch_dump_;
  std::string dir_periodic_tsk_;
};

}  // namespace orvane
