// State files: any bytes either are refused with a message and the block left
// as it was, or become the machine's state byte for byte and then run (with
// the current-wristapp monitor's stops ticked, which read the mode tables the
// state holds), step, step back, give the wristapp report and an EEPROM dump,
// and save, without a stray access; a saved state loads back to the same
// bytes.
#include <algorithm>
#include <cstring>

#include "core/state_file.h"
#include "fuzz/fuzz_support.h"
#include "machine/machine.h"
#include "machine/run_control.h"
#include "machine/run_host.h"
#include "platform/messages.h"
#include "wristapp/wristapp_monitor.h"
#include "wristapp/wristapp_report.h"

namespace orvane::fuzz {
namespace {

// Enough for a few thousand instructions and a good number of interrupts.
constexpr int64_t kRunTicks = 4000;
constexpr int64_t kStepTicks = 2000;

struct Fixture {
  Fixture() {
    machine.SetEepromSharingChecks(true);
    machine.ValidateInstructionTable();
    machine.bus().rom() = DemoRom();
    run.SetRealTime(false);
  }

  HostFiles Files() {
    HostFiles files;
    files.program_dir = ScratchDir();
    return files;
  }

  RecordingMessages messages;
  Machine machine{messages, Files()};
  HeadlessRunHost host;
  RunControl run{machine, host, messages};
  CurrentWristappMonitor monitor{machine, run};
  const std::string path = ScratchDir() + "input.sta";
  const std::string saved = ScratchDir() + "saved.sta";
};

bool SameBytes(const StateBlock& a, const StateBlock& b) {
  return std::memcmp(StateBytes(a), StateBytes(b), kStateBlockSize) == 0;
}

}  // namespace
}  // namespace orvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  using namespace orvane::fuzz;
  static Fixture f;
  f.machine.ResetMachine();
  f.messages = RecordingMessages{};
  f.run.SetLogActive(false);
  WriteFile(f.path, AsText(data, size));

  const StateBlock before = f.machine.state();
  if (!f.machine.LoadState(f.path)) {
    FUZZ_CHECK(SameBytes(before, f.machine.state()), "a refused state file changed the block");
    FUZZ_CHECK(f.messages.errors.size() == 1, "a refused state file said nothing");
    return 0;
  }
  FUZZ_CHECK(size >= static_cast<size_t>(kStateBlockSize), "a short state file was loaded");
  FUZZ_CHECK(std::memcmp(StateBytes(f.machine.state()), data, kStateBlockSize) == 0,
             "the block differs from the file's first 35,872 bytes");

  // The monitor's stops, on the mode and event the state itself holds.
  const StateBlock& s = f.machine.state();
  f.monitor.SetStateNumber(s.ram[0x100] & 0x0F);
  f.monitor.SetEventCode(s.ram[0x102]);
  f.monitor.SetStateStop(true);
  f.monitor.SetEventStop(true);
  f.monitor.SetBackgroundStop(true);
  f.run.SetTickLimit(kRunTicks);
  f.run.Run();
  f.monitor.UntickAll();
  f.run.SetTickLimit(kStepTicks);
  f.run.SetLogActive(true);
  f.run.SingleStep();
  f.run.StepOver();
  f.run.ClockStep();
  f.run.StepBackwards();
  f.run.StepBackwards();

  const StateBlock stepped = f.machine.state();
  WristappReportLines(f.machine);
  const int first = (s.ram[0x7F0] | s.ram[0x7F1] << 8) & 0x7FFF;
  EepromDumpLines(f.machine, first, std::min(first + 0xFF, 0x7FFF));
  FUZZ_CHECK(SameBytes(stepped, f.machine.state()), "a report changed the machine");

  FUZZ_CHECK(f.machine.SaveState(f.saved), "the state could not be saved");
  const StateBlock ran = f.machine.state();
  f.machine.ResetMachine();
  FUZZ_CHECK(f.machine.LoadState(f.saved), "a saved state was refused");
  FUZZ_CHECK(SameBytes(ran, f.machine.state()), "a saved state loaded back differently");
  return 0;
}
