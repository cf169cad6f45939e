// The report's disassembly listing: the dialog's numbers, the labels before
// their instructions, and where a range ends, near FFFF too.
#include "wristapp/disassembly_listing.h"

#include <gtest/gtest.h>

#include "cpu/disassembler.h"
#include "cpu/labels.h"
#include "tests/support/test_machine.h"

namespace orvane::testing {
namespace {

constexpr const char* kProgram = R"(
        .org 0x100
start:  NOP
        LD A, 0x12
loop:   JRS loop
        LD BA, 0x1234
)";

class DisassemblyListingTest : public ::testing::Test {
 protected:
  DisassemblyListingTest() {
    labels_.Set(t_.Symbol("start"), "start");
    labels_.Set(t_.Symbol("loop"), "loop");
  }
  std::vector<std::string> List(int start, int end) {
    return DisassemblyListing(disassembler_, labels_, {start, true, end, 0});
  }
  std::vector<std::string> ListLines(int start, int64_t lines) {
    return DisassemblyListing(disassembler_, labels_, {start, false, 0, lines});
  }
  // The addresses the listing's instruction lines start with.
  static std::vector<int> Addresses(const std::vector<std::string>& lines) {
    std::vector<int> addresses;
    for (const std::string& line : lines) {
      if (line.back() != ':') addresses.push_back(std::stoi(line.substr(0, 4), nullptr, 16));
    }
    return addresses;
  }

  TestMachine t_{kProgram};
  Labels labels_;
  Disassembler disassembler_{t_.machine().bus(), t_.machine().instruction_table(), labels_};
};

TEST_F(DisassemblyListingTest, DialogNumbersAreHexadecimalAndAnythingElseIsZero) {
  struct Case {
    const char* text;
    int64_t value;
  };
  for (const Case& c :
       {Case{"0", 0}, Case{"1a2B", 0x1A2B}, Case{" 10 ", 0x10}, Case{"", 0}, Case{"$10", 0},
        Case{"12G", 0}, Case{"-1", 0}, Case{"FFFFFFFF", 0xFFFFFFFF}, Case{"100000000", 0}}) {
    EXPECT_EQ(DialogHexNumber(c.text), c.value) << c.text;
  }
  const DisassemblyRange range = DialogRange("10100", "x", "20", false);
  EXPECT_EQ(range.start, 0x0100) << "addresses keep 16 bits";
  EXPECT_EQ(range.end, 0);
  EXPECT_EQ(range.lines, 0x20);
  EXPECT_FALSE(range.by_end_address);
}

TEST_F(DisassemblyListingTest, LabelsStandBeforeTheirInstructionsAndTheEndIsIncluded) {
  const std::vector<std::string> expected = {
      "start:", " 100 FF          NOP  ",     " 101 B0 12       LD   A, 12",
      "loop:",  " 103 F1 FF       JRS  loop",
  };
  EXPECT_EQ(List(0x100, 0x103), expected);
  EXPECT_EQ(ListLines(0x100, 3), expected);
  // An end inside an instruction still lists it: the next one is past it.
  EXPECT_EQ(List(0x100, 0x102), std::vector<std::string>(expected.begin(), expected.begin() + 3));
  EXPECT_EQ(List(0x105, 0x106), std::vector<std::string>({" 105 C4 34 12    LDw  BA, 1234"}));
}

TEST_F(DisassemblyListingTest, EmptyRangesListNothing) {
  EXPECT_TRUE(List(0x103, 0x100).empty());
  EXPECT_TRUE(ListLines(0x100, 0).empty());
  EXPECT_TRUE(ListLines(0xFFF0, 0x10).empty()) << "start + lines past FFFF";
  EXPECT_TRUE(ListLines(0x100, 0xFFFFFFFF).empty());
}

// Near the top of the address space the listing ends where the next address
// would pass FFFF, instead of wrapping round to the vectors at 0000. (The
// SFRs from FF80 up read 0, one-byte instructions, so a listing by lines
// that fits below FFFF always ends with its count.)
TEST_F(DisassemblyListingTest, RangesNearFfffEndWithoutWrapping) {
  std::vector<int> up_to_ffff;
  for (int a = 0xFFF0; a <= 0xFFFF; ++a) up_to_ffff.push_back(a);
  EXPECT_EQ(Addresses(List(0xFFF0, 0xFFFF)), up_to_ffff);
  EXPECT_EQ(Addresses(List(0xFFFF, 0xFFFF)), std::vector<int>{0xFFFF});
  EXPECT_EQ(Addresses(ListLines(0xFFF0, 0xF)),
            std::vector<int>(up_to_ffff.begin(), up_to_ffff.end() - 1));
  EXPECT_EQ(List(0xFFFF, 0xFFFF).front(), "FFFF 00          ADD  A, A");
}

}  // namespace
}  // namespace orvane::testing
