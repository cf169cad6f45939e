// System_Read.cfg: its fixed-column lines, the values of its variables read
// from the machine, and the grid's saved text.
#include "machine/inspect/system_variables.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "machine/machine.h"
#include "platform/file_system.h"
#include "tests/support/test_machine.h"

namespace orvane {
namespace {

using testing::TestMachine;

// A title, then a byte, a word, a bit, a pointer and a pointer-plus-offset
// variable, one in the EEPROM, and lines that are skipped.
const char* const kConfig =
    "; comment\n"
    "\n"
    "T=Time keeping\n"
    "Tx not a title\n"
    "0001 I D B F010 00 H=Seconds\r\n"
    "0002 I D W F012 00 B=A word in base 2\n"
    "0003 I D N F014 00 3=Bit 3\n"
    "0004 I I B F016 00 D=Through the pointer at F016\n"
    "0005 I A B F016 03 H=Three bytes past it\n"
    "0006 E D W 7F00 00 H=EEPROM word\n"
    "0007 X D B F010 00 H=Unknown memory\n"
    "0008 I D B F010 00 H no marker at 21\n";

// RAM begins at F000 in the CPU's address space, so ram[0x10] is the F010 that the config lines
// name, while an EEPROM index is the address itself. Words lie low byte first: 34 12 at F012 reads
// as 1234. The pointer at F016 is F020, so a plain pointer access finds 200 there and an offset of
// 3 finds the AB at F023.
struct Rig {
  Rig() {
    state().ram[0x10] = 0x59;
    state().ram[0x12] = 0x34;
    state().ram[0x13] = 0x12;
    state().ram[0x14] = 0x08;
    state().ram[0x16] = 0x20;  // pointer F020
    state().ram[0x17] = 0xF0;
    state().ram[0x20] = 200;
    state().ram[0x23] = 0xAB;
    state().eeprom[0x7F00] = 0xCD;
    state().eeprom[0x7F01] = 0xAB;
  }
  StateBlock& state() { return t.state(); }
  // Parses the line as a whole config and formats its first row. A line that the parser skips
  // yields no row, and at(0) then throws instead of reading past the end.
  std::string Value(const char* line) {
    return SystemValueText(t.machine(), ParseSystemConfig(line).at(0));
  }
  TestMachine t;
};

// Of the twelve lines in kConfig, eight become rows: the title and identifiers 1 to 7. The
// comment, the empty line, the T line without an equals sign and the line without one at column 21
// leave nothing, so rows[n] is identifier n here.
TEST(SystemVariablesTest, RowsOfTheFixedColumns) {
  const auto rows = ParseSystemConfig(kConfig);
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_TRUE(rows[0].is_title());
  EXPECT_EQ(rows[0].description_cell, "#Time keeping");
  EXPECT_EQ(rows[0].address_cell, "");
  EXPECT_EQ(rows[0].type_cell, "");

  const SystemRow& seconds = rows[1];
  EXPECT_EQ(seconds.identifier, 1);
  EXPECT_EQ(seconds.memory, SystemMemory::kCpu);
  EXPECT_EQ(seconds.access, SystemAccess::kDirect);
  EXPECT_EQ(seconds.size, kSystemByte);
  EXPECT_EQ(seconds.address, 0xF010);
  EXPECT_EQ(seconds.format, kSystemHex);
  EXPECT_EQ(seconds.address_cell, "F010");
  EXPECT_EQ(seconds.description_cell, "Seconds");  // the CR of a CR LF line is not kept
  EXPECT_EQ(seconds.type_cell, "H");

  EXPECT_EQ(rows[2].size, kSystemWord);
  EXPECT_EQ(rows[3].size, kSystemBit);
  // For a bit variable, the digit is kept as a number: the bit to pick out.
  EXPECT_EQ(rows[3].format, 3);
  EXPECT_EQ(rows[4].access, SystemAccess::kPointer);
  EXPECT_EQ(rows[4].type_cell, "D");
  EXPECT_EQ(rows[5].access, SystemAccess::kPointerOffset);
  EXPECT_EQ(rows[5].offset, 3);
  EXPECT_EQ(rows[6].memory, SystemMemory::kEeprom);
  EXPECT_EQ(rows[7].memory, SystemMemory::kNone);
  EXPECT_EQ(rows[7].address_cell, "F010");  // shown, but never given a value
}

// One bad digit makes the whole field 0 rather than ending the number early: F0G0 gives 0000, not
// F0. The row itself is kept.
TEST(SystemVariablesTest, FieldsThatAreNotHexReadAsZero) {
  const auto rows = ParseSystemConfig("zzzz I D B F0G0 0x H=Odd fields\n");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].identifier, 0);
  EXPECT_EQ(rows[0].address, 0);
  EXPECT_EQ(rows[0].offset, 0);
  EXPECT_EQ(rows[0].address_cell, "0000");
}

TEST(SystemVariablesTest, OnlyCommentsAndEmptyLinesDefineNoRows) {
  EXPECT_TRUE(ParseSystemConfig("; one\n\n;two\r\n\r\n").empty());
}

TEST(SystemVariablesTest, TheRowAfterTheLastOneReadIsIgnored) {
  std::string text;
  // Writes one line more than the limit, rows 0 to 1024. Since 1024 are kept, the last description
  // is that of row 1023.
  for (int i = 0; i < kMaxSystemRows + 1; ++i) text += "T=Row " + std::to_string(i) + "\n";
  const auto rows = ParseSystemConfig(text);
  ASSERT_EQ(rows.size(), static_cast<size_t>(kMaxSystemRows));
  EXPECT_EQ(rows.back().description_cell, "#Row 1023");
}

