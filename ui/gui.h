// The whole desktop program: the machine and every window, created in the
// program's order (the main window first) and wired to the main window's
// fan-outs. The GUI's main and the tests build this one object.
#pragma once

#include <memory>

#include "cpu/labels.h"
#include "machine/machine.h"
#include "platform/host_devices.h"
#include "platform/file_system.h"
#include "platform/host_files.h"
#include "ui/qt_file_chooser.h"
#include "wristapp/wristapp_manager.h"

namespace orvane {

class CurrentWristappMonitor;
class Messages;
class RealWatchMenu;
class SoundOutput;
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
class WatchLink;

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

  Machine& machine() { return machine_; }
  Labels& labels() { return labels_; }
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
  SoundOutput& sound() { return *sound_; }
  WatchLink& watch_link() { return *link_; }
  RealWatchMenu& real_watch() { return *real_watch_; }
  WristappManager& wristapps() { return *wristapps_; }
  TFManageWristapp& manage_wristapp() { return *manage_wristapp_; }
  TFEndLoading& end_loading() { return *end_loading_; }
  CurrentWristappMonitor& monitor() { return *monitor_; }
  TFCurrentWristapp& current_wristapp() { return *current_wristapp_; }
  TFReport& report() { return *report_; }
  TFTrace& trace() { return *trace_; }

 private:
  Machine machine_;
  Labels labels_;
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
  // Closed before the machine goes: the audio thread reads the buzzer's side.
  std::unique_ptr<SoundOutput> sound_;
  std::unique_ptr<WatchLink> link_;
  std::unique_ptr<RealWatchMenu> real_watch_;
  QtFileChooser file_chooser_;
  std::unique_ptr<WristappManager> wristapps_;
  std::unique_ptr<TFManageWristapp> manage_wristapp_;
  std::unique_ptr<TFEndLoading> end_loading_;
  // Its stop test is registered with the main window's run control, which
  // it must not outlive.
  std::unique_ptr<CurrentWristappMonitor> monitor_;
  std::unique_ptr<TFCurrentWristapp> current_wristapp_;
  std::unique_ptr<TFReport> report_;
  std::unique_ptr<TFTrace> trace_;
};

}  // namespace orvane
