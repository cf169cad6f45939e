// The viewers' dump lines with their inline colour codes, and how a line is
// split into painted runs.
#include "devices/fonts/dump_lines.h"

#include <gtest/gtest.h>

#include "devices/fonts/coloured_runs.h"
#include "devices/fonts/dump_colours.h"
#include "devices/fonts/glyphs.h"
#include "devices/fonts/peek.h"
#include "tests/support/test_machine.h"

namespace orvane {

// Found by GoogleTest beside the type, for readable failures.
void PrintTo(const ColouredRun& r, std::ostream* os) {
  *os << "{\"" << r.text << "\", col " << r.column << ", code " << r.code
      << (r.twice ? ", twice}" : ", once}");
}

namespace testing {
namespace {

// A count of zero or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The runs carry their colour as a field, so joining their texts gives the line as a reader sees
// it, without the code bytes.
std::string VisibleText(const std::vector<ColouredRun>& runs) {
  std::string text;
  for (const auto& r : runs) text += r.text;
  return text;
}

// The memory viewer's fetch: the side-effect-free byte with its access flags,
// and no byte at all for LCD RAM columns past 0x42.
class DumpLinesTest : public ::testing::Test {
 protected:
  // Building the machine may already have touched memory. With the flags cleared here, a test sees
  // only the accesses it makes itself.
  DumpLinesTest() { tm_.machine().bus().ClearAccessFlags(); }
  DumpFetch MemoryFetch() {
    return [this](int address) {
      Machine& m = tm_.machine();
      // The low address byte is the LCD column: 0xF842 still has a byte, 0xF843 gives -1. The
      // flags are passed on in either case.
      bool unreadable = address >= 0xF800 && address < 0xFF00 && (address & 0xFF) > 0x42;
      return DumpByte{unreadable ? -1 : PeekByte(m, address), m.bus().access_flags()[address]};
    };
  }
  TestMachine tm_;
};

TEST_F(DumpLinesTest, UntouchedRangeIsGreyAndThin) {
  auto lines = DumpLines(kSmallDotMatrixSet, MemoryFetch(), 0xF000);
  for (int l = 0; l < kDumpLines; ++l) {
    auto runs = SplitColouredRuns(lines[l]);
    ASSERT_EQ(runs.size(), 2u) << l;
    char address[8];
    std::snprintf(address, sizeof address, "F%03X ", l * 16);
    EXPECT_EQ(runs[0], (ColouredRun{address, 0, kBlackCode, true}));
    EXPECT_EQ(runs[1],
              (ColouredRun{Repeat("00 ", 16) + " " + Repeat("0", 16), 5, kGreyCode, false}));
  }
}

// A byte is coloured twice, in the hex part and in the character part. Byte n has its hex digits
// at column 5 + 3n and its character at 54 + n, so byte 5 shows at 20 and 59. The neighbouring
// untouched bytes merge into single grey runs, which also take in the space between the two parts.
TEST_F(DumpLinesTest, EachByteTakesTheColourOfHowTheCpuTouchedIt) {
  Bus& bus = tm_.machine().bus();
  bus.WriteByte(0xF005, 0x42, kAccessWrite);
  bus.ReadByte(0xF006, kAccessRead);
  bus.ReadByte(0xF007, kAccessFetch);

  auto runs = SplitColouredRuns(DumpLines(kSmallDotMatrixSet, MemoryFetch(), 0xF000)[0]);
  const std::vector<ColouredRun> expected = {
      {"F000 ", 0, 8, true},
      {Repeat("00 ", 5), 5, 15, false},
      {"42 ", 20, 12, true},  // written: maroon, bold
      {"00 ", 23, 10, true},  // read: green
      {"00 ", 26, 9, true},   // fetched: navy
      {Repeat("00 ", 8) + " " + Repeat("0", 5), 29, 15, false},
      {"|", 59, 12, true},
      {"0", 60, 10, true},
      {"0", 61, 9, true},
      {Repeat("0", 8), 62, 15, false},
  };
  EXPECT_EQ(runs, expected);
  // 5 for the address, 48 for the hex bytes, 1 space and 16 characters.
  EXPECT_EQ(VisibleText(runs).size(), 70u);
}

TEST_F(DumpLinesTest, BytesThatAreNotThereShowAsDashes) {
  auto lines = DumpLines(kSegmentSet, MemoryFetch(), 0xF800);
  EXPECT_EQ(VisibleText(SplitColouredRuns(lines[4])),
            "F840 00 00 00 " + Repeat("-- ", 13) + " 000" + Repeat("-", 13));
  EXPECT_EQ(VisibleText(SplitColouredRuns(lines[15])),
            "F8F0 " + Repeat("-- ", 16) + " " + Repeat("-", 16));
}

TEST(ColouredRunsTest, SplitRule) {
  struct Case {
    const char* what;
    std::string line;
    std::vector<ColouredRun> expected;
  };
  // The literals are split after each code because a hex escape takes in every hex digit that
  // follows: "\x0FAB" would be one escape, not a code and two letters. Columns count characters,
  // not bytes, so the run after the three-byte euro sign starts at column 1.
  const Case cases[] = {
      {"empty", "", {}},
      {"plain text is black and bold", "AB", {{"AB", 0, 8, true}}},
      {"grey alone is thin",
       "\x0F"
       "AB",
       {{"AB", 0, 15, false}}},
      {"the current code is skipped",
       "\x08"
       "A\x08"
       "B",
       {{"AB", 0, 8, true}}},
      {"a repeated code joins the runs",
       "A\x0C"
       "B\x0C"
       "C\x0F"
       "D",
       {{"A", 0, 8, true}, {"BC", 1, 12, true}, {"D", 3, 15, false}}},
      {"codes back to back leave no empty run",
       "\x09\x0A"
       "X",
       {{"X", 0, 10, true}}},
      {"other control bytes are dropped",
       "A\x01\x1F"
       "B\x0C\x07"
       "C",
       {{"AB", 0, 8, true}, {"C", 2, 12, true}}},
      {"an accented glyph takes one cell",
       "\x0F"
       "\xE2\x82\xAC"
       "\x0C"
       "X",
       {{"\xE2\x82\xAC", 0, 15, false}, {"X", 1, 12, true}}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitColouredRuns(c.line), c.expected) << c.what;
}

TEST(DumpColoursTest, AccessFlagsToColours) {
  // The index is the flag combination: 1 is read, 2 fetch, 4 write, as the colours in the dump
  // test above show. A byte both read and written is 5 and gets code 14; all three together give
  // 8.
  const uint8_t codes[8] = {15, 10, 9, 11, 12, 14, 13, 8};
  for (int flags = 0; flags < 8; ++flags) EXPECT_EQ(ColourCodeOfAccess(flags), codes[flags]);
  EXPECT_EQ(DumpColourOf(12), (DumpColour{128, 0, 0}));
  EXPECT_EQ(DumpColourOf(11), (DumpColour{0, 128, 128}));
  EXPECT_EQ(DumpColourOf(15), (DumpColour{128, 128, 128}));
  // 3 is not one of the codes that lines use, and it comes out as black.
  EXPECT_EQ(DumpColourOf(3), (DumpColour{0, 0, 0}));
}

}  // namespace
}  // namespace testing
}  // namespace orvane
