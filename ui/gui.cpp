#include "ui/gui.h"

#include <QSettings>
#include <stdexcept>
#include <string>
#include <utility>

#include "devices/buzzer/buzzer_window.h"
#include "devices/clock_timer/clock_timer_window.h"
#include "devices/display/display_window.h"
#include "devices/ports/ports_window.h"
#include "devices/stopwatch/stopwatch_window.h"
#include "devices/svd/svd_window.h"
#include "devices/usb/usb_window.h"
#include "link/watch_link.h"
#include "scripting/script_window.h"
#include "ui/about_box.h"
#include "ui/break_window.h"
#include "ui/cpu_window.h"
#include "ui/disassembler_dialog.h"
#include "ui/main_window.h"
#include "ui/options_dialog.h"
#include "ui/progress_window.h"
#include "ui/real_watch_menu.h"
#include "ui/record_menu.h"
#include "ui/system_window.h"
#include "ui/trace_window.h"
#include "ui/viewer_window.h"
#include "wristapp/current_wristapp_window.h"
#include "wristapp/end_loading_window.h"
#include "wristapp/manage_wristapp_window.h"
#include "wristapp/report_window.h"
#include "wristapp/wristapp_manager.h"

namespace orvane {

namespace {

// A window whose section of Orvn.cfg is its place alone.
template <class Window>
std::pair<std::unique_ptr<QWidget>, SettingsSection*> WithPlace(std::unique_ptr<Window> window) {
  SettingsSection* settings = &window->place();
  return {std::move(window), settings};
}

// A window that reads and writes its own section.
template <class Window>
std::pair<std::unique_ptr<QWidget>, SettingsSection*> WithSettings(std::unique_ptr<Window> window) {
  SettingsSection* settings = window.get();
  return {std::move(window), settings};
}

// A window that keeps no settings.
template <class Window>
std::pair<std::unique_ptr<QWidget>, SettingsSection*> Alone(std::unique_ptr<Window> window) {
  return {std::move(window), nullptr};
}

}  // namespace

Gui::Gui(HostFiles files, Messages& messages, HostDevices devices)
    : emulator_(std::move(files), messages, file_chooser_, devices),
      messages_(messages),
      main_(std::make_unique<TFMain>(emulator_, devices.clock)) {
  // Qt's own file dialogs remember their folders and sidebar in the user's
  // settings, ~/.config/QtProject.conf by default. Everything the program
  // writes stays in its program directory, Qt's settings too.
  const QString dir = QString::fromStdString(machine().files().program_dir);
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir);

  // The main window is the run loop's host: its windows commit and refresh,
  // its event loop runs the commands given during a run.
  emulator_.LendRunHost(main_.get());

  for (WindowId id : OrderOf(WindowOrder::kCreate)) {
    if (id == kWindowMain) continue;  // made above: it parents the others
    Made made = Make(id);
    // A row that names a section whose window keeps none, or the reverse,
    // would lose the window's settings or write the defaults over them.
    if ((made.settings != nullptr) != (RowOf(id).section_rank != kNotInOrder)) {
      throw std::logic_error("window " + std::to_string(id) +
                             ": its row and the window differ on whether it keeps settings");
    }
    if (made.settings) main_->RegisterSettings(id, *made.settings);
    if (auto* window = dynamic_cast<MachineWindow*>(made.widget.get())) {
      main_->RegisterWindow(id, *window);
    }
    windows_[id] = std::move(made.widget);
  }
  Wire();
}

Gui::~Gui() {
  // The windows go before the emulator; no run comes after.
  emulator_.LendRunHost(nullptr);
  script_.reset();
  record_.reset();
  real_watch_.reset();
  const std::span<const WindowId> made = OrderOf(WindowOrder::kCreate);
  for (auto id = made.rbegin(); id != made.rend(); ++id) windows_[*id].reset();
}

Gui::Made Gui::Make(WindowId id) {
  Machine& m = machine();
  StateBlock& state = m.state();
  RunControl& run = emulator_.run();
  TFMain* parent = main_.get();
  std::pair<std::unique_ptr<QWidget>, SettingsSection*> made;
  switch (id) {
    case kWindowMain:
    case kWindowIdCount:
      break;
    case kWindowCpu:
      made = WithPlace(std::make_unique<TFCPU>(m, labels(), emulator_.source_lines(),
                                                run.breakpoints(), messages_, parent));
      break;
    case kWindowMemory:
      made = WithSettings(std::make_unique<TFMemory>(m, labels(), run, parent));
      break;
    case kWindowDisplay:
      made = WithPlace(std::make_unique<TFDisplay>(m, parent));
      break;
    case kWindowClockTimer:
      made = WithPlace(std::make_unique<TFClockTimer>(state, parent));
      break;
    case kWindowEeprom:
      made = WithSettings(std::make_unique<TFEeprom>(m, labels(), run, parent));
      break;
    case kWindowPorts:
      made = WithPlace(std::make_unique<TFPorts>(state, parent));
      break;
    case kWindowStopwatch:
      made = WithPlace(std::make_unique<TFStopWatch>(state, parent));
      break;
    case kWindowAbout:
      made = Alone(std::make_unique<TFAbout>(parent));
      break;
    case kWindowBuzzer:
      made = WithPlace(std::make_unique<TFBuzzer>(state, parent));
      break;
    case kWindowSvd:
      made = WithPlace(std::make_unique<TFSvd>(state, parent));
      break;
    case kWindowBreakpoints:
      made = WithPlace(
          std::make_unique<TFBreak>(run.breakpoints(), m.debug().watchpoints(), messages_, parent));
      break;
    case kWindowSystem:
      made = WithSettings(std::make_unique<TFSystem>(m, parent));
      break;
    case kWindowCurrentWristapp:
      made = WithSettings(std::make_unique<TFCurrentWristapp>(m, monitor(), parent));
      break;
    case kWindowUsb:
      made = Alone(std::make_unique<TFUSB>(m, parent));
      break;
    case kWindowProgress:
      made = Alone(std::make_unique<TFProgress>(parent));
      break;
    case kWindowEndLoading:
      made = Alone(std::make_unique<TFEndLoading>(wristapps().notice(), run, parent));
      break;
    case kWindowManageWristapp:
      made = WithSettings(std::make_unique<TFManageWristapp>(wristapps(), parent));
      break;
    case kWindowReport:
      made = WithPlace(std::make_unique<TFReport>(m, labels(), messages_, parent));
      break;
    case kWindowOptions:
      made = WithSettings(std::make_unique<TFOptions>(state, m.files().program_dir, parent));
      break;
    case kWindowDisassembler:
      made = Alone(std::make_unique<TFDisassembler>(parent));
      break;
    case kWindowTrace:
      made = Alone(
          std::make_unique<TFTrace>(m, labels(), emulator_.source_lines(), messages_,
                                    *main_->menus().trace_active, parent));
      break;
  }
  return {std::move(made.first), made.second};
}

