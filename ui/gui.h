// The whole desktop program: the emulator and every window, the windows made
// in the order of the window list (window_list.h), the main window first,
// each handed to the main window's fan-outs and settings as its row says,
// then wired to one another. The GUI's main and the tests build this one
// object.
#pragma once

#include <array>
#include <memory>

#include "emulator/emulator.h"
#include "platform/host_devices.h"
#include "platform/host_files.h"
#include "ui/qt_file_chooser.h"
#include "ui/window_list.h"

class QWidget;

namespace orvane {

class Messages;
class RealWatchMenu;
class RecordMenu;
class SettingsSection;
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
  SoundOutput& sound() { return emulator_.sound(); }
  WatchLink& watch_link() { return emulator_.watch_link(); }
  WristappManager& wristapps() { return emulator_.wristapps(); }
  CurrentWristappMonitor& monitor() { return emulator_.monitor(); }
  RealWatchMenu& real_watch() { return *real_watch_; }

  TFMain& main() { return *main_; }
  TFDisplay& display();
  TFCPU& cpu();
  TFBreak& breakpoints();
  TFClockTimer& clock_timer();
  TFStopWatch& stopwatch();
  TFPorts& ports();
  TFBuzzer& buzzer();
  TFSvd& svd();
  TFUSB& usb();
  TFAbout& about();
  TFProgress& progress();
  TFOptions& options();
  TFDisassembler& disassembler();
  TFMemory& memory();
  TFEeprom& eeprom();
  TFSystem& system();
  TFManageWristapp& manage_wristapp();
  TFEndLoading& end_loading();
  TFCurrentWristapp& current_wristapp();
  TFReport& report();
  TFTrace& trace();
  RecordMenu& record() { return *record_; }
  TFScript& script() { return *script_; }

 private:
  // A window as it is made: the widget, and what reads and writes its
  // section of Orvn.cfg (nullptr when it keeps no settings).
  struct Made {
    std::unique_ptr<QWidget> widget;
    SettingsSection* settings = nullptr;
  };
  // Makes one window of the list, parented by the main window.
  Made Make(WindowId id);
  // The windows' links to one another and to the emulator's parts.
  void Wire();
  template <class Window>
  Window& Get(WindowId id) const;

  QtFileChooser file_chooser_;
  Emulator emulator_;
  Messages& messages_;
  std::unique_ptr<TFMain> main_;
  // The other windows by id (the main window's place stays empty); they go
  // before the main window that parents them, last made first.
  std::array<std::unique_ptr<QWidget>, kWindowIdCount> windows_;
  std::unique_ptr<RealWatchMenu> real_watch_;
  // Goes first: its recordings write through the machine and the menu's items.
  std::unique_ptr<RecordMenu> record_;
  // Goes first: a script's callbacks are gone before the windows they use.
  std::unique_ptr<TFScript> script_;
};

}  // namespace orvane
