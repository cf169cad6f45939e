// Orvn.cfg: whatever the file holds, every section reads its keys (defaults
// for what is missing or malformed), writes them back, and the written file
// is complete and reads back to the same values; writing the same values
// again changes nothing more.
#include <memory>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/ini_file.h"
#include "ui/window_list.h"

namespace orvane::fuzz {
namespace {

std::vector<std::unique_ptr<KeptSection>> ReadAll(const IniFile& ini) {
  std::vector<std::unique_ptr<KeptSection>> sections;
  for (int index = 0; index < kSectionCount; ++index) {
    sections.push_back(std::make_unique<KeptSection>(SectionAt(index)));
    sections.back()->ReadSettings(ini);
  }
  return sections;
}

void WriteAll(const std::vector<std::unique_ptr<KeptSection>>& sections, IniFile& ini) {
  for (const auto& section : sections) section->WriteSettings(ini);
}

}  // namespace
}  // namespace orvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  using namespace orvane::fuzz;
  IniFile ini;
  ini.Parse(AsText(data, size));
  const auto read = ReadAll(ini);
  WriteAll(read, ini);
  const std::string written = ini.Text();

  // The file as the next start-up reads it.
  IniFile again;
  again.Parse(written);
  for (int index = 0; index < kSectionCount; ++index) {
    const SectionLayout& layout = SectionAt(index);
    for (const KeyDefault& key : layout.keys) {
      FUZZ_CHECK(again.Value(layout.name, key.key).has_value(),
                 std::string("the written file lacks ") + layout.name + "." + key.key);
    }
  }
  const auto reread = ReadAll(again);
  IniFile first_values, second_values;
  WriteAll(read, first_values);
  WriteAll(reread, second_values);
  FUZZ_CHECK(first_values.Text() == second_values.Text(),
             "the settings written did not read back the same");

  WriteAll(reread, again);
  FUZZ_CHECK(again.Text() == written, "writing the same settings again changed the file");
  return 0;
}
