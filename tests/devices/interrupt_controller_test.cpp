#include "devices/interrupt_controller/interrupt_controller.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/devices/device_test_util.h"

namespace orvane {
namespace {

using testing::CpuWrite;
using testing::PendingPriority;
using testing::TestMachine;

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
    RequestInterrupt(s.cpu, kVectorClock32, 3);
    RequestInterrupt(s.cpu, kVectorClock32, c.priority);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(s.cpu.pending[k] >> kVectorClock32, c.words[k])
          << "priority " << c.priority << " word " << k;
    }
  }
  StateBlock s{};
  RequestInterrupt(s.cpu, 32, 3);
  RequestInterrupt(s.cpu, -1, 3);
  for (uint32_t w : s.cpu.pending) EXPECT_EQ(w, 0u);
}

// Key flags K00-K03 and K10-K11 set and enabled, both groups at priority 2.
class KeyFlagsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CpuWrite(t_, 0xFF20, 0x80);
    CpuWrite(t_, 0xFF21, 0x02);
    CpuWrite(t_, 0xFF23, 0x28);
    t_.Sfr(0xFF25) = 0x28;  // as the ports set them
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

TEST_F(KeyFlagsTest, WritingNoFlagBitClearsAllFlagsButKeepsTheRequests) {
  CpuWrite(t_, 0xFF25, 0x00);
  EXPECT_EQ(t_.Sfr(0xFF25), 0x00);
  EXPECT_EQ(PendingPriority(t_.state(), kVectorK0Low), 2);
  EXPECT_EQ(PendingPriority(t_.state(), kVectorK1), 2);
}

TEST_F(KeyFlagsTest, DisablingWithdrawsAtOnceAndRaisingK0PriorityApplies) {
  CpuWrite(t_, 0xFF20, 0xC0);
  EXPECT_EQ(PendingPriority(t_.state(), kVectorK0Low), 3);
  CpuWrite(t_, 0xFF23, 0x08);  // K1 disabled: both 0xFF23 callbacks run
  EXPECT_EQ(PendingPriority(t_.state(), kVectorK0Low), 3);
  EXPECT_EQ(PendingPriority(t_.state(), kVectorK1), 0);
}

// FMT32 and FMT1 set and enabled at clock-timer priority 1.
class TimerFlagsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CpuWrite(t_, 0xFF20, 0x01);
    t_.Sfr(0xFF24) = 0x09;
    CpuWrite(t_, 0xFF22, 0x09);
    ASSERT_EQ(PendingPriority(t_.state(), kVectorClock32), 1);
    ASSERT_EQ(PendingPriority(t_.state(), kVectorClock1), 1);
  }
  TestMachine t_;
};

TEST_F(TimerFlagsTest, AcknowledgingFmt1LeavesFmt32AndTakesTheStopwatchBits) {
  t_.Sfr(0xFF24) |= 0x70;
  CpuWrite(t_, 0xFF24, 0x01);
  EXPECT_EQ(t_.Sfr(0xFF24), 0x08);  // bits 6-4 as written: 0
  EXPECT_EQ(PendingPriority(t_.state(), kVectorClock32), 1);
  EXPECT_EQ(PendingPriority(t_.state(), kVectorClock1), 0);
}

TEST_F(TimerFlagsTest, WritingNoClockFlagClearsThemButKeepsTheRequests) {
  CpuWrite(t_, 0xFF24, 0x40);
  EXPECT_EQ(t_.Sfr(0xFF24), 0x40);
  EXPECT_EQ(PendingPriority(t_.state(), kVectorClock32), 1);
  EXPECT_EQ(PendingPriority(t_.state(), kVectorClock1), 1);
}

TEST_F(TimerFlagsTest, ClockPriorityTakesEffectAtTheGroupsNextUpdate) {
  CpuWrite(t_, 0xFF20, 0x03);
  EXPECT_EQ(PendingPriority(t_.state(), kVectorClock1), 1);
  CpuWrite(t_, 0xFF22, 0x09);
  EXPECT_EQ(PendingPriority(t_.state(), kVectorClock1), 3);
}

TEST(InterruptControllerTest, ClearingAStopwatchFlagWithdrawsItsRequestAlone) {
  TestMachine t;
  CpuWrite(t, 0xFF20, 0x08);  // stopwatch priority 2
  t.Sfr(0xFF24) = 0x50;       // FSW100 and FSW1
  t.Sfr(0xFF22) = 0x50;
  UpdateStopwatchRequests(t.machine());
  CpuWrite(t, 0xFF24, 0x40);  // FSW1 cleared
  EXPECT_EQ(PendingPriority(t.state(), kVectorStopwatch100), 2);
  EXPECT_EQ(PendingPriority(t.state(), kVectorStopwatch1), 0);
  CpuWrite(t, 0xFF24, 0x40);  // nothing cleared: nothing recomputed
  t.Sfr(0xFF22) = 0x00;
  CpuWrite(t, 0xFF24, 0x40);
  EXPECT_EQ(PendingPriority(t.state(), kVectorStopwatch100), 2);
}

TEST(InterruptControllerTest, TimerEnableWriteDoesNotRecomputeTheStopwatch) {
  TestMachine t;
  CpuWrite(t, 0xFF20, 0x08);  // stopwatch priority 2
  t.Sfr(0xFF24) = 0x40;
  t.Sfr(0xFF22) = 0x40;
  UpdateStopwatchRequests(t.machine());
  ASSERT_EQ(PendingPriority(t.state(), kVectorStopwatch100), 2);
  CpuWrite(t, 0xFF22, 0x00);
  EXPECT_EQ(PendingPriority(t.state(), kVectorStopwatch100), 2);
  UpdateStopwatchRequests(t.machine());
  EXPECT_EQ(PendingPriority(t.state(), kVectorStopwatch100), 0);
}

TEST(InterruptControllerTest, CallbacksAreInstalledOnceWhateverTheResets) {
  TestMachine t;
  t.machine().ResetMachine();
  const Bus& bus = t.machine().bus();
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
  t.machine().ResetMachine();
  ASSERT_EQ(PendingPriority(t.state(), kVectorClock1), 0);
  ASSERT_TRUE(t.machine().LoadState(file));
  EXPECT_EQ(PendingPriority(t.state(), kVectorClock1), 2);
}

}  // namespace
}  // namespace orvane
