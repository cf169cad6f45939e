// The assembler on any source text: errors with their lines, or images that
// fit the address space, a line table inside the main image, and labels that
// labels.cfg reads back at their addresses.
#include <map>
#include <sstream>

#include "cpu/labels.h"
#include "fuzz/fuzz_support.h"
#include "tools/s88asm/assembler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  using namespace orvane::fuzz;
  const s88asm::AssemblyResult result = s88asm::Assemble(std::string(AsText(data, size)), "fuzz.s");
  FUZZ_CHECK(result.ok == result.errors.empty(), "success and errors disagree");
  for (const s88asm::Diagnostic& d : result.errors) {
    FUZZ_CHECK(!d.message.empty(), "an error without a message");
  }
  if (!result.ok) return 0;
  FUZZ_CHECK(result.origin + result.image.size() <= 0x10000u, "an image past the address space");
  for (const s88asm::SectionImage& section : result.sections) {
    FUZZ_CHECK(section.origin + section.bytes.size() <= 0x10000u,
               "a section past the address space");
  }
  for (const s88asm::LineEntry& line : result.lines) {
    FUZZ_CHECK(line.address >= result.origin &&
                   line.address < result.origin + static_cast<int>(result.image.size()),
               "a line table entry outside the main image");
  }

  // The labels as the debugger reads them: a later line for the same
  // address wins.
  std::map<int, std::string> expected;
  for (const s88asm::Symbol& s : result.symbols) {
    if (s.is_label && s.section == s88asm::kMainSection && s.value >= 0 && s.value <= 0xFFFF)
      expected[s.value] = s.name;
  }
  if (expected.empty()) return 0;
  static Labels labels;
  labels.Clear();
  std::istringstream in(s88asm::LabelsCfgText(result));
  labels.Read(in);
  for (const auto& [address, name] : expected) {
    FUZZ_CHECK(labels.At(address) == name, "label " + name + " does not read back");
  }
  return 0;
}
