// Line tables: the lines they read and refuse, which table of a lookup
// answers, and the source file's lines around a line.
#include "machine/debug/line_table.h"

#include <gtest/gtest.h>

#include "machine/debug/source_text.h"
#include "platform/file_system.h"

namespace orvane {
namespace {

// Folds "no line" into the text "-", so that one string comparison covers both accepted and
// refused input.
std::string TextAt(const LineTable& table, int address) {
  const std::optional<SourceLine> line = table.At(address);
  return line ? SourceLineText(*line) : "-";
}

TEST(LineTableTest, ReadsAddrFileLineAndNamesNothingForAnyOtherLine) {
  struct Case {
    const char* line;
    int address;
    const char* text;  // "-" for no line
  } cases[] = {
      {"0100=/home/me/demo.s:61", 0x0100, "demo.s:61"},
      {"f43b=/w/counter.s:20\r", 0xF43B, "counter.s:20"},  // any case, a CR line end
      {"7=/w/a.s:1", 0x0007, "a.s:1"},                     // fewer digits
      {"0200=/w/odd:name.s:12", 0x0200, "odd:name.s:12"},  // the number follows the last colon
      {"0300=/w/a.s:0", 0x0300, "-"},                      // lines count from 1
      {"0301=/w/a.s:x1", 0x0301, "-"},
      {"0302=/w/a.s:", 0x0302, "-"},
      {"0303=:4", 0x0303, "-"},  // no file
      {"0304 =/w/a.s:4", 0x0304, "-"},
      {"10305=/w/a.s:4", 0x0305, "-"},  // five digits
      {"0306/w/a.s:4", 0x0306, "-"},
      {"0307=/w/a.s:99999999999", 0x0307, "-"},
  };
  for (const Case& c : cases) {
    // A fresh table for each case keeps an entry read earlier from answering for a line that
    // should have been refused.
    LineTable table;
    table.Read(c.line);
    // Refused lines are looked up at the address a lax reader would have stored: 10305 cut to four
    // digits would appear at 0x0305. The number 99999999999 does not fit a 32-bit int.
    EXPECT_EQ(TextAt(table, c.address), c.text) << c.line;
  }
}

TEST(LineTableTest, ALaterLineReplacesTheEarlierAndRelativeFilesAreTheTablesFolder) {
  MemoryFileSystem files;
  files.Put("/build/app.lines",
            "F430=src/app.s:3\nF434=/abs/app.s:4\nF430=src/app.s:5\nno line here\n");
  LineTable table;
  ASSERT_TRUE(table.Load(files, "/build/app.lines"));
  EXPECT_EQ(table.path(), "/build/app.lines");
  ASSERT_TRUE(table.At(0xF430));
  EXPECT_EQ(table.At(0xF430)->path, "/build/src/app.s");
  EXPECT_EQ(table.At(0xF430)->line, 5);
  EXPECT_EQ(table.At(0xF434)->path, "/abs/app.s");
  // Lookups are exact: 0xF432 lies between two entries and does not fall back to the one at
  // 0xF430.
  EXPECT_FALSE(table.At(0xF432));

  LineTable missing;
  EXPECT_FALSE(missing.Load(files, "/build/none.lines"));
  EXPECT_TRUE(missing.empty());
}

TEST(LineTableTest, ALookupAsksTheModesTableThenTheTasksThenTheOthersInOrder) {
  LineTable mode, task, first, second;
  // The addresses overlap on purpose: each of F430, F5E0 and 0100 is in two tables that are
  // neighbours in the order, so a swapped pair gives a wrong file name.
  mode.Read("F430=/m.s:1\n");
  task.Read("F430=/t.s:1\nF5E0=/t.s:2\n");
  first.Read("F5E0=/a.s:1\n0100=/a.s:2\n");
  second.Read("0100=/b.s:1\n0200=/b.s:2\n");
  const LineTable always[] = {first, second};
  LineLookup lookup{&mode, &task, always};
  EXPECT_EQ(lookup.Text(0xF430), "m.s:1");
  EXPECT_EQ(lookup.Text(0xF5E0), "t.s:2");
  EXPECT_EQ(lookup.Text(0x0100), "a.s:2");
  EXPECT_EQ(lookup.Text(0x0200), "b.s:2");
  EXPECT_EQ(lookup.Text(0x0300), "");
  // A null table is skipped, and the task's entry for the same address shows through.
  lookup.mode = nullptr;
  EXPECT_EQ(lookup.Text(0xF430), "t.s:1");
  EXPECT_EQ(LineLookup{}.Text(0x0100), "");
}

TEST(SourceFilesTest, TheLinesAroundALineFewerAtTheEndsAndAFileReadAgainWhenItChanges) {
  MemoryFileSystem files;
  files.Put("/src/a.s", "one\r\n\ttwo\nthree\nfour\n");
  SourceFiles sources(files);
  // Renders the lines as number[text] in one string, so a comparison checks numbering, content and
  // count together.
  auto numbers = [&](int line, int before, int after) {
    std::string text;
    for (const SourceTextLine& l : sources.Around({"/src/a.s", line}, before, after)) {
      text += std::to_string(l.number) + "[" + l.text + "]";
    }
    return text;
  };
  EXPECT_EQ(numbers(2, 1, 1), "1[one]2[        two]3[three]");  // a tab to column 8, no CR
  EXPECT_EQ(numbers(1, 3, 1), "1[one]2[        two]");
  EXPECT_EQ(numbers(4, 1, 3), "3[three]4[four]");  // the last line feed starts no line
  EXPECT_EQ(numbers(5, 1, 1), "");                 // past the end
  EXPECT_EQ(numbers(1, 0, 0), "1[one]");
  EXPECT_TRUE(sources.Around({"/src/none.s", 1}, 1, 1).empty());

  // Nothing tells the SourceFiles object about the change; the next lookup has to notice it.
  files.Put("/src/a.s", "ONE\n");
  EXPECT_EQ(numbers(1, 1, 1), "1[ONE]");
  // This file was asked for above while it did not exist, so a failed read must not be remembered.
  files.Put("/src/none.s", "now here\n");
  EXPECT_EQ(sources.Around({"/src/none.s", 1}, 0, 0).size(), 1u);
}

}  // namespace
}  // namespace orvane
