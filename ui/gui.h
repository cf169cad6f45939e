// The whole desktop program: the machine and every window, created in the
// program's order (the main window first) and wired to the main window's
// fan-outs. The GUI's main and the tests build this one object.
#pragma once

#include <memory>

#include "machine/machine.h"
#include "cpu/labels.h"
#include "platform/host_files.h"

namespace orvane {

class Messages;
class TFAbout;
class TFBuzzer;
class TFClockTimer;
class TFDisassembler;
class TFDisplay;
class TFMain;
class TFOptions;
class TFPorts;
class TFProgress;
class TFStopWatch;
class TFSvd;
class TFUSB;

class Gui {
 public:
  Gui(HostFiles files, Messages& messages);
  ~Gui();
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;

  // Shows the main window, which runs the start-up sequence.
  void Show();

  Machine& machine() { return machine_; }
  Labels& labels() { return labels_; }
  TFMain& main() { return *main_; }
  TFDisplay& display() { return *display_; }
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

 private:
  Machine machine_;
  Labels labels_;
  // Destroyed in reverse: the other windows go before the main window that
  // parents them.
  std::unique_ptr<TFMain> main_;
  std::unique_ptr<TFDisplay> display_;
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
};

}  // namespace orvane
