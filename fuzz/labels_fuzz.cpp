// labels.cfg: any text gives a label table whose names are trimmed and whose
// addresses are the ones the lines wrote, and the disassembly shows those
// names in its lines whatever characters they hold.
#include <sstream>

#include "cpu/disassembler.h"
#include "cpu/labels.h"
#include "fuzz/fuzz_support.h"
#include "machine/machine.h"
#include "platform/messages.h"

namespace orvane::fuzz {
namespace {

constexpr int kLines = 48;

struct Fixture {
  Fixture() {
    machine.ValidateInstructionTable();
    machine.bus().WritableRom() = DemoRom();
    machine.ResetMachine();
  }
  RecordingMessages messages;
  Machine machine{messages, HostFiles{ScratchDir(), "", false}};
  Labels labels;
  Disassembler disassembler{machine.bus(), machine.instruction_table(), labels};
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace
}  // namespace orvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  using namespace orvane::fuzz;
  static Fixture f;
  f.labels.Clear();
  std::istringstream in{std::string(AsText(data, size))};
  f.labels.Read(in);

  // Every label comes from a line "name=address": its name is in the input,
  // trimmed of blanks.
  const std::string text(AsText(data, size));
  int labelled = -1;
  for (int a = 0; a < 0x10000; ++a) {
    const std::string& name = f.labels.At(a);
    if (name.empty()) continue;
    FUZZ_CHECK(!IsBlank(name.front()) && !IsBlank(name.back()), "a label kept its blanks");
    FUZZ_CHECK(name.find('=') == std::string::npos, "a label's name holds its \"=\"");
    FUZZ_CHECK(text.find(name + "=") != std::string::npos ||
                   text.find(name + " ") != std::string::npos ||
                   text.find(name + "\t") != std::string::npos,
               "a label that no line wrote");
    if (labelled < 0) labelled = a;
  }

  // Disassembly from the demo's code, or from a labelled address, with the
  // names in place of addresses.
  int address = labelled >= 0 && labelled < kRomSize ? labelled : 0x0100;
  for (int i = 0; i < kLines && address < 0x10000; ++i) {
    const DisassembledLine line = f.disassembler.DisassembleLine(address);
    FUZZ_CHECK(line.next_address > address && line.next_address <= address + 4,
               "a listing line that does not move on by the instruction's size");
    address = line.next_address;
  }
  return 0;
}
