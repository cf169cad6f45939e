// State files: any bytes either are refused with a message and the block left
// as it was, or become the machine's state byte for byte and then run (with
// the current-wristapp monitor's stops ticked, which read the mode tables the
// state holds), step, step back, give the wristapp report and an EEPROM dump,
// and save, without a stray access; a saved state loads back to the same
// bytes. Every command goes to two machines loaded alike, one run by the
// clock-by-clock loop and one by the fast path: they must end in the same
// state block with the same access flags.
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

// One machine with its run control and monitor.
struct Rig {
  explicit Rig(bool clock_by_clock) {
    machine.SetEepromSharingChecks(true);
    machine.ValidateInstructionTable();
    machine.bus().WritableRom() = DemoRom();
    run.SetRealTime(false);
    run.SetClockByClock(clock_by_clock);
  }
  RecordingMessages messages;
  Machine machine{messages, HostFiles{ScratchDir(), "", false}};
  HeadlessRunHost host;
  RunControl run{machine, host, messages};
  CurrentWristappMonitor monitor{machine, run};
};

struct Fixture {
  Rig reference{true};
  Rig fast{false};
  const std::string path = ScratchDir() + "input.sta";
  const std::string saved = ScratchDir() + "saved.sta";
};

bool SameBytes(const StateBlock& a, const StateBlock& b) {
  return std::memcmp(StateBytes(a), StateBytes(b), kStateBlockSize) == 0;
}

// The same command to both, then the two compared.
template <typename Command>
void Both(Fixture& f, const char* what, Command command) {
  command(f.reference);
  command(f.fast);
  FUZZ_CHECK(SameBytes(f.reference.machine.state(), f.fast.machine.state()),
             std::string("the fast path ended in another state after ") + what);
  FUZZ_CHECK(AccessFlags(f.reference.machine.bus()) == AccessFlags(f.fast.machine.bus()),
             std::string("the fast path marked other access flags after ") + what);
  FUZZ_CHECK(f.reference.messages.errors == f.fast.messages.errors,
             std::string("the fast path said something else after ") + what);
}

}  // namespace
}  // namespace orvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  using namespace orvane::fuzz;
  static Fixture f;
  for (Rig* rig : {&f.reference, &f.fast}) {
    rig->machine.ResetMachine();
    rig->machine.bus().ClearAccessFlags();
    rig->messages = RecordingMessages{};
    rig->run.SetLogActive(false);
  }
  Machine& machine = f.reference.machine;
  WriteFile(f.path, AsText(data, size));

  const StateBlock before = machine.state();
  if (!machine.LoadState(f.path)) {
    FUZZ_CHECK(SameBytes(before, machine.state()), "a refused state file changed the block");
    FUZZ_CHECK(f.reference.messages.errors.size() == 1, "a refused state file said nothing");
    return 0;
  }
  FUZZ_CHECK(size >= static_cast<size_t>(kStateBlockSize), "a short state file was loaded");
  FUZZ_CHECK(std::memcmp(StateBytes(machine.state()), data, kStateBlockSize) == 0,
             "the block differs from the file's first 35,872 bytes");
  FUZZ_CHECK(f.fast.machine.LoadState(f.path), "the same file loaded once only");

  // The monitor's stops, on the mode and event the state itself holds.
  const StateBlock loaded = machine.state();
  Both(f, "Run", [&loaded](Rig& r) {
    r.monitor.SetStateNumber(loaded.ram[0x100] & 0x0F);
    r.monitor.SetEventCode(loaded.ram[0x102]);
    r.monitor.SetStateStop(true);
    r.monitor.SetEventStop(true);
    r.monitor.SetBackgroundStop(true);
    r.run.SetTickLimit(kRunTicks);
    r.run.Run();
    r.monitor.UntickAll();
  });
  Both(f, "the steps", [](Rig& r) {
    r.run.SetTickLimit(kStepTicks);
    r.run.SetLogActive(true);
    r.run.SingleStep();
    r.run.StepOver();
    r.run.ClockStep();
  });
  Both(f, "Step Backwards", [](Rig& r) {
    r.run.StepBackwards();
    r.run.StepBackwards();
  });

  const StateBlock stepped = machine.state();
  WristappReportLines(machine);
  const int first = (loaded.ram[0x7F0] | loaded.ram[0x7F1] << 8) & 0x7FFF;
  EepromDumpLines(machine, first, std::min(first + 0xFF, 0x7FFF));
  FUZZ_CHECK(SameBytes(stepped, machine.state()), "a report changed the machine");

  FUZZ_CHECK(machine.SaveState(f.saved), "the state could not be saved");
  machine.ResetMachine();
  FUZZ_CHECK(machine.LoadState(f.saved), "a saved state was refused");
  FUZZ_CHECK(SameBytes(stepped, machine.state()), "a saved state loaded back differently");
  return 0;
}
