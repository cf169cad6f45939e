// Which line table names the addresses the wristapps share: the running
// mode's, told by the code block its ACB points at in the EEPROM; the
// task's while its block is installed; the others whatever runs.
#include "wristapp/source_lines.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/wristapp/manager_fixture.h"
#include "wristapp/current_wristapp.h"
#include "wristapp/installer.h"
#include "wristapp/mode_tables.h"

namespace orvane::testing {
namespace {

class SourceLinesTest : public ManagerTest {
 protected:
  SourceLinesTest() {
    // The mode tables where the installer writes them, found as the
    // monitor finds them: through the ROM's pointers.
    auto& rom = t_.machine().bus().WritableRom();
    rom[kAcdPointer] = kAcdTableAddress & 0xFF;
    rom[kAcdPointer + 1] = kAcdTableAddress >> 8;
    rom[kAcbPointer] = kAcbTableAddress & 0xFF;
    rom[kAcbPointer + 1] = kAcbTableAddress >> 8;
  }
  std::string Now(int mode, int address) {
    RamByte(state(), kCoreCurrentMode) = static_cast<uint8_t>(mode);
    return lines_.Now().Text(address);
  }
  // A code block as s88asm writes one: its first word its length.
  static std::string Block(size_t size, uint8_t seed) {
    std::string bytes = CodeImage(size, seed);
    bytes[0] = static_cast<char>(size & 0xFF);
    bytes[1] = static_cast<char>(size >> 8);
    return bytes;
  }
  void InstallAt(int mode, int code_address, const std::string& block) {
    std::memcpy(state().eeprom + code_address, block.data(), block.size());
    Acb acb;
    acb.code_address = static_cast<uint16_t>(code_address);
    WriteAcb(state(), mode, acb);
  }

  SourceLines lines_{t_.machine(), files_};
};

TEST_F(SourceLinesTest, TheTablesBesideTheInstalledWristappsFollowTheRunningMode) {
  Add(App("A").Code(0x40).Seed(0x10));
  Add(App("B").Code(0x40).Seed(0x50));
  files_.Put("/apps/A.lines", "F430=/src/a.s:5\n");
  files_.Put("/apps/B.lines", "F430=/src/b.s:7\n");
  files_.Put("/fw/lines.cfg", "0100=/src/demo.s:3\nF430=/src/demo.s:9\n");
  ASSERT_TRUE(lines_.Add("/fw/lines.cfg"));
  lines_.FollowInstalls(&manager_);
  EXPECT_EQ(Now(2, 0xF430), "demo.s:9") << "nothing installed yet";

  ASSERT_TRUE(manager_.InstallWristapps());
  EXPECT_EQ(Now(2, 0xF430), "a.s:5");
  EXPECT_EQ(Now(3, 0xF430), "b.s:7");
  EXPECT_EQ(Now(0, 0xF430), "demo.s:9");  // no code block: the firmware's table
  EXPECT_EQ(Now(3, 0x0100), "demo.s:3");  // the firmware's lines whatever runs

  // The block A's table was written with is no longer the one in the EEPROM.
  state().eeprom[manager_.list()[0].CodeAddress + 9] ^= 0xFF;
  EXPECT_EQ(Now(2, 0xF430), "demo.s:9");

  // A new install reads the tables again: A gone, B now mode 2.
  manager_.RemoveWristapp(0);
  files_.Put("/apps/B.lines", "F430=/src/b.s:8\n");
  ASSERT_TRUE(manager_.InstallWristapps());
  EXPECT_EQ(Now(2, 0xF430), "b.s:8");
  EXPECT_EQ(Now(3, 0xF430), "demo.s:9");

  lines_.FollowInstalls(nullptr);
  EXPECT_EQ(Now(2, 0xF430), "demo.s:9");
}

TEST_F(SourceLinesTest, AnAddedTableIsItsImagesWhenTheImageLiesBesideIt) {
  files_.Put("/w/counter.lines", "F430=/w/counter.s:19\n");
  files_.Put("/w/counter.bin", Block(0x30, 0x20));
  files_.Put("/w/timer.lines", "F430=/w/timer.s:4\n");
  files_.Put("/w/timer.bin", Block(0x30, 0x60));
  // Beside the ROM's table lies the ROM, no code block: that table applies
  // whatever runs.
  files_.Put("/rom/prog.lines", "F430=/rom/prog.s:1\n");
  files_.Put("/rom/prog.bin", CodeImage(0x200, 0x00));
  for (const char* table : {"/w/counter.lines", "/w/timer.lines", "/rom/prog.lines"}) {
    ASSERT_TRUE(lines_.Add(table)) << table;
  }
  EXPECT_FALSE(lines_.Add("/w/none.lines"));

  InstallAt(2, 0x7000, Block(0x30, 0x20));
  InstallAt(3, 0x7100, Block(0x30, 0x60));
  InstallAt(4, 0x7200, Block(0x30, 0x61));  // neither
  EXPECT_EQ(Now(2, 0xF430), "counter.s:19");
  EXPECT_EQ(Now(3, 0xF430), "timer.s:4");
  EXPECT_EQ(Now(4, 0xF430), "prog.s:1");
  EXPECT_EQ(Now(1, 0xF430), "prog.s:1");
}

TEST_F(SourceLinesTest, TheTasksTableNamesItsLinesWhateverModeRuns) {
  files_.Put("/w/beep.lines", "F5E0=/w/beep.s:12\n");
  files_.Put("/w/beep.bin", Block(0x18, 0x70));
  files_.Put("/w/app.lines", "F5E0=/w/app.s:1\nF430=/w/app.s:2\n");
  files_.Put("/w/app.bin", Block(0x40, 0x10));
  ASSERT_TRUE(lines_.Add("/w/beep.lines"));
  ASSERT_TRUE(lines_.Add("/w/app.lines"));
  InstallAt(2, 0x7000, Block(0x40, 0x10));
  EXPECT_EQ(Now(2, 0xF5E0), "app.s:1");
  EXPECT_EQ(Now(0, 0xF5E0), "");

  std::memcpy(state().eeprom + 0x7E00, Block(0x18, 0x70).data(), 0x18);
  RamByte(state(), kTaskCodeAddress) = 0x00;
  RamByte(state(), kTaskCodeAddress + 1) = 0x7E;
  EXPECT_EQ(Now(0, 0xF5E0), "beep.s:12");
  EXPECT_EQ(Now(2, 0xF5E0), "app.s:1");  // the running mode's table first
  EXPECT_EQ(Now(2, 0xF430), "app.s:2");
}

}  // namespace
}  // namespace orvane::testing
