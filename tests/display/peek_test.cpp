// Side-effect-free reads of the address space and of the EEPROM.
#include "devices/fonts/peek.h"

#include <gtest/gtest.h>

#include "tests/support/test_machine.h"

namespace orvane::testing {
namespace {

// Checks that peeking returns what memory holds without leaving a trace. The tests put marker
// bytes at the edges of each region, peek at them and compare, and the access flags must still be
// 0 afterwards. This callback would answer 0x5A, but the peek at 0xFF10 must give the masked
// register value 0x1F instead.
uint8_t ReadCallbackSeen(Machine&, int, uint8_t) { return 0x5A; }

TEST(PeekTest, EveryRegionOfTheAddressSpace) {
  TestMachine tm;
  Machine& m = tm.machine();
  m.bus().WritableRom()[0x0000] = 0x11;
  m.bus().WritableRom()[0xBFFF] = 0x22;
  tm.state().ram[0] = 0x33;
  tm.state().ram[0x7FF] = 0x44;
  tm.state().lcd[0] = 0x55;              // F800
  // A page holds 67 bytes, so column 0x42 (66) is the last of page 5, and 0xFD43 beyond it reads
  // 0.
  tm.state().lcd[67 * 5 + 0x42] = 0x66;  // FD42
  tm.Sfr(0xFF03) = 0xFF;                 // mask 00
  tm.Sfr(0xFF51) = 0xFF;                 // mask 03
  tm.Sfr(0xFF10) = 0xFF;                 // mask 1F
  m.bus().AddCallback(kCallbackRead, 0x10, ReadCallbackSeen);

  struct Case {
    int32_t address;
    uint8_t expected;
  };
  const Case cases[] = {
      {0x0000, 0x11}, {0xBFFF, 0x22},  {0xC000, 0x00}, {0xEFFF, 0x00}, {0xF000, 0x33},
      {0xF7FF, 0x44}, {0xF800, 0x55},  {0xF843, 0x00}, {0xF8FF, 0x00}, {0xFD42, 0x66},
      {0xFD43, 0x00}, {0xFE00, 0x00},  {0xFF03, 0x00}, {0xFF51, 0x03}, {0xFF10, 0x1F},
      {-1, 0x00},     {0x10000, 0x00},
  };
  // Cleared after the setup, so that any flag found below comes from a peek.
  m.bus().ClearAccessFlags();
  for (const Case& c : cases) EXPECT_EQ(PeekByte(m, c.address), c.expected) << c.address;
  for (int a = 0; a < 0x10000; ++a) ASSERT_EQ(m.bus().access_flags()[a], 0) << a;

  // Words are little-endian and may straddle two regions; nothing lies past 0xFFFF.
  EXPECT_EQ(PeekWord(m, 0xF7FF), 0x5544);
  // The low byte is the ROM's last, 0x22; the high byte comes from 0xC000, which reads 0.
  EXPECT_EQ(PeekWord(m, 0xBFFF), 0x0022);
  tm.Sfr(0xFFFF) = 0xFF;  // mask 00
  EXPECT_EQ(PeekWord(m, 0xFF50), 0x03FF);
  EXPECT_EQ(PeekWord(m, 0xFFFF), 0x0000);
}

TEST(PeekTest, EepromAndBeyondItsEnd) {
  TestMachine tm;
  Machine& m = tm.machine();
  tm.state().eeprom[0x0000] = 0x12;
  tm.state().eeprom[0x0001] = 0x34;
  tm.state().eeprom[0x7FFF] = 0x56;
  EXPECT_EQ(PeekEepromByte(m, 0x0000), 0x12);
  EXPECT_EQ(PeekEepromWord(m, 0x0000), 0x3412);
  EXPECT_EQ(PeekEepromByte(m, 0x7FFF), 0x56);
  // Past the 32 KB it reads as erased EEPROM.
  EXPECT_EQ(PeekEepromWord(m, 0x7FFF), 0xFF56);
  // Out of range gives 0xFF here, whereas PeekByte gives 0.
  EXPECT_EQ(PeekEepromByte(m, 0x8000), 0xFF);
  EXPECT_EQ(PeekEepromByte(m, -1), 0xFF);
}

}  // namespace
}  // namespace orvane::testing
