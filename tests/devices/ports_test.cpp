/*
 * Checks how port pins reach the CPU. A changed input level is weighed against the selection and
 * comparison registers, and may then set a key flag and request an interrupt. CpuWrite acts as a
 * write by the program, while Sfr reaches the stored byte directly. Levels are active low, so 0 is
 * a press. Further tests cover the mix of latch and outside level on P0 and P1, and the reset.
 */
#include "devices/ports/ports.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "devices/interrupt_controller/interrupt_controller.h"
#include "tests/devices/device_test_util.h"

namespace orvane {
namespace {

using testing::CpuRead;
using testing::CpuWrite;
using testing::PendingPriority;
using testing::TestMachine;

// All three key groups enabled, K0 at priority 2 and K1 at priority 1.
class KeyInterruptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Priorities are two-bit fields: 0x80 puts 2 in the top field for K0, and 0x01 puts 1 in the
    // lowest field for K1.
    CpuWrite(t_, 0xFF20, 0x80);
    CpuWrite(t_, 0xFF21, 0x01);
    CpuWrite(t_, 0xFF23, 0x38);
  }
  Ports& ports() { return t_.machine().ports(); }
  TestMachine t_;
};

TEST_F(KeyInterruptTest, APressRaisesItsGroupAndAReleaseNothing) {
  struct Case {
    int line;
    uint8_t flag;
    int vector;
    int priority;
  };
  const Case cases[] = {
      {kLineMode, kKeyFlagK0High, kVectorK0High, 2},
      {kLineStart, kKeyFlagK0High, kVectorK0High, 2},
      {kLineLight, kKeyFlagK0Low, kVectorK0Low, 2},
      {kLineCrownSet, kKeyFlagK0Low, kVectorK0Low, 2},
      {kLineCrownCw, kKeyFlagK1, kVectorK1, 1},
      {kLineCrownCcw, kKeyFlagK1, kVectorK1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    t_.Sfr(0xFF25) = 0;
    std::memset(t_.state().cpu.pending, 0, sizeof t_.state().cpu.pending);
    ports().SetInputLine(c.line, 0);
    EXPECT_EQ(t_.Sfr(0xFF25), c.flag);
    EXPECT_EQ(PendingPriority(t_.state(), c.vector), c.priority);
    EXPECT_EQ(ports().ReadPortBit(c.line), 0);

    // Clearing the flag has to withdraw the request too, as the pending priority is expected to be
    // 0 below.
    CpuWrite(t_, 0xFF25, c.flag);  // acknowledged
    ports().SetInputLine(c.line, 1);
    ports().SetInputLine(c.line, 1);  // the level it already has
    EXPECT_EQ(t_.Sfr(0xFF25), 0);
    EXPECT_EQ(PendingPriority(t_.state(), c.vector), 0);
  }
}

TEST_F(KeyInterruptTest, AClearedComparisonBitRaisesOnRelease) {
  // 0xEF clears only bit 4, the mode line's. A flag rises when the level moves away from its
  // comparison bit, so the press now matches and the release does not.
  CpuWrite(t_, 0xFF52, 0xEF);
  ports().SetInputLine(kLineMode, 0);
  EXPECT_EQ(t_.Sfr(0xFF25), 0);
  ports().SetInputLine(kLineMode, 1);
  EXPECT_EQ(t_.Sfr(0xFF25), kKeyFlagK0High);
  EXPECT_EQ(PendingPriority(t_.state(), kVectorK0High), 2);
}

TEST_F(KeyInterruptTest, AnUnselectedPinRaisesNothing) {
  CpuWrite(t_, 0xFF50, 0xEF);
  // Only bit 1 stays selected, so kLineCrownCw is ignored while kLineCrownCcw still raises the
  // flag they share.
  CpuWrite(t_, 0xFF51, 0x02);
  ports().SetInputLine(kLineMode, 0);
  ports().SetInputLine(kLineCrownCw, 0);
  EXPECT_EQ(t_.Sfr(0xFF25), 0);
  ports().SetInputLine(kLineCrownCcw, 0);
  EXPECT_EQ(t_.Sfr(0xFF25), kKeyFlagK1);
}

TEST(PortsTest, TheCpuCannotWriteTheInputLevels) {
  TestMachine t;
  CpuWrite(t, 0xFF54, 0x00);
  CpuWrite(t, 0xFF55, 0x00);
  EXPECT_EQ(t.Sfr(0xFF54), 0xFF);
  EXPECT_EQ(t.Sfr(0xFF55), 0xFF);
}

TEST(PortsTest, AnOutputPinShowsTheLatchAndAnInputPinTheOutside) {
  TestMachine t;
  Ports& ports = t.machine().ports();
  CpuWrite(t, 0xFF60, 0x01);
  CpuWrite(t, 0xFF62, 0x00);
  EXPECT_EQ(t.state().p0_latch, 0x00);
  EXPECT_EQ(CpuRead(t, 0xFF62), 0xFE);
  ports.SetInputLine(kLineEepromData, 1);
  EXPECT_EQ(CpuRead(t, 0xFF62) & 1, 0);
  // The outside level is stored even while the pin is an output, and shows once 0xFF60 makes it an
  // input.
  ports.SetInputLine(kLineEepromData, 0);
  EXPECT_EQ(t.state().p0_external, 0xFE);
  CpuWrite(t, 0xFF60, 0x00);
  EXPECT_EQ(CpuRead(t, 0xFF62), 0xFE);
  ports.SetInputLine(kLineEepromData, 1);
  EXPECT_EQ(CpuRead(t, 0xFF62), 0xFF);

  // P1 works the same way on its own registers.
  CpuWrite(t, 0xFF61, 0xF0);
  CpuWrite(t, 0xFF63, 0x0F);
  // A line number is the register's low byte followed by the bit, so 0x630 is bit 0 of 0xFF63. The
  // upper four pins show the latch's 0, the lower four the outside's 0xE.
  ports.SetInputLine(0x630, 0);
  EXPECT_EQ(CpuRead(t, 0xFF63), 0x0E);
}

TEST(PortsTest, LinesOutsideThePinsChangeNothing) {
  TestMachine t;
  auto before = std::make_unique<StateBlock>(t.state());
  // 0x548 and 0x628 name a bit 8, which no eight-bit port has.
  for (int line : {0x700, 0x548, 0x552, 0x628, 0x640, -1, 0x10000}) {
    t.machine().ports().SetInputLine(line, 0);
  }
  EXPECT_EQ(std::memcmp(before.get(), &t.state(), sizeof(StateBlock)), 0);
}

TEST(PortsTest, ResetRestoresLatchesAndLevelsAndPutsTheLampOut) {
  TestMachine t;
  EXPECT_EQ(t.Sfr(0xFF76), 0xF7);
  CpuWrite(t, 0xFF76, 0xFF);  // the firmware lights the lamp
  EXPECT_EQ(t.machine().ports().ReadPortBit(0x763), 1);
  CpuWrite(t, 0xFF62, 0x00);
  t.machine().ports().SetInputLine(kLineUsbRequest, 0);
  t.machine().ResetMachine();
  EXPECT_EQ(t.state().p0_latch, 0xFF);
  EXPECT_EQ(t.state().p0_external, 0xFF);
  EXPECT_EQ(t.state().p1_latch, 0xFF);
  EXPECT_EQ(t.state().p1_external, 0xFF);
  EXPECT_EQ(t.Sfr(0xFF76) & kR33Lamp, 0);
}

}  // namespace
}  // namespace orvane
