/*
 * Checks how flags, enables and priorities in the registers 0xFF20 to 0xFF25 become pending
 * requests for the CPU. A request is held as one bit per vector in four words, and a test reads it
 * back as a single priority. CPU writes recompute requests through bus callbacks; registers set
 * directly do not, so those setups call the update functions or make a CPU write afterwards. The
 * fixtures cover each group of sources by hand, and a long pseudo-random run then checks the same
 * rule for all ten sources at once.
 */
#include "devices/interrupt_controller/interrupt_controller.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/devices/device_test_util.h"

namespace orvane {
namespace {

using testing::CpuWrite;
using testing::PendingPriority;
using testing::TestMachine;

// A request at priority n sets the vector's bit in the first n words: priority 2 gives 1, 1, 0, 0.
// Out of range below, -1 acts as 0.
TEST(InterruptControllerTest, RequestPriorityFillsTheWordsBelowIt) {
  struct Case {
    int priority;
    uint32_t words[4];
  };
  const Case cases[] = {
      {0, {0, 0, 0, 0}}, {1, {1, 0, 0, 0}}, {2, {1, 1, 0, 0}},
      {3, {1, 1, 1, 0}}, {4, {1, 1, 1, 1}}, {-1, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    StateBlock s{};
    // Starting from priority 3 means each lower case also has to clear bits, not only set them.
    RequestInterrupt(s.cpu, kVectorClock32, 3);
    RequestInterrupt(s.cpu, kVectorClock32, c.priority);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(s.cpu.pending[k] >> kVectorClock32, c.words[k])
          << "priority " << c.priority << " word " << k;
    }
  }
  StateBlock s{};
  // A word has 32 bits, so vectors 32 and -1 have no place in it and must be ignored; shifting by
  // such an amount is undefined in C++.
  RequestInterrupt(s.cpu, 32, 3);
  RequestInterrupt(s.cpu, -1, 3);
  for (uint32_t w : s.cpu.pending) EXPECT_EQ(w, 0u);
}

// Key flags K00-K03 and K10-K11 set and enabled, both groups at priority 2.
class KeyFlagsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // K0's priority is in bits 7-6 of 0xFF20, so 0x80 means 2; K1's is in bits 1-0 of 0xFF21.
    CpuWrite(t_, 0xFF20, 0x80);
    CpuWrite(t_, 0xFF21, 0x02);
    CpuWrite(t_, 0xFF23, 0x28);
    t_.Sfr(0xFF25) = 0x28;  // as the ports set them
    // The flags were stored without the bus, because a CPU write of 1 would acknowledge them. No
    // callback ran for that store, so the requests are brought up to date here.
    UpdateK0Requests(t_.machine());
    UpdateK1Requests(t_.machine());
    ASSERT_EQ(PendingPriority(t_.state(), kVectorK0Low), 2);
    ASSERT_EQ(PendingPriority(t_.state(), kVectorK1), 2);
  }
  TestMachine t_;
};

TEST_F(KeyFlagsTest, WritingOneAcknowledgesThatFlagAlone) {
  CpuWrite(t_, 0xFF25, 0x08);
  EXPECT_EQ(t_.Sfr(0xFF25), 0x20);
  EXPECT_EQ(PendingPriority(t_.state(), kVectorK0Low), 0);
  EXPECT_EQ(PendingPriority(t_.state(), kVectorK1), 2);
}

TEST_F(KeyFlagsTest, WritingNoFlagBitClearsAllFlagsAndWithdrawsTheirRequests) {
  // Zero is a special case: it acknowledges every key flag, where a 1 bit acknowledges only its
  // own.
  CpuWrite(t_, 0xFF25, 0x00);
  EXPECT_EQ(t_.Sfr(0xFF25), 0x00);
  EXPECT_EQ(PendingPriority(t_.state(), kVectorK0Low), 0);
  EXPECT_EQ(PendingPriority(t_.state(), kVectorK1), 0);
}

TEST_F(KeyFlagsTest, DisablingWithdrawsAtOnceAndRaisingK0PriorityApplies) {
  CpuWrite(t_, 0xFF20, 0xC0);
  EXPECT_EQ(PendingPriority(t_.state(), kVectorK0Low), 3);
  // K0 and K1 share this enable register. K0's callback must leave its request at 3 while K1's
  // withdraws the other one.
  CpuWrite(t_, 0xFF23, 0x08);  // K1 disabled: both 0xFF23 callbacks run
  EXPECT_EQ(PendingPriority(t_.state(), kVectorK0Low), 3);
  EXPECT_EQ(PendingPriority(t_.state(), kVectorK1), 0);
}

