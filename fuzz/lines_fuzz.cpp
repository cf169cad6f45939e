// Line tables and the source files they name: any text gives a table whose
// every line names a file the text wrote and a line number from 1, and read
// as a source file, lines around any line that are the file's own lines, in
// order, the asked-for one among them when the file has it.
#include <string>

#include "fuzz/fuzz_support.h"
#include "machine/debug/line_table.h"
#include "machine/debug/source_text.h"
#include "platform/file_system.h"

namespace orvane::fuzz {
namespace {

constexpr const char* kFolder = "tables/";
constexpr int kPicks = 8;
constexpr int kAround = 3;

}  // namespace
}  // namespace orvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  using namespace orvane::fuzz;
  const std::string text(AsText(data, size));

  LineTable table;
  table.Read(text, kFolder);
  for (int a = 0; a < 0x10000; ++a) {
    const std::optional<SourceLine> line = table.At(a);
    if (!line) continue;
    FUZZ_CHECK(line->line >= 1, "a line number below 1");
    std::string file(line->path);
    if (file.empty() || file[0] != '/') {
      FUZZ_CHECK(file.rfind(kFolder, 0) == 0, "a relative file not taken from the table's folder");
      file.erase(0, std::string(kFolder).size());
    }
    FUZZ_CHECK(!file.empty(), "a line without a file");
    FUZZ_CHECK(text.find("=" + file + ":") != std::string::npos, "a file that no line wrote");
  }

  MemoryFileSystem files;
  files.Put("/source.s", text);
  SourceFiles sources(files);
  int count = 0;
  for (char c : text) count += c == '\n';
  if (!text.empty() && text.back() != '\n') ++count;
  ByteSource picks(text);
  for (int i = 0; i < kPicks; ++i) {
    const int wanted = picks.Next16() % (count + 2);
    const std::vector<SourceTextLine> around =
        sources.Around({"/source.s", wanted}, kAround, kAround);
    FUZZ_CHECK(around.empty() == (wanted < 1 || wanted > count),
               "lines around a line the file has not, or none around one it has");
    for (size_t k = 0; k < around.size(); ++k) {
      FUZZ_CHECK(around[k].number >= 1 && around[k].number <= count, "a line past the file");
      FUZZ_CHECK(k == 0 || around[k].number == around[k - 1].number + 1, "lines out of order");
      FUZZ_CHECK(around[k].text.find('\n') == std::string::npos &&
                     around[k].text.find('\t') == std::string::npos,
                 "a line feed or a tab left in a line");
    }
    if (!around.empty()) {
      FUZZ_CHECK(around.front().number <= wanted && around.back().number >= wanted,
                 "the asked-for line is not among the lines around it");
    }
  }
  return 0;
}