void Gui::Wire() {
  main_->SetCpuWindow(cpu());
  main_->SetDialogs(about(), options());
  main_->RegisterFileWatch(kWatchSystemConfig, system());
  report().SetRangeDialog(disassembler());

  // Break here shows in the Breakpoints window at once when it is open.
  cpu().SetBreakpointsChanged([this] {
    if (breakpoints().isVisible()) breakpoints().Refresh();
  });
  // And an edit there shows in the CPU window's dots.
  breakpoints().SetBreakpointsChanged([this] {
    if (cpu().isVisible()) cpu().RepaintCodeList();
  });

  watch_link().SetProgress(progress());
  real_watch_ = std::make_unique<RealWatchMenu>(watch_link(), *main_->menus().real_watch);
  main_->SetRealWatchMenu(*real_watch_);
  record_ = std::make_unique<RecordMenu>(emulator_, *main_->menus().record_sound,
                                         *main_->menus().record_face, main_.get());
  main_->SetRecordMenu(*record_);
  // No fan-out and no settings: the Script window shows no part of the
  // machine and keeps nothing in Orvn.cfg.
  script_ = std::make_unique<TFScript>(emulator_, file_chooser_, *main_, main_.get());
  main_->SetRunScript([this] { script_->ChooseAndRun(); });

  // A byte typed over in a viewer shows at once in the windows that only
  // show the machine; those with boxes of their own catch up at the next
  // refresh, so that nothing the user typed into them is lost.
  const auto show_typed_byte = [this] {
    for (MachineWindow* w :
         {static_cast<MachineWindow*>(&display()), static_cast<MachineWindow*>(&system()),
          static_cast<MachineWindow*>(&current_wristapp())}) {
      if (w->widget()->isVisible()) w->Refresh();
    }
  };
  memory().SetByteTyped(show_typed_byte);
  eeprom().SetByteTyped(show_typed_byte);
}

void Gui::Show() { main_->show(); }

template <class Window>
Window& Gui::Get(WindowId id) const {
  return static_cast<Window&>(*windows_[id]);
}

TFDisplay& Gui::display() { return Get<TFDisplay>(kWindowDisplay); }
TFCPU& Gui::cpu() { return Get<TFCPU>(kWindowCpu); }
TFBreak& Gui::breakpoints() { return Get<TFBreak>(kWindowBreakpoints); }
TFClockTimer& Gui::clock_timer() { return Get<TFClockTimer>(kWindowClockTimer); }
TFStopWatch& Gui::stopwatch() { return Get<TFStopWatch>(kWindowStopwatch); }
TFPorts& Gui::ports() { return Get<TFPorts>(kWindowPorts); }
TFBuzzer& Gui::buzzer() { return Get<TFBuzzer>(kWindowBuzzer); }
TFSvd& Gui::svd() { return Get<TFSvd>(kWindowSvd); }
TFUSB& Gui::usb() { return Get<TFUSB>(kWindowUsb); }
TFAbout& Gui::about() { return Get<TFAbout>(kWindowAbout); }
TFProgress& Gui::progress() { return Get<TFProgress>(kWindowProgress); }
TFOptions& Gui::options() { return Get<TFOptions>(kWindowOptions); }
TFDisassembler& Gui::disassembler() { return Get<TFDisassembler>(kWindowDisassembler); }
TFMemory& Gui::memory() { return Get<TFMemory>(kWindowMemory); }
TFEeprom& Gui::eeprom() { return Get<TFEeprom>(kWindowEeprom); }
TFSystem& Gui::system() { return Get<TFSystem>(kWindowSystem); }
TFManageWristapp& Gui::manage_wristapp() { return Get<TFManageWristapp>(kWindowManageWristapp); }
TFEndLoading& Gui::end_loading() { return Get<TFEndLoading>(kWindowEndLoading); }
TFCurrentWristapp& Gui::current_wristapp() {
  return Get<TFCurrentWristapp>(kWindowCurrentWristapp);
}
TFReport& Gui::report() { return Get<TFReport>(kWindowReport); }
TFTrace& Gui::trace() { return Get<TFTrace>(kWindowTrace); }

}  // namespace orvane
