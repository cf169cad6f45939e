// The whole desktop program: the machine and every window, created in the
// program's order (the main window first) and wired to the main window's
// fan-outs. The GUI's main and the tests build this one object.
#pragma once

#include <memory>

#include "emulator/emulator.h"
#include "platform/host_devices.h"
#include "platform/host_files.h"
#include "ui/qt_file_chooser.h"

namespace orvane {

class Messages;
class RealWatchMenu;
class TFAbout;
class TFBreak;
class TFBuzzer;
class TFCPU;
class TFClockTimer;
class TFCurrentWristapp;
class TFDisassembler;
class TFDisplay;
class TFEeprom;
class TFEndLoading;
class TFMain;
class TFManageWristapp;
class TFMemory;
class TFOptions;
class TFPorts;
class TFProgress;
class TFReport;
class TFStopWatch;
class TFSvd;
class TFSystem;
class TFUSB;
class TFTrace;
class TFScript;

class Gui {
 public:
  // devices: the host's clock, sound output and HID devices, which the
  // program's main gives and the tests fake.
  Gui(HostFiles files, Messages& messages, HostDevices devices);
  ~Gui();
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;

  // Shows the main window, which runs the start-up sequence.
  void Show();

  Emulator& emulator() { return emulator_; }
  Machine& machine() { return emulator_.machine(); }
  Labels& labels() { return emulator_.labels(); }
  TFMain& main() { return *main_; }
  TFDisplay& display() { return *display_; }
  TFCPU& cpu() { return *cpu_; }
  TFBreak& breakpoints() { return *break_; }
  TFClockTimer& clock_timer() { return *clock_timer_; }
  TFStopWatch& stopwatch() { return *stopwatch_; }
  TFPorts& ports() { return *ports_; }
  TFBuzzer& buzzer() { return *buzzer_; }
  TFSvd& svd() { return *svd_; }
  TFUSB& usb() { return *usb_; }
  TFAbout& about() { return *about_; }
  TFProgress& progress() { return *progress_; }
  TFOptions& options() { return *options_; }
  TFDisassembler& disassembler() { return *disassembler_; }
  TFMemory& memory() { return *memory_; }
  TFEeprom& eeprom() { return *eeprom_; }
  TFSystem& system() { return *system_; }
  SoundOutput& sound() { return emulator_.sound(); }
  WatchLink& watch_link() { return emulator_.watch_link(); }
  RealWatchMenu& real_watch() { return *real_watch_; }
  WristappManager& wristapps() { return emulator_.wristapps(); }
  TFManageWristapp& manage_wristapp() { return *manage_wristapp_; }
  TFEndLoading& end_loading() { return *end_loading_; }
  CurrentWristappMonitor& monitor() { return emulator_.monitor(); }
  TFCurrentWristapp& current_wristapp() { return *current_wristapp_; }
  TFReport& report() { return *report_; }
  TFTrace& trace() { return *trace_; }
  TFScript& script() { return *script_; }

 private:
  QtFileChooser file_chooser_;
  Emulator emulator_;
  // Destroyed in reverse: the other windows go before the main window that
  // parents them.
  std::unique_ptr<TFMain> main_;
  std::unique_ptr<TFDisplay> display_;
  std::unique_ptr<TFCPU> cpu_;
  std::unique_ptr<TFBreak> break_;
  std::unique_ptr<TFClockTimer> clock_timer_;
  std::unique_ptr<TFStopWatch> stopwatch_;
  std::unique_ptr<TFPorts> ports_;
  std::unique_ptr<TFBuzzer> buzzer_;
  std::unique_ptr<TFSvd> svd_;
  std::unique_ptr<TFUSB> usb_;
  std::unique_ptr<TFAbout> about_;
  std::unique_ptr<TFProgress> progress_;
  std::unique_ptr<TFOptions> options_;
  std::unique_ptr<TFDisassembler> disassembler_;
  std::unique_ptr<TFMemory> memory_;
  std::unique_ptr<TFEeprom> eeprom_;
  std::unique_ptr<TFSystem> system_;
  std::unique_ptr<RealWatchMenu> real_watch_;
  std::unique_ptr<TFManageWristapp> manage_wristapp_;
  std::unique_ptr<TFEndLoading> end_loading_;
  std::unique_ptr<TFCurrentWristapp> current_wristapp_;
  std::unique_ptr<TFReport> report_;
  std::unique_ptr<TFTrace> trace_;
  // Goes first: a script's callbacks are gone before the windows they use.
  std::unique_ptr<TFScript> script_;
};

}  // namespace orvane
