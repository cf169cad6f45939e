// What the memory and EEPROM viewers show of a machine: their pages, the
// cells without a byte, the access colours a short program leaves, the
// bookmark captions and the ranges and bytes of their saves.
#include "machine/inspect/viewer_pages.h"

#include <gtest/gtest.h>

#include "core/bus.h"
#include "devices/fonts/dump_colours.h"
#include "devices/fonts/glyphs.h"
#include "machine/machine.h"
#include "tests/support/test_machine.h"

namespace orvane {
namespace {

using testing::TestMachine;

TEST(ViewerPagesTest, PageListsAndBookmarkCaptions) {
  const auto memory = ViewerPages(Viewer::kMemory);
  ASSERT_EQ(memory.size(), 207u);
  EXPECT_EQ(memory[191], 0xBF00);
  EXPECT_EQ(memory[192], 0xF000);
  EXPECT_EQ(memory[205], 0xFD00);
  EXPECT_EQ(memory[206], 0xFF00);
  ASSERT_EQ(ViewerPages(Viewer::kEeprom).size(), 128u);
  EXPECT_EQ(ViewerPages(Viewer::kEeprom)[127], 0x7F00);

  EXPECT_EQ(PageIndexOf(Viewer::kMemory, 0xF0A5), 192);
  EXPECT_EQ(PageIndexOf(Viewer::kMemory, 0xC000), -1);
  EXPECT_EQ(PageIndexOf(Viewer::kMemory, 0xFE10), -1);
  EXPECT_EQ(PageIndexOf(Viewer::kEeprom, 0x8000), -1);

  EXPECT_EQ(BookmarkCaption(Viewer::kMemory, 192), "F000-F0FF");
  EXPECT_EQ(BookmarkCaption(Viewer::kMemory, 0), "0000-00FF");
  EXPECT_EQ(BookmarkCaption(Viewer::kEeprom, 127), "7F00-7FFF");
  // An index that names no page.
  EXPECT_EQ(BookmarkCaption(Viewer::kMemory, 207), "-");
  EXPECT_EQ(BookmarkCaption(Viewer::kEeprom, 128), "-");
  EXPECT_EQ(BookmarkCaption(Viewer::kMemory, -1), "-");
}

TEST(ViewerPagesTest, CellsWithoutAByte) {
  TestMachine t;
  PageBytes sfr;
  ReadPage(t.machine(), Viewer::kMemory, 0xFF00, sfr);
  for (int o = 0; o < 256; ++o) {
    EXPECT_EQ(sfr.values[o] < 0, kSfrMask[o] == 0) << std::hex << 0xFF00 + o;
  }
  EXPECT_EQ(sfr.values[0x51], 0x03);  // the stored FF read through its mask

  for (int base : {0xF800, 0xFD00}) {
    PageBytes lcd;
    ReadPage(t.machine(), Viewer::kMemory, base, lcd);
    for (int c = 0; c < 256; ++c) EXPECT_EQ(lcd.values[c]<0, c> 0x42) << base + c;
  }
  const auto lines = PageDumpLines(sfr, 0xFF00, kSegmentSet);
  EXPECT_EQ(BracedColourCodes(lines[0]).substr(0, 40), "FF00 {15}30 {15}00 {15}00 {15}-- {15}-- ");

  // The EEPROM viewer has a byte everywhere, all of it grey.
  t.state().eeprom[0x7F10] = 0x11;
  PageBytes eeprom;
  ReadPage(t.machine(), Viewer::kEeprom, 0x7F00, eeprom);
  EXPECT_EQ(eeprom.values[0x10], 0x11);
  EXPECT_EQ(eeprom.values[0xFF], 0xFF);  // erased by the reset
  for (uint8_t f : eeprom.flags) EXPECT_EQ(f, 0);
}

TEST(ViewerPagesTest, AccessColoursOfAProgramThatFetchesReadsAndWrites) {
  TestMachine t(
      ".org 0\n.dw start\n.org 0x100\n"
      "start: LD A, [0xF010]\n"  // read
      "       LD [0xF011], A\n"  // write
      "       LD HL, 0xF012\n"
      "       INC [HL]\n"  // read and write
      "stop:  HALT\n");
  t.machine().bus().ClearAccessFlags();
  t.StepInstructions(4);

  PageBytes ram;
  ReadPage(t.machine(), Viewer::kMemory, 0xF000, ram);
  EXPECT_EQ(ColourCodeOfAccess(ram.flags[0x10]), 10);  // green
  EXPECT_EQ(ColourCodeOfAccess(ram.flags[0x11]), 12);  // maroon
  EXPECT_EQ(ColourCodeOfAccess(ram.flags[0x12]), 14);  // olive
  EXPECT_EQ(ColourCodeOfAccess(ram.flags[0x13]), 15);  // grey: untouched
  EXPECT_EQ(ram.values[0x12], 1);

  // The instructions' bytes are navy; nothing past them was touched.
  PageBytes code;
  ReadPage(t.machine(), Viewer::kMemory, 0x0100, code);
  const int stop = t.Symbol("stop") - 0x100;
  for (int i = 0; i < stop; ++i) EXPECT_EQ(ColourCodeOfAccess(code.flags[i]), 9) << i;
  EXPECT_EQ(ColourCodeOfAccess(code.flags[stop + 1]), 15);

  // As orvane-cli prints it: each cell after its code, the characters too.
  const std::string line = BracedColourCodes(PageDumpLines(ram, 0xF000, kSmallDotMatrixSet)[1]);
  EXPECT_EQ(line.rfind("F010 {10}00 {12}00 {14}01 {15}00 ", 0), 0u) << line;
  EXPECT_NE(line.find("  {10}0{12}0{14}1{15}0"), std::string::npos) << line;
}

TEST(ViewerPagesTest, SaveRangesFromTheBoxes) {
  constexpr int kNone = -1;  // nothing to save
  struct Case {
    Viewer viewer;
    const char* start;
    const char* end;
    int from, to;
  };
  const Case cases[] = {
      {Viewer::kMemory, "", "", 0x0000, 0xFFFF},          // empty boxes: all of it
      {Viewer::kMemory, "0010", "000F", 0x0010, 0x000F},  // end before start: nothing
      {Viewer::kMemory, "f0", "zz", 0x00F0, 0xFFFF},      // not a number: the default
      {Viewer::kMemory, "9000", "", 0x9000, 0xFFFF},
      {Viewer::kEeprom, "", "", 0x0000, 0x7FFF},  // End limited to the chip
      {Viewer::kEeprom, "7F00", "7F02", 0x7F00, 0x7F02},
      {Viewer::kEeprom, "7FFF", "", 0x7FFF, 0x7FFF},
      {Viewer::kEeprom, "7F00", "10", 0x7F00, 0x0010},  // end before start: an empty file
      {Viewer::kEeprom, "8000", "FFFF", kNone, kNone},  // Start past the chip
      {Viewer::kEeprom, "9000", "", kNone, kNone},
  };
  for (const Case& c : cases) {
    const std::optional<SaveRange> r = SaveRangeFromBoxes(c.viewer, c.start, c.end);
    if (c.from == kNone) {
      EXPECT_FALSE(r.has_value()) << c.start << ".." << c.end;
      continue;
    }
    ASSERT_TRUE(r.has_value()) << c.start << ".." << c.end;
    EXPECT_EQ(r->start, c.from) << c.start << ".." << c.end;
    EXPECT_EQ(r->end, c.to) << c.start << ".." << c.end;
  }
}

TEST(ViewerPagesTest, SavedBytes) {
  TestMachine t(".org 0\n.dw 0x1234\n");
  t.state().ram[0] = 0x5A;
  const std::string all = SaveBytes(t.machine(), Viewer::kMemory, {0x0000, 0xFFFF});
  ASSERT_EQ(all.size(), 65536u);
  EXPECT_EQ(all.substr(0, 2), "\x34\x12");
  EXPECT_EQ(all[0xF000], '\x5A');
  EXPECT_EQ(all.substr(0xC000, 0x3000), std::string(0x3000, '\0'));
  EXPECT_EQ(all[0xF843], '\0');  // LCD column past 0x42
  EXPECT_EQ(all[0xFF51], '\x03');
  EXPECT_EQ(SaveBytes(t.machine(), Viewer::kMemory, {0x0010, 0x000F}), "");

  t.state().eeprom[0x7FFF] = 0x42;
  const std::string eeprom = SaveBytes(t.machine(), Viewer::kEeprom, {0x7FFE, 0x7FFF});
  EXPECT_EQ(eeprom, "\xFF\x42");
}

}  // namespace
}  // namespace orvane
