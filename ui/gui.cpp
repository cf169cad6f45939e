#include "ui/gui.h"

#include <QSettings>

#include "devices/buzzer/buzzer_window.h"
#include "devices/buzzer/sound_output.h"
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
#include "ui/system_window.h"
#include "ui/trace_window.h"
#include "ui/viewer_window.h"
#include "wristapp/current_wristapp_window.h"
#include "wristapp/end_loading_window.h"
#include "wristapp/manage_wristapp_window.h"
#include "wristapp/report_window.h"
#include "wristapp/wristapp_manager.h"
#include "wristapp/wristapp_monitor.h"

namespace orvane {

Gui::Gui(HostFiles files, Messages& messages, HostDevices devices)
    : emulator_(std::move(files), messages, file_chooser_, devices),
      main_(std::make_unique<TFMain>(emulator_, devices.clock)),
      display_(std::make_unique<TFDisplay>(machine(), main_.get())),
      cpu_(std::make_unique<TFCPU>(machine(), labels(), emulator_.run().breakpoints(), messages,
                                   main_.get())),
      break_(std::make_unique<TFBreak>(emulator_.run().breakpoints(),
                                       machine().debug().watchpoints(), messages, main_.get())),
      clock_timer_(std::make_unique<TFClockTimer>(machine().state(), main_.get())),
      stopwatch_(std::make_unique<TFStopWatch>(machine().state(), main_.get())),
      ports_(std::make_unique<TFPorts>(machine().state(), main_.get())),
      buzzer_(std::make_unique<TFBuzzer>(machine().state(), main_.get())),
      svd_(std::make_unique<TFSvd>(machine().state(), main_.get())),
      usb_(std::make_unique<TFUSB>(machine(), main_.get())),
      about_(std::make_unique<TFAbout>(main_.get())),
      progress_(std::make_unique<TFProgress>(main_.get())),
      options_(std::make_unique<TFOptions>(machine().state(), machine().files().program_dir,
                                           main_.get())),
      disassembler_(std::make_unique<TFDisassembler>(main_.get())),
      memory_(std::make_unique<TFMemory>(machine(), labels(), emulator_.run(), main_.get())),
      eeprom_(std::make_unique<TFEeprom>(machine(), labels(), emulator_.run(), main_.get())),
      system_(std::make_unique<TFSystem>(machine(), main_.get())),
      manage_wristapp_(std::make_unique<TFManageWristapp>(wristapps(), main_.get())),
      end_loading_(
          std::make_unique<TFEndLoading>(wristapps().notice(), emulator_.run(), main_.get())),
      current_wristapp_(std::make_unique<TFCurrentWristapp>(machine(), monitor(), main_.get())),
      report_(
          std::make_unique<TFReport>(machine(), labels(), *disassembler_, messages, main_.get())) {
  // The main window is the run loop's host: its windows commit and refresh,
  // its event loop runs the commands given during a run.
  emulator_.LendRunHost(main_.get());
  // Qt's own file dialogs remember their folders and sidebar in the user's
  // settings, ~/.config/QtProject.conf by default. Everything the program
  // writes stays in its program directory, Qt's settings too.
  const QString dir = QString::fromStdString(machine().files().program_dir);
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir);
  main_->RegisterWindow(kWindowDisplay, *display_);
  main_->RegisterSettings(kSectionDisplay, display_->place());
  main_->RegisterWindow(kWindowMemory, *memory_);
  main_->RegisterSettings(kSectionMemory, *memory_);
  main_->RegisterWindow(kWindowEeprom, *eeprom_);
  main_->RegisterSettings(kSectionEeprom, *eeprom_);
  main_->RegisterWindow(kWindowSystem, *system_);
  main_->RegisterSettings(kSectionSystem, *system_);
  main_->RegisterFileWatch(kWatchSystemConfig, *system_);
  main_->SetCpuWindow(*cpu_);
  main_->RegisterSettings(kSectionCpu, cpu_->place());
  main_->RegisterWindow(kWindowBreakpoints, *break_);
  main_->RegisterSettings(kSectionBreak, break_->place());
  // Break here shows in the Breakpoints window at once when it is open.
  cpu_->SetBreakpointsChanged([this] {
    if (break_->isVisible()) break_->Refresh();
  });
  // And an edit there shows in the CPU window's dots.
  break_->SetBreakpointsChanged([this] {
    if (cpu_->isVisible()) cpu_->RepaintCodeList();
  });
  main_->RegisterWindow(kWindowClockTimer, *clock_timer_);
  main_->RegisterSettings(kSectionClockTimer, clock_timer_->place());
  main_->RegisterWindow(kWindowStopwatch, *stopwatch_);
  main_->RegisterSettings(kSectionStopWatch, stopwatch_->place());
  main_->RegisterWindow(kWindowPorts, *ports_);
  main_->RegisterSettings(kSectionPorts, ports_->place());
  main_->RegisterWindow(kWindowBuzzer, *buzzer_);
  main_->RegisterSettings(kSectionBuzzer, buzzer_->place());
  main_->RegisterWindow(kWindowSvd, *svd_);
  main_->RegisterSettings(kSectionSvd, svd_->place());
  main_->RegisterWindow(kWindowUsb, *usb_);
  main_->SetDialogs(*about_, *options_);

  watch_link().SetProgress(*progress_);
  real_watch_ = std::make_unique<RealWatchMenu>(watch_link(), *main_->menus().real_watch);
  main_->SetRealWatchMenu(*real_watch_);
  main_->RegisterWindow(kWindowManageWristapp, *manage_wristapp_);
  main_->RegisterSettings(kSectionManageWristapp, *manage_wristapp_);
  main_->RegisterWindow(kWindowCurrentWristapp, *current_wristapp_);
  main_->RegisterSettings(kSectionCurrentWristapp, *current_wristapp_);
  main_->RegisterWindow(kWindowReport, *report_);
  main_->RegisterSettings(kSectionReport, report_->place());
  trace_ = std::make_unique<TFTrace>(machine(), labels(), messages, *main_->menus().trace_active,
                                     main_.get());
  main_->RegisterWindow(kWindowTrace, *trace_);
  // No fan-out and no settings: the Script window shows no part of the
  // machine and keeps nothing in Orvn.cfg.
  script_ = std::make_unique<TFScript>(emulator_, file_chooser_, *main_, main_.get());
  main_->SetRunScript([this] { script_->ChooseAndRun(); });

  // A byte typed over in a viewer shows at once in the windows that only
  // show the machine; those with boxes of their own catch up at the next
  // refresh, so that nothing the user typed into them is lost.
  const auto show_typed_byte = [this] {
    for (MachineWindow* w :
         {static_cast<MachineWindow*>(display_.get()), static_cast<MachineWindow*>(system_.get()),
          static_cast<MachineWindow*>(current_wristapp_.get())}) {
      if (w->widget()->isVisible()) w->Refresh();
    }
  };
  memory_->SetByteTyped(show_typed_byte);
  eeprom_->SetByteTyped(show_typed_byte);
}

Gui::~Gui() {
  // The windows go before the emulator; no run comes after.
  emulator_.LendRunHost(nullptr);
}

void Gui::Show() { main_->show(); }

}  // namespace orvane
