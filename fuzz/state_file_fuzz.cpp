// State files: any bytes either are refused with a message and the block left
// as it was, or become the machine's state byte for byte and then run, step,
// step back and save without a stray access; a saved state loads back to the
// same bytes.
#include <cstring>

#include "core/state_file.h"
#include "fuzz/fuzz_support.h"
#include "machine/machine.h"
#include "machine/run_control.h"
#include "machine/run_host.h"
#include "platform/messages.h"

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

  f.run.SetTickLimit(kRunTicks);
  f.run.Run();
  f.run.SetTickLimit(kStepTicks);
  f.run.SetLogActive(true);
  f.run.SingleStep();
  f.run.StepOver();
  f.run.ClockStep();
  f.run.StepBackwards();
  f.run.StepBackwards();

  FUZZ_CHECK(f.machine.SaveState(f.saved), "the state could not be saved");
  const StateBlock ran = f.machine.state();
  f.machine.ResetMachine();
  FUZZ_CHECK(f.machine.LoadState(f.saved), "a saved state was refused");
  FUZZ_CHECK(SameBytes(ran, f.machine.state()), "a saved state loaded back differently");
  return 0;
}