// FMT32 and FMT1 set and enabled at clock-timer priority 1.
class TimerFlagsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CpuWrite(t_, 0xFF20, 0x01);
    // The flags have to be in place before the enables are written, since the callback of that
    // write computes the requests.
    t_.Sfr(0xFF24) = 0x09;
    CpuWrite(t_, 0xFF22, 0x09);
    ASSERT_EQ(PendingPriority(t_.state(), kVectorClock32), 1);
    ASSERT_EQ(PendingPriority(t_.state(), kVectorClock1), 1);
  }
  TestMachine t_;
};

TEST_F(TimerFlagsTest, AcknowledgingFmt1LeavesFmt32AndTakesTheStopwatchBits) {
  t_.Sfr(0xFF24) |= 0x70;
  // The register holds 0x79 before the write. The 1 clears FMT1, FMT32 keeps its 0x08 because some
  // clock flag bit was written, and the upper three bits take the written zeros.
  CpuWrite(t_, 0xFF24, 0x01);
  EXPECT_EQ(t_.Sfr(0xFF24), 0x08);  // bits 6-4 as written: 0
  EXPECT_EQ(PendingPriority(t_.state(), kVectorClock32), 1);
  EXPECT_EQ(PendingPriority(t_.state(), kVectorClock1), 0);
}

TEST_F(TimerFlagsTest, WritingNoClockFlagClearsThemAndWithdrawsTheirRequests) {
  // The low four bits are 0, which clears all the clock flags, while bit 6 is stored as written
  // even though it was 0 before.
  CpuWrite(t_, 0xFF24, 0x40);
  EXPECT_EQ(t_.Sfr(0xFF24), 0x40);
  EXPECT_EQ(PendingPriority(t_.state(), kVectorClock32), 0);
  EXPECT_EQ(PendingPriority(t_.state(), kVectorClock1), 0);
}

TEST_F(TimerFlagsTest, ClockPriorityTakesEffectAtOnce) {
  CpuWrite(t_, 0xFF20, 0x03);
  EXPECT_EQ(PendingPriority(t_.state(), kVectorClock1), 3);
  // Priority 0 means no request at all, although both flags and enables are still set.
  CpuWrite(t_, 0xFF20, 0x00);
  EXPECT_EQ(PendingPriority(t_.state(), kVectorClock1), 0);
  EXPECT_EQ(PendingPriority(t_.state(), kVectorClock32), 0);
}

// FSW100 and FSW1 set and enabled at stopwatch priority 2.
class StopwatchFlagsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stopwatch priority is in bits 3-2 of 0xFF20, so 0x08 means 2.
    CpuWrite(t_, 0xFF20, 0x08);
    t_.Sfr(0xFF24) = 0x50;  // as the stopwatch raises them
    t_.Sfr(0xFF22) = 0x50;
    // Flags and enables were both set directly, so without this call nothing would be pending.
    UpdateStopwatchRequests(t_.machine());
    ASSERT_EQ(PendingPriority(t_.state(), kVectorStopwatch100), 2);
    ASSERT_EQ(PendingPriority(t_.state(), kVectorStopwatch1), 2);
  }
  TestMachine t_;
};

TEST_F(StopwatchFlagsTest, ClearingAFlagWithdrawsItsRequestAlone) {
  // Stopwatch flags are stored as written, the opposite of the clock flags: the 1 in bit 6 keeps
  // FSW100 and the 0 in bit 4 clears FSW1.
  CpuWrite(t_, 0xFF24, 0x40);  // FSW1 cleared
  EXPECT_EQ(PendingPriority(t_.state(), kVectorStopwatch100), 2);
  EXPECT_EQ(PendingPriority(t_.state(), kVectorStopwatch1), 0);
}

TEST_F(StopwatchFlagsTest, DisablingOrLoweringThePriorityWithdrawsAtOnce) {
  CpuWrite(t_, 0xFF22, 0x10);  // ESW100 off
  EXPECT_EQ(PendingPriority(t_.state(), kVectorStopwatch100), 0);
  EXPECT_EQ(PendingPriority(t_.state(), kVectorStopwatch1), 2);
  CpuWrite(t_, 0xFF20, 0x04);
  EXPECT_EQ(PendingPriority(t_.state(), kVectorStopwatch1), 1);
  CpuWrite(t_, 0xFF20, 0x00);
  EXPECT_EQ(PendingPriority(t_.state(), kVectorStopwatch1), 0);
  EXPECT_EQ(t_.Sfr(0xFF24), 0x50);  // the flags stay
}

