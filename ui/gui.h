// The whole desktop program: the machine and every window, created in the
// program's order (the main window first) and wired to the main window's
// fan-outs. The GUI's main and the tests build this one object.
#pragma once

#include <memory>

#include "cpu/labels.h"
#include "machine/machine.h"
#include "platform/host_files.h"

namespace orvane {

class Messages;
class TFAbout;
class TFDisassembler;
class TFDisplay;
class TFEeprom;
class TFMain;
class TFMemory;
class TFOptions;
class TFProgress;
class TFSystem;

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
  TFAbout& about() { return *about_; }
  TFProgress& progress() { return *progress_; }
  TFOptions& options() { return *options_; }
  TFDisassembler& disassembler() { return *disassembler_; }
  TFMemory& memory() { return *memory_; }
  TFEeprom& eeprom() { return *eeprom_; }
  TFSystem& system() { return *system_; }

 private:
  Machine machine_;
  Labels labels_;
  // Destroyed in reverse: the other windows go before the main window that
  // parents them.
  std::unique_ptr<TFMain> main_;
  std::unique_ptr<TFDisplay> display_;
  std::unique_ptr<TFAbout> about_;
  std::unique_ptr<TFProgress> progress_;
  std::unique_ptr<TFOptions> options_;
  std::unique_ptr<TFDisassembler> disassembler_;
  std::unique_ptr<TFMemory> memory_;
  std::unique_ptr<TFEeprom> eeprom_;
  std::unique_ptr<TFSystem> system_;
};

}  // namespace orvane