TEST(SystemVariablesTest, ValuesByLocationSizeAndFormat) {
  Rig r;
  struct Case {
    const char* line;
    const char* value;
  };
  // In bit lines the letters H, B and D pick bits 1, 2 and 3: with 08 at F014, D gives 1 and B
  // gives 0. Values that cannot be read differ by cause: an EEPROM access past the end of the chip
  // shows --, CPU space past FFFF reads as 00, and an unknown letter for memory, access or size
  // leaves the text empty.
  const Case cases[] = {
      {"0001 I D B F010 00 H=byte in hex", "59"},
      {"0001 I D B F010 00 D=byte in decimal", "89"},
      {"0001 I D B F010 00 B=byte in base 2", "0101 1001"},
      {"0001 I D B F010 00 1=digit 1 is hex", "59"},
      {"0001 I D B F010 00 3=digit 3 is decimal", "89"},
      {"0001 I D B F010 00 7=another digit is base 2", "0101 1001"},
      {"0001 I D W F012 00 H=word in hex", "1234"},
      {"0001 I D W F012 00 D=word in decimal", "4660"},
      {"0001 I D W F012 00 B=word in base 2", "0001 00100011 0100"},
      {"0001 I D N F014 00 3=bit 3", "1"},
      {"0001 I D N F014 00 2=bit 2", "0"},
      {"0001 I D N F014 00 D=D is bit 3", "1"},
      {"0001 I D N F014 00 B=B is bit 2", "0"},
      {"0001 I D N F010 00 H=H is bit 1", "0"},
      {"0001 I I B F016 00 D=through the pointer", "200"},
      {"0001 I A B F016 03 H=pointer plus offset", "AB"},
      {"0001 E D W 7F00 00 H=EEPROM word", "ABCD"},
      {"0001 E I B 7F00 00 H=EEPROM pointer past the chip", "--"},
      {"0001 E D W 7FFF 00 H=EEPROM word across the end", "--"},
      {"0001 I A B FFFF FF H=CPU space past FFFF reads 0", "00"},
      {"0001 X D B F010 00 H=unknown memory", ""},
      {"0001 I Q B F010 00 H=unknown access", ""},
      {"0001 I D Q F010 00 H=unknown size", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(r.Value(c.line), c.value) << c.line;
  // The Type column.
  EXPECT_EQ(ParseSystemConfig("0001 I D B F010 00 3=x")[0].type_cell, "B");
  // A letter shows as itself in the Type column, but the digit 3 shows as B even though a byte
  // with that digit is printed in decimal.
  EXPECT_EQ(ParseSystemConfig("0001 I D B F010 00 D=x")[0].type_cell, "D");
}

TEST(SystemVariablesTest, LoadRefreshAndTheSavedText) {
  Rig r;
  r.t.dir().Write("System_Read.cfg", kConfig);
  SystemVariables v;
  ASSERT_TRUE(v.Load(HostDisk(), r.t.dir().File("System_Read.cfg")));
  // The first Refresh after a load fills in the values, which counts as a change.
  EXPECT_TRUE(v.Refresh(r.t.machine()));
  EXPECT_FALSE(v.Refresh(r.t.machine()));  // nothing moved
  // A title is saved as its description alone, other rows as address, description, type and value.
  // The row of unknown memory keeps its last comma with nothing after it.
  EXPECT_EQ(v.SaveText(),
            "#Time keeping\n"
            "F010,Seconds,H,59\n"
            "F012,A word in base 2,B,0001 00100011 0100\n"
            "F014,Bit 3,B,1\n"
            "F016,Through the pointer at F016,D,200\n"
            "F016,Three bytes past it,H,AB\n"
            "7F00,EEPROM word,H,ABCD\n"
            "F010,Unknown memory,H,\n");
  r.state().ram[0x10] = 0x00;
  EXPECT_TRUE(v.Refresh(r.t.machine()));
  // Values are indexed like the rows, title included, so 1 is Seconds.
  EXPECT_EQ(v.values()[1], "00");

  // A file that cannot be opened leaves no rows.
  EXPECT_FALSE(v.Load(HostDisk(), r.t.dir().File("missing.cfg")));
  EXPECT_TRUE(v.rows().empty());
  EXPECT_EQ(v.SaveText(), "");
  // Nor can a folder of that name.
  ASSERT_TRUE(v.Load(HostDisk(), r.t.dir().File("System_Read.cfg")));
  // The good file was loaded again just before, so the empty rows below show that a failed load
  // drops what was there.
  EXPECT_FALSE(v.Load(HostDisk(), r.t.dir().path()));
  EXPECT_TRUE(v.rows().empty());
}

TEST(SystemVariablesTest, AChangeOfTheFileIsReportedOnce) {
  TestMachine t;
  const std::string file = t.dir().File("System_Read.cfg");
  t.dir().Write("System_Read.cfg", "T=One\n");
  SystemVariables v;
  EXPECT_FALSE(v.Changed());  // nothing read yet
  ASSERT_TRUE(v.Load(HostDisk(), file));
  EXPECT_FALSE(v.Changed());
  // Only the file's time is moved and its text stays the same, so the report rests on the
  // timestamp. Setting it five seconds on avoids depending on how finely the file system tells two
  // quick writes apart.
  std::filesystem::last_write_time(
      file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
  EXPECT_TRUE(v.Changed());
  // Asking also takes note of the new time, so a second call with no further change returns false.
  EXPECT_FALSE(v.Changed());
  std::filesystem::remove(file);  // a file taken away is a change too
  EXPECT_TRUE(v.Changed());
}

}  // namespace
}  // namespace orvane