// The one rule behind every write: once the CPU has written any of the six
// registers, each source requests its group's priority exactly while its flag
// and enable are both 1. Devices raise flags in between, as they do.
TEST(InterruptControllerTest, AfterEveryWriteEachSourceFollowsItsFlagEnableAndPriority) {
  // Says where a source's inputs are: one bit mask serves both its enable and flag registers, and
  // shift finds its two-bit priority. With 0xFF20 at 0x4B, K0 has priority 1, the stopwatch 2 and
  // the clock timer 3.
  struct Source {
    int vector;
    int enable_sfr, flag_sfr;
    uint8_t bit;
    int priority_sfr, shift;
  };
  const Source sources[] = {
      {kVectorK1, 0xFF23, 0xFF25, 0x20, 0xFF21, 0},
      {kVectorK0High, 0xFF23, 0xFF25, 0x10, 0xFF20, 6},
      {kVectorK0Low, 0xFF23, 0xFF25, 0x08, 0xFF20, 6},
      {kVectorStopwatch100, 0xFF22, 0xFF24, 0x40, 0xFF20, 2},
      {kVectorStopwatch10, 0xFF22, 0xFF24, 0x20, 0xFF20, 2},
      {kVectorStopwatch1, 0xFF22, 0xFF24, 0x10, 0xFF20, 2},
      {kVectorClock32, 0xFF22, 0xFF24, 0x08, 0xFF20, 0},
      {kVectorClock8, 0xFF22, 0xFF24, 0x04, 0xFF20, 0},
      {kVectorClock2, 0xFF22, 0xFF24, 0x02, 0xFF20, 0},
      {kVectorClock1, 0xFF22, 0xFF24, 0x01, 0xFF20, 0},
  };
  TestMachine t;
  uint32_t seed = 12345;
  // A fixed seed makes a failure repeatable. The byte is taken from bits 16-23 because the low
  // bits of this kind of generator repeat after very few steps.
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<uint8_t>(seed >> 16);
  };
  for (int i = 0; i < 2000; ++i) {
    switch (next() % 3) {
      case 0:
        RaiseTimerFlags(t.machine(), next() & 0x0F, UpdateClockTimerRequests);
        break;
      case 1:
        RaiseTimerFlags(t.machine(), next() & 0x70, UpdateStopwatchRequests);
        break;
      default:
        t.Sfr(0xFF25) |= next() & kKeyFlags;  // as the key inputs raise them
        UpdateK0Requests(t.machine());
        UpdateK1Requests(t.machine());
    }
    // The address and value are drawn in separate statements, which fixes the order of the two
    // calls and so the sequence.
    const int address = 0xFF20 + next() % 6;
    const uint8_t value = next();
    CpuWrite(t, address, value);
    // Every source is checked, not only those the written register governs, so a write that
    // disturbs another group is caught too.
    for (const Source& s : sources) {
      const bool on = (t.Sfr(s.enable_sfr) & t.Sfr(s.flag_sfr) & s.bit) != 0;
      const int priority = (t.Sfr(s.priority_sfr) >> s.shift) & 3;
      ASSERT_EQ(PendingPriority(t.state(), s.vector), on ? priority : 0)
          << "source " << s.vector << " after writing " << std::hex << int{value} << " to "
          << address << " (write " << std::dec << i << ")";
    }
  }
}

TEST(InterruptControllerTest, CallbacksAreInstalledOnceWhateverTheResets) {
  TestMachine t;
  t.machine().ResetMachine();
  const Bus& bus = t.machine().bus();
  // A second installation would run the same callback twice for each write. 0xFF23 is counted
  // apart because K0 and K1 each install one there.
  for (int offset : {0x20, 0x21, 0x22, 0x24, 0x25}) {
    EXPECT_EQ(bus.CallbackCount(kCallbackWrite, offset), 1) << std::hex << offset;
  }
  EXPECT_EQ(bus.CallbackCount(kCallbackWrite, 0x23), 2);
}

TEST(InterruptControllerTest, APendingRequestSurvivesSaveAndLoad) {
  TestMachine t;
  CpuWrite(t, 0xFF20, 0x02);
  t.Sfr(0xFF24) = 0x01;
  CpuWrite(t, 0xFF22, 0x01);
  ASSERT_EQ(PendingPriority(t.state(), kVectorClock1), 2);
  std::string file = t.dir().File("pending.sta");
  ASSERT_TRUE(t.machine().SaveState(file));
  // The reset empties the pending words first, so the priority 2 seen after loading can only come
  // from the file.
  t.machine().ResetMachine();
  ASSERT_EQ(PendingPriority(t.state(), kVectorClock1), 0);
  ASSERT_TRUE(t.machine().LoadState(file));
  EXPECT_EQ(PendingPriority(t.state(), kVectorClock1), 2);
}

}  // namespace
}  // namespace orvane
