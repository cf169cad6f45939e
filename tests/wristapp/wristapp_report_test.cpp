// The wristapp report and the EEPROM dump, line by line against their format,
// over wristapps installed by the manager and over tables written by hand.
#include "wristapp/wristapp_report.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/wristapp/manager_fixture.h"

namespace orvane::testing {
namespace {

using Lines = std::vector<std::string>;

// The lines of a mode the Modelist marks unused.
Lines UnusedMode(const std::string& mode2) {
  // Each section brings its own blank line in front, so sections can be appended one after another
  // without separators.
  return {"", "--< MODE " + mode2 + " >----", "> Modelist :FF"};
}

// A mode in use whose ACD and ACB are all zero, as modes 0 and 1 are on a
// watch whose RAM was cleared: no size lines, and no banner line since the
// banner address is 0 and the code is not in the EEPROM.
Lines ZeroMode(const std::string& mode2) {
  // The Modelist value equals the mode's own number here, which is what marks the mode as in use
  // although everything after it is zero.
  return {"",
          "--< MODE " + mode2 + " >----",
          "> Modelist :" + mode2,
          "> Application Configuration Data (ACD)",
          "  Bit 0 - Application Index is Reserved              :0",
          "  Bit 1 - Code Located in External memory (EEPROM)   :0",
          "  Bit 2 - Database Located in External Memory(EEPROM):0",
          "  Bit 3 - Code is marked invalid                     :0",
          "  Bit 4 - Database modified                          :0",
          "  Bit 5 - Database is marked invalid                 :0",
          "  Bit 6 - Password required                          :0",
          "  Bit 7 - Mode name located EEPROM                   :0",
          "> Application Control Block (ACB)",
          "  Application ID (Type)                              :0x00",
          "  Application ID (Instance)                          :0x00",
          "  Application System Data Address                    :0x0000",
          "  Application Database Data Address                  :0x0000",
          "  Application Mode State Manager Address             :0x0000",
          "  Application Refresh Handler Address                :0x0000",
          "  Application Mode Banner Message Address            :0x0000",
          "  Address of code in EEPROM                          :0x0000"};
}

void Append(Lines& to, const Lines& lines) { to.insert(to.end(), lines.begin(), lines.end()); }

class WristappReportTest : public ManagerTest {
 protected:
  // An image of size bytes whose first word is its own length, as the
  // report reads it.
  static std::string Sized(std::string bytes) {
    bytes[0] = static_cast<char>(bytes.size() & 0xFF);
    bytes[1] = static_cast<char>(bytes.size() >> 8);
    return bytes;
  }
  void PutSized(const std::string& name) {
    files_.Put(kAppFolder + name, Sized(*files_.Contents(kAppFolder + name)));
  }
  Lines Report() { return WristappReportLines(t_.machine()); }
  uint8_t& RamAt(int address) { return state().ram[address - 0xF000]; }
  void PutRamWord(int address, uint16_t value) {
    RamAt(address) = value & 0xFF;
    RamAt(address + 1) = value >> 8;
  }
  void PutEeprom(int address, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) state().eeprom[address++] = b;
    t_.machine().NoteEepromWritten();
  }
  // The report's lines from the one that starts with `first`, n of them.
  Lines From(const Lines& report, const std::string& first, size_t n) {
    auto at = std::find(report.begin(), report.end(), first);
    if (at == report.end()) return {"(no line " + first + ")"};
    return Lines(at, at + std::min<size_t>(n, report.end() - at));
  }
};

// The expected addresses follow from the sizes. Code is stacked downwards from 0x7EC0: A's 0x100
// bytes begin at 0x7DC0 and B's 0x80 bytes at 0x7D40. Databases grow upwards from 0x0440, so A's
// 0x30 bytes end at 0x0470. System data grows upwards too: A's 8 bytes at 0xF69E put B's at
// 0xF6A6.
TEST_F(WristappReportTest, TwoWristappsAndATaskLineByLine) {
  Add(App("A")
          .Code(0x100)
          .Database(0x30)
          .Asd(8)
          .Id(0x12, 0x34)
          .Handlers(0x1234, 0x2345)
          .Banner(0x3456));
  Add(App("B").Code(0x80).Asd(4).Id(0x56, 0x01).Handlers(0x0ABC, 0x0BCD));
  ChooseTask(0x40);
  // The report takes each size from the first word of the image in the EEPROM, so the images need
  // their true lengths there before they are installed.
  PutSized("A.bin");
  PutSized("A.db");
  PutSized("B.bin");
  ASSERT_TRUE(manager_.InstallWristapps());

  Lines expected = {"", "## WRISTAPP REPORT ###"};
  Append(expected, ZeroMode("00"));
  Append(expected, ZeroMode("01"));
  // A has ACD bits 0, 1 and 2 set, B only bits 0 and 1. B's banner address is 0, yet its banner
  // line appears because its code is in the EEPROM; in ZeroMode neither holds and the line is
  // absent.
  Append(expected,
         {"", "--< MODE 02 >----", "> Modelist :02", "> Application Configuration Data (ACD)",
          "  Bit 0 - Application Index is Reserved              :1",
          "  Bit 1 - Code Located in External memory (EEPROM)   :1",
          "  Bit 2 - Database Located in External Memory(EEPROM):1",
          "  Bit 3 - Code is marked invalid                     :0",
          "  Bit 4 - Database modified                          :0",
          "  Bit 5 - Database is marked invalid                 :0",
          "  Bit 6 - Password required                          :0",
          "  Bit 7 - Mode name located EEPROM                   :0",
          "> Application Control Block (ACB)",
          "  Application ID (Type)                              :0x12",
          "  Application ID (Instance)                          :0x34",
          "  Application System Data Address                    :0xF69E",
          "  Application Database Data Address                  :0x0440",
          "  - Size of the database in Eeprom                   :0x0030 (48)",
          "  - End address of the database in Eeprom            :0x0470",
          "  Application Mode State Manager Address             :0x1234",
          "  Application Refresh Handler Address                :0x2345",
          "  Application Mode Banner Message Address            :0x3456",
          "  - Banner Message in the banner State",
          "  Address of code in EEPROM                          :0x7DC0",
          "  - Size of the code in Eeprom                       :0x0100 (256)",
          "  - End address of the code in Eeprom                :0x7EC0",
          // B has no database: its address is where the next would begin,
          // and without ACD bit 2 no size is read there.
          "", "--< MODE 03 >----", "> Modelist :03", "> Application Configuration Data (ACD)",
          "  Bit 0 - Application Index is Reserved              :1",
          "  Bit 1 - Code Located in External memory (EEPROM)   :1",
          "  Bit 2 - Database Located in External Memory(EEPROM):0",
          "  Bit 3 - Code is marked invalid                     :0",
          "  Bit 4 - Database modified                          :0",
          "  Bit 5 - Database is marked invalid                 :0",
          "  Bit 6 - Password required                          :0",
          "  Bit 7 - Mode name located EEPROM                   :0",
          "> Application Control Block (ACB)",
          "  Application ID (Type)                              :0x56",
          "  Application ID (Instance)                          :0x01",
          "  Application System Data Address                    :0xF6A6",
          "  Application Database Data Address                  :0x0470",
          "  Application Mode State Manager Address             :0x0ABC",
          "  Application Refresh Handler Address                :0x0BCD",
          "  Application Mode Banner Message Address            :0x0000",
          "  - Banner Message in the banner State",
          "  Address of code in EEPROM                          :0x7D40",
          "  - Size of the code in Eeprom                       :0x0080 (128)",
          "  - End address of the code in Eeprom                :0x7DC0"});
  for (int mode = 4; mode < 16; ++mode) {
    // Two digits and the closing zero. The number is decimal, so the mode after 09 is 10 and not
    // 0A.
    char number[3];
    std::snprintf(number, sizeof number, "%02d", mode);
    Append(expected, UnusedMode(number));
  }
  // The Start column is written with a letter O and the other addresses with a digit 0. The
  // comparison is exact, so this text has to agree with the report to the character. B has no row
  // under the databases because its ACD bit 2 is clear.
  Append(expected,
         {"", " - Code allocation in Eeprom -", " Mode   Start   End     Length",
          "  02    Ox7DC0  0x7EC0  0x0100 (256)", "  03    Ox7D40  0x7DC0  0x0080 (128)", "",
          " - ASD allocation in RAM -", " Mode   Start", "  02    OxF69E", "  03    OxF6A6", "",
          " - Database allocation in Eeprom -", " Mode   Start   End     Length",
          "  02    Ox0440  0x0470  0x0030 (48)", "", " - Eeprom Dump - Banner area -"});
  // The expected dump comes from the same function the report uses, so only its place and range
  // are tested here; its format is checked by the dump tests below. The range stops just before
  // 0x0440, where the databases begin.
  Append(expected, EepromDumpLines(t_.machine(), 0x01BA, 0x043F));
  EXPECT_EQ(Report(), expected);
}

TEST_F(WristappReportTest, NothingInstalledLeavesOnlyTheHeadersOfModes2To15) {
  ASSERT_TRUE(manager_.InstallWristapps());
  const Lines report = Report();
  for (int mode = 2; mode < 16; ++mode) {
    char number[3];
    std::snprintf(number, sizeof number, "%02d", mode);
    const std::string mode2 = number;
    // The third line must be blank: it opens the next section, which proves that an unused mode
    // prints nothing after its Modelist line.
    EXPECT_EQ(From(report, "--< MODE " + mode2 + " >----", 3),
              Lines({"--< MODE " + mode2 + " >----", "> Modelist :FF", ""}));
  }
  // A blank line straight after the column titles means that the table has no rows.
  EXPECT_EQ(From(report, " - Code allocation in Eeprom -", 3),
            Lines({" - Code allocation in Eeprom -", " Mode   Start   End     Length", ""}));
  EXPECT_EQ(From(report, " - ASD allocation in RAM -", 3),
            Lines({" - ASD allocation in RAM -", " Mode   Start", ""}));
  EXPECT_EQ(From(report, " - Database allocation in Eeprom -", 3),
            Lines({" - Database allocation in Eeprom -", " Mode   Start   End     Length", ""}));
  // A second report is the same again: reading changes nothing.
  EXPECT_EQ(Report(), report);
}

// Tables written by hand into one mode: wide ends, areas past the EEPROM,
// sizes only for what the ACD puts in the EEPROM, banner texts from the
// address space, the fixed banners of modes 0 and 1, and mode names from the
// EEPROM, each mode's at its own place.
TEST_F(WristappReportTest, SizesBannersAndNamesOfOneMode) {
  struct Case {
    const char* what;
    int mode;
    uint8_t acd;
    uint16_t database, banner, code;
    Lines expected;  // consecutive lines of the mode's section, from its database line
  };
  // Small dot-matrix codes: 17 "G", 14 "D", 10 a space, 70 the euro sign;
  // 90 is past the set and shows as a space.
  PutEeprom(0x7000, {0x00, 0x95});
  PutEeprom(0x7500, {0x10, 0x00});
  PutEeprom(0x0040 + 27 * 0, {17, 14, 10, 70, 0xFF, 11});
  PutEeprom(0x019F, {14, 17, 0xFF});  // mode 15's name
  RamAt(0xF500) = 17;
  RamAt(0xF501) = 90;
  RamAt(0xF502) = 14;
  RamAt(0xF503) = 0xFF;
  const Case cases[] = {
      {"end past FFFF",
       2,
       0x07,
       0x7000,
       0,
       0x7500,
       {"  Application Database Data Address                  :0x7000",
        "  - Size of the database in Eeprom                   :0x9500 (38144)",
        "  - End address of the database in Eeprom            :0x10500"}},
      {"no length past the EEPROM",
       2,
       0x07,
       0x8000,
       0,
       0x7FFF,
       {"  Application Database Data Address                  :0x8000",
        "  - Size of the database in Eeprom                   :none, the address is past the "
        "end of the Eeprom",
        "  Application Mode State Manager Address             :0x0000"}},
      {"banner in the address space",
       2,
       0x01,
       0,
       0xF500,
       0,
       {"  Application Mode Banner Message Address            :0xF500", "  - Banner Message :G D",
        "  Address of code in EEPROM                          :0x0000"}},
      {"no banner line at address 0",
       2,
       0x01,
       0,
       0,
       0,
       {"  Application Mode Banner Message Address            :0x0000",
        "  Address of code in EEPROM                          :0x0000"}},
      {"mode name in the EEPROM",
       2,
       0x83,
       0,
       0,
       0,
       {"  Application Mode Banner Message Address            :0x0000",
        "  - Banner Message in Eeprom:GD \u20AC"}},
      {"code size",
       2,
       0x03,
       0,
       0,
       0x7500,
       {"  Address of code in EEPROM                          :0x7500",
        "  - Size of the code in Eeprom                       :0x0010 (16)",
        "  - End address of the code in Eeprom                :0x7510"}},
      {"code past the EEPROM",
       2,
       0x03,
       0,
       0,
       0x7FFF,
       {"  Address of code in EEPROM                          :0x7FFF",
        "  - Size of the code in Eeprom                       :none, the address is past the "
        "end of the Eeprom",
        ""}},
      {"no code size while the code is not in the EEPROM",
       2,
       0x05,
       0,
       0,
       0x7500,
       {"  Address of code in EEPROM                          :0x7500", ""}},
      {"the name of mode 15 in the EEPROM",
       15,
       0x83,
       0,
       0,
       0,
       {"  Application Mode Banner Message Address            :0x0000",
        "  - Banner Message in Eeprom:DG"}},
      {"mode 0's own banner",
       0,
       0x01,
       0,
       0xF500,
       0,
       {"  Application Mode Banner Message Address            :0xF500",
        "  - Banner Message :TIME OF DAY"}},
      {"mode 1's own banner",
       1,
       0x01,
       0,
       0xF500,
       0,
       {"  Application Mode Banner Message Address            :0xF500",
        "  - Banner Message :COMM"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int acb = 0xF133 + 14 * c.mode;
    RamAt(0xF113 + c.mode) = static_cast<uint8_t>(c.mode);
    RamAt(0xF123 + c.mode) = c.acd;
    PutRamWord(acb + 4, c.database);
    PutRamWord(acb + 10, c.banner);
    PutRamWord(acb + 12, c.code);
    char header[32];
    std::snprintf(header, sizeof header, "--< MODE %02d >----", c.mode);
    const Lines report = Report();
    const Lines section(std::find(report.begin(), report.end(), header), report.end());
    EXPECT_EQ(From(section, c.expected.front(), c.expected.size()), c.expected);
  }
}

TEST_F(WristappReportTest, BannerDumpFirstAndLastLines) {
  // 0x01B0 lies before the dump's first address: its character shows, its
  // hex cell stays blank.
  PutEeprom(0x01B0, {11});
  PutEeprom(0x01BA, {0x00, 0x0B, 0x46});
  PutEeprom(0x0430, {0x01, 0x02});
  const Lines report = Report();
  // More lines than are left, so From returns everything up to the end of the report.
  const Lines dump = From(report, " - Eeprom Dump - Banner area -", 100);
  // The title, two heading lines and the rows from 0x01B0 to 0x0430: 0x280 / 16 + 1 = 41.
  ASSERT_EQ(dump.size(), 1u + 2 + 41);
  EXPECT_EQ(dump.back(), report.back());
  EXPECT_EQ(dump[1], "        00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F");
  EXPECT_EQ(dump[2], "        -----------------------------------------------");
  // The 30 spaces are ten blank cells of three characters, for 0x01B0 to 0x01B9. In the text
  // column 11 shows as A, unwritten bytes as spaces, and 00 0B 46 as 0, A and the euro sign.
  EXPECT_EQ(dump[3], "0x01B0: " + std::string(30, ' ') + "00 0B 46 FF FF FF  A" +
                         std::string(9, ' ') + "0A\u20AC   ");
  EXPECT_EQ(dump.back(),
            "0x0430: 01 02 FF FF FF FF FF FF FF FF FF FF FF FF FF FF  12" + std::string(14, ' '));
}

TEST_F(WristappReportTest, DumpOfARangeThatEndsInsideALine) {
  PutEeprom(0x0005, {1, 2, 3});
  // The last address is included: 0x0012 is the third byte of the second row.
  const Lines dump = EepromDumpLines(t_.machine(), 0x0005, 0x0012);
  ASSERT_EQ(dump.size(), 4u);
  // Five blank cells stand for 0x0000 to 0x0004, and five spaces in the text column keep "123"
  // under its own addresses.
  EXPECT_EQ(dump[2], "0x0000: " + std::string(15, ' ') + "01 02 03 FF FF FF FF FF FF FF FF  " +
                         std::string(5, ' ') + "123" + std::string(8, ' '));
  // The last, shorter line's hex column is padded to 40 characters.
  EXPECT_EQ(dump[3], "0x0010: " + std::string("FF FF FF ") + std::string(31, ' ') + " " +
                         std::string(3, ' '));
}

}  // namespace
}  // namespace orvane::testing
