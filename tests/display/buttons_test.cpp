// The display's buttons drive the K input lines: pressed 0, released 1.
#include "devices/display/buttons.h"

#include <gtest/gtest.h>

#include "tests/support/test_machine.h"

namespace orvane::testing {
namespace {

struct ButtonCase {
  const char* cli_name;
  int sfr;
  int bit;
};

TEST(ButtonsTest, EachButtonHoldsItsOwnLineDownUntilReleased) {
  const ButtonCase cases[] = {
      {"MODE", 0xFF54, 4}, {"CW", 0xFF55, 0},  {"L", 0xFF54, 3},    {"HOME", 0xFF54, 2},
      {"SET", 0xFF54, 1},  {"CCW", 0xFF55, 1}, {"STOP", 0xFF54, 5}, {"START", 0xFF54, 6},
  };
  TestMachine tm;
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.cli_name);
    WatchButton button = FindButtonByCliName(c.cli_name);
    // kWatchButtonCount is the "no such button" answer, so the test stops here rather than press
    // it.
    ASSERT_NE(button, kWatchButtonCount);
    // Both registers are saved before the press. ORing the button's mask back in must then give
    // the saved value: for MODE (bit 4), 0x7F would drop to 0x6F, and 0x6F | 0x10 is 0x7F again.
    // The register without the button gets mask 0 and must be unchanged.
    const uint8_t k0 = tm.Sfr(0xFF54);
    const uint8_t k1 = tm.Sfr(0xFF55);
    const uint8_t mask = static_cast<uint8_t>(1 << c.bit);

    PressButton(tm.machine().ports(), button);
    EXPECT_EQ(tm.Sfr(c.sfr) & mask, 0);
    // Only its own pin moved.
    EXPECT_EQ(tm.Sfr(0xFF54) | (c.sfr == 0xFF54 ? mask : 0), k0);
    EXPECT_EQ(tm.Sfr(0xFF55) | (c.sfr == 0xFF55 ? mask : 0), k1);
    PressButton(tm.machine().ports(), button);  // key repeat
    EXPECT_EQ(tm.Sfr(c.sfr) & mask, 0);

    // One release undoes both presses, so presses are not counted.
    ReleaseButton(tm.machine().ports(), button);
    EXPECT_EQ(tm.Sfr(0xFF54), k0);
    EXPECT_EQ(tm.Sfr(0xFF55), k1);
  }
}

TEST(ButtonsTest, HoldingHomeRaisesOneKeyFactorOnThePress) {
  TestMachine tm;
  Ports& ports = tm.machine().ports();
  // Cleared first, so that a factor bit seen later can come only from this press.
  tm.Sfr(0xFF25) = 0;

  PressButton(ports, kButtonCrownHome);
  EXPECT_EQ(tm.machine().ports().ReadPortBit(0x542), 0);
  EXPECT_EQ(tm.Sfr(0xFF25) & 0x08, 0x08);  // K00-K03 factor
  tm.Sfr(0xFF25) = 0;                      // acknowledged while held

  // The line is still low after the acknowledge: clearing the factor does not release the button,
  // and holding it does not raise the factor again.
  EXPECT_EQ(tm.machine().ports().ReadPortBit(0x542), 0);
  ReleaseButton(ports, kButtonCrownHome);
  EXPECT_EQ(tm.machine().ports().ReadPortBit(0x542), 1);
  EXPECT_EQ(tm.Sfr(0xFF25), 0);  // the release raises nothing
}

// Letter case is ignored but the rest must match exactly: a trailing space or an empty name finds
// no button.
TEST(ButtonsTest, CliNamesInAnyCase) {
  EXPECT_EQ(FindButtonByCliName("HOME"), kButtonCrownHome);
  EXPECT_EQ(FindButtonByCliName("CCW"), kButtonCrownCcw);
  EXPECT_EQ(FindButtonByCliName("home"), kButtonCrownHome);
  EXPECT_EQ(FindButtonByCliName("sTaRt"), kButtonStart);
  EXPECT_EQ(FindButtonByCliName("MODE "), kWatchButtonCount);
  EXPECT_EQ(FindButtonByCliName(""), kWatchButtonCount);
}

}  // namespace
}  // namespace orvane::testing
