// System_Read.cfg: whatever the file holds, at most 1,024 rows whose cells
// are a title's or a variable's, and the System window's values read from a
// machine with memory of any content, pointers anywhere included: reading
// changes nothing in the machine, not even an access flag, and a refresh
// gives what a fresh reading gives, before and after the memory changes.
#include <cstring>
#include <functional>

#include "fuzz/fuzz_support.h"
#include "machine/inspect/system_variables.h"
#include "machine/machine.h"
#include "platform/file_system.h"
#include "platform/messages.h"

namespace orvane::fuzz {
namespace {

struct Fixture {
  Fixture() {
    machine.ValidateInstructionTable();
    machine.bus().WritableRom() = DemoRom();
  }
  RecordingMessages messages;
  Machine machine{messages, HostFiles{ScratchDir(), "", false}};
  const std::string path = ScratchDir() + "System_Read.cfg";
};

// RAM, LCD RAM, the SFRs and the EEPROM filled from the seed.
void FillMemory(StateBlock& s, uint64_t seed) {
  uint64_t x = seed | 1;
  auto next = [&x] {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return static_cast<uint8_t>(x >> 32);
  };
  for (auto& b : s.ram) b = next();
  for (auto& b : s.lcd) b = next();
  for (auto& b : s.sfr) b = next();
  for (auto& b : s.eeprom) b = next();
}

bool IsHex(const std::string& text, size_t digits) {
  if (text.size() != digits) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// ByteToBitString's or WordToBitString's: 8 or 16 binary digits, the
// nibbles set apart by blanks.
bool IsBits(const std::string& text) {
  size_t digits = 0;
  for (char c : text) {
    if (c == '0' || c == '1') {
      ++digits;
    } else if (c != ' ') {
      return false;
    }
  }
  return digits == 8 || digits == 16;
}

void CheckRow(const SystemRow& row, const std::string& value) {
  if (row.is_title()) {
    FUZZ_CHECK(row.address_cell.empty() && row.type_cell.empty(),
               "a title with an address or type");
    FUZZ_CHECK(!row.description_cell.empty() && row.description_cell[0] == '#',
               "a title without its #");
    FUZZ_CHECK(value.empty(), "a title with a value");
    return;
  }
  FUZZ_CHECK(IsHex(row.address_cell, 4), "an address cell that is not four hex digits");
  FUZZ_CHECK(row.type_cell == "H" || row.type_cell == "D" || row.type_cell == "B",
             "a type cell other than H, D or B");
  if (value.empty() || value == "--") return;
  bool decimal = !value.empty() && value.size() <= 5;
  for (char c : value) decimal = decimal && c >= '0' && c <= '9';
  FUZZ_CHECK(value == "0" || value == "1" || IsHex(value, 2) || IsHex(value, 4) || decimal ||
                 IsBits(value),
             "a value \"" + value + "\" of no known form");
}

void CheckValues(Machine& machine, SystemVariables& vars) {
  const StateBlock before = machine.state();
  const auto flags = AccessFlags(machine.bus());
  vars.Refresh(machine);
  FUZZ_CHECK(std::memcmp(&before, &machine.state(), sizeof before) == 0,
             "reading the values changed the machine");
  FUZZ_CHECK(flags == AccessFlags(machine.bus()), "reading the values marked access flags");
  for (size_t i = 0; i < vars.rows().size(); ++i) {
    const std::string fresh = SystemValueText(machine, vars.rows()[i]);
    FUZZ_CHECK(vars.values()[i] == fresh, "a refreshed value differs from a fresh reading");
    CheckRow(vars.rows()[i], fresh);
  }
}

}  // namespace
}  // namespace orvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  using namespace orvane::fuzz;
  static Fixture f;
  const std::string text(AsText(data, size));
  f.machine.ResetMachine();
  const uint64_t seed = std::hash<std::string>{}(text);
  FillMemory(f.machine.state(), seed);
  f.machine.NoteEepromWritten();
  WriteFile(f.path, text);

  SystemVariables vars;
  FUZZ_CHECK(vars.Load(HostDisk(), f.path), "System_Read.cfg could not be read");
  FUZZ_CHECK(vars.rows().size() <= static_cast<size_t>(kMaxSystemRows), "more than 1,024 rows");
  FUZZ_CHECK(vars.rows().size() == ParseSystemConfig(text).size(),
             "the file and its text give different rows");
  CheckValues(f.machine, vars);
  // The memory changes under the window; the next refresh follows.
  FillMemory(f.machine.state(), seed * 31 + 7);
  CheckValues(f.machine, vars);

  size_t lines = 0;
  for (char c : vars.SaveText()) lines += c == '\n';
  FUZZ_CHECK(lines == vars.rows().size(), "the saved grid has another number of lines than rows");
  return 0;
}
