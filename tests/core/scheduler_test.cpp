// The clock scheduler, the machine reset, and state blocks of any content.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "core/emulation_error.h"
#include "machine/machine.h"
#include "tests/support/test_machine.h"

namespace orvane {
namespace {

using testing::TestMachine;

const char* const kSpin = ".org 0\n.dw 0x100\n.org 0x100\nloop: JRS loop\n";

TEST(SchedulerTest, LowSpeedTicksAreOsc1PeriodsAndCpuClocks) {
  TestMachine t(kSpin);
  t.Ticks(1);
  EXPECT_EQ(t.state().cpu.clocks_done, 1);
  t.Ticks(32767);
  EXPECT_EQ(t.state().time_ms, 1000.0);  // exact: 1/32768 s is a binary fraction
}

TEST(SchedulerTest, HighSpeedGivesOsc1EverySixtyFirstTick) {
  TestMachine t(kSpin);
  t.Sfr(0xFF02) |= 0x08;
  t.Sfr(0xFF40) = 0x01;  // the clock timer counts OSC1 ticks
  t.Ticks(60);
  EXPECT_EQ(t.state().clock_timer_divider, 0);
  EXPECT_EQ(t.state().high_speed_divider, 60);
  t.Ticks(1);
  EXPECT_EQ(t.state().clock_timer_divider, 1);
  EXPECT_EQ(t.state().high_speed_divider, 0);
  t.Ticks(61 * 32768 - 61);
  EXPECT_NEAR(t.state().time_ms, 999.999668, 1e-6);
}

TEST(SchedulerTest, TheSpeedSwitchTakesEffectOnTheNextTickAndTheDividerIsKept) {
  TestMachine t(".org 0\n.dw 0x100\n.org 0x100\n"
                "  LD BR, 0xFF\n"
                "  LD [BR:0x02], 0x08\n"  // 3 bytes, 4 cycles: completes on clock 8
                "  LD [BR:0x02], 0x00\n"
                "loop: JRS loop\n");
  t.StepInstruction();
  t.Ticks(7);
  double before = t.state().time_ms;
  t.Ticks(1);  // this tick completes the write at low speed
  EXPECT_TRUE(t.machine().HighSpeed());
  EXPECT_NEAR(t.state().time_ms - before, kLowSpeedTickMs, 1e-12);
  before = t.state().time_ms;
  t.Ticks(1);
  EXPECT_NEAR(t.state().time_ms - before, kHighSpeedTickMs, 1e-12);
  t.StepInstruction();  // back to low speed after 8 high-speed ticks
  EXPECT_FALSE(t.machine().HighSpeed());
  const int32_t divider = t.state().high_speed_divider;
  EXPECT_GT(divider, 0);
  t.Ticks(100);
  EXPECT_EQ(t.state().high_speed_divider, divider);
}

TEST(SchedulerTest, AHaltedCpuStillLetsTimeRun) {
  TestMachine t(".org 0\n.dw 0x100\n.org 0x100\n  HALT\n");
  t.StepInstruction();
  ASSERT_EQ(t.state().cpu.halted, 1);
  t.Sfr(0xFF40) = 0x01;
  t.Ticks(128);
  EXPECT_EQ(t.Sfr(0xFF41), 1);
  EXPECT_DOUBLE_EQ(t.state().time_ms, 134 * kLowSpeedTickMs);  // 6 clocks of HALT, then 128
}

TEST(ResetTest, ResetErasesTheEepromAndTimeButKeepsRomAndFlags) {
  TestMachine t(kSpin);
  t.Ticks(1000);
  t.state().eeprom[5] = 0x12;
  t.state().ram[3] = 7;
  t.machine().bus().ReadByte(0x200, kAccessRead);
  const uint8_t rom_byte = t.machine().bus().rom()[0x100];
  t.machine().ResetMachine();
  EXPECT_EQ(t.state().time_ms, 0.0);
  for (int i = 0; i < kEepromSize; ++i) ASSERT_EQ(t.state().eeprom[i], 0xFF) << i;
  EXPECT_EQ(t.state().ram[3], 0);
  EXPECT_EQ(t.machine().bus().rom()[0x100], rom_byte);
  EXPECT_EQ(t.machine().bus().access_flags()[0x200], kAccessRead);
  EXPECT_EQ(t.regs().pc, 0x100);
}

// Whatever a state file holds, running it ends at worst in an emulation error.
// Reserved bytes are never written by the emulation: what a state file
// carries there survives every reset, the CPU's own among them.
TEST(ResetTest, ReservedBytesKeepWhatAStateFileBrought) {
  struct Reserved {
    size_t offset, length;
  };
  const Reserved reserved[] = {{0x0001, 1}, {0x001D, 3}, {0x0AD7, 1}, {0x0AF1, 1},
                               {0x8BFE, 2}, {0x8C0C, 4}, {0x8C1C, 4}};
  TestMachine t(kSpin);
  uint8_t* bytes = StateBytes(t.state());
  for (const Reserved& r : reserved) std::memset(bytes + r.offset, 0xA5, r.length);
  t.state().cpu.halted = 1;
  ASSERT_TRUE(t.machine().SaveState(t.dir().File("reserved.sta")));
  t.machine().ResetMachine();
  ASSERT_TRUE(t.machine().LoadState(t.dir().File("reserved.sta")));
  for (int reset = 0; reset < 2; ++reset) {
    t.machine().ResetMachine();
    for (const Reserved& r : reserved) {
      for (size_t i = 0; i < r.length; ++i) {
        EXPECT_EQ(bytes[r.offset + i], 0xA5) << std::hex << "offset " << r.offset + i;
      }
    }
  }
  EXPECT_EQ(t.state().cpu.halted, 0);  // the fields around them are reset
  EXPECT_EQ(t.state().cpu.operation, kBad);
}

TEST(StateContentTest, OutOfRangeFieldsRaiseErrorsInsteadOfStrayAccesses) {
  struct Case {
    const char* what;
    void (*corrupt)(CpuState&);
  } cases[] = {
      {"operation number", [](CpuState& c) { c.operation = 200; }},
      {"descriptor kind", [](CpuState& c) { c.operand1 = {9, 0, 0}; }},
      {"byte register position", [](CpuState& c) { c.operand1 = {kOperandRegister, 0, 20}; }},
      {"word register index", [](CpuState& c) { c.operand1 = {kOperandRegister, 1, 10}; }},
  };
  for (const Case& c : cases) {
    TestMachine t(kSpin);
    CpuState& cpu = t.state().cpu;
    cpu.operation = kLd;  // LD op1, op2 on the next clock
    cpu.operand1 = {kOperandRegister, 0, 0};
    cpu.operand2 = {kOperandRegister, 0, 1};
    cpu.clocks_needed = 2;
    cpu.clocks_done = 1;
    c.corrupt(cpu);
    EXPECT_THROW(t.Ticks(1), EmulationError) << c.what;
  }
}

TEST(StateContentTest, CountersBeyondTheirRangeRunAsTheAlgorithmsSay) {
  TestMachine t(kSpin);
  t.state().cpu.clocks_done = 50;  // past the clocks needed: a boundary
  t.state().cpu.halted = 2;        // only 1 halts
  t.state().cpu.table_index = 5000;
  t.Sfr(0xFF02) |= 0x08;
  t.state().high_speed_divider = 1000;  // at least 61: OSC1 at once
  t.Ticks(1);
  EXPECT_EQ(t.state().high_speed_divider, 0);
  EXPECT_EQ(t.state().cpu.clocks_done, 1);
  EXPECT_EQ(t.state().cpu.table_index, 0xF1);  // JRS decoded
}

TEST(StateContentTest, RandomBlocksRunWithoutStrayAccesses) {
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    TestMachine t(kSpin);
    uint8_t* bytes = StateBytes(t.state());
    for (int i = 0; i < kStateBlockSize; ++i) bytes[i] = static_cast<uint8_t>(random());
    if (round % 2) t.state().time_ms = 0;  // half of them with a sane clock
    try {
      t.Ticks(3000);
    } catch (const EmulationError&) {
    }
  }
}

}  // namespace
}  // namespace orvane
