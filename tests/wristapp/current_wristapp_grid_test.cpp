// The Current Wristapp grid finds the running mode's tables where the ROM's
// words at 0x0032 (ACD table) and 0x0034 (ACB table) point, wherever that is.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/support/test_machine.h"
#include "wristapp/current_wristapp.h"

namespace orvane::testing {
namespace {

TEST(CurrentWristappGridTest, TheTablesAreWhereTheRomPointsNotAtF123AndF133) {
  TestMachine t(
      ".org 0\n.dw start\n"
      ".org 0x32\n.dw 0xF400\n.dw 0xF480\n"  // ACD table, ACB table
      ".org 0x100\nstart: JRS start\n");
  auto ram = [&t](int address) -> uint8_t& { return t.state().ram[address - 0xF000]; };
  auto word = [&ram](int address, int value) {
    ram(address) = static_cast<uint8_t>(value);
    ram(address + 1) = static_cast<uint8_t>(value >> 8);
  };
  ram(0xF100) = 3;
  ram(0xF101) = 5;
  ram(0xF102) = 0x07;
  // Mode 3 in the tables the ROM points at...
  ram(0xF400 + 3) = 0x07;
  const int words[7] = {0x0203, 0xF1A0, 0x0440, 0x1234, 0x2345, 0x3456, 0x7E00};
  for (int i = 0; i < 7; ++i) word(0xF480 + 14 * 3 + 2 * i, words[i]);
  // ...and something else where the watch keeps them.
  ram(0xF123 + 3) = 0xF8;
  for (int i = 0; i < 7; ++i) word(0xF133 + 14 * 3 + 2 * i, 0xDEAD);

  const std::array<std::string, kCurrentWristappRows> expected = {
      "3",
      "5",
      "07h-COREEVENT_SWITCH2DEPRESS [Stop]",
      "0203",
      "F1A0",
      "0440",
      "1234",
      "2345",
      "3456",
      "7E00",
      "Reserved",
      "External memory (EEPROM)",
      "External memory (EEPROM)",
      "Valid",
      "False",
      "Valid",
      "No",
      "No",
  };
  EXPECT_EQ(CurrentWristappValues(t.machine()), expected);
}

}  // namespace
}  // namespace orvane::testing
