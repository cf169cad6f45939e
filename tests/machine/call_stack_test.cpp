/*
 * Runs small assembled programs and checks the debugger's record of the calls that are still open.
 * A Rig loads a source and runs it to a label, after which the recorded frames are compared with
 * symbol addresses and with SP values counted down from 0xF800. Step Out, steps backwards, resets
 * and state loads then act on the same machine, to show which frames they end or bring back. Code
 * addresses come from the program's symbols but the SP values are fixed numbers, so changing what
 * a program pushes changes those too.
 */
#include "machine/debug/call_stack.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cpu/labels.h"
#include "machine/debug/debug_text.h"
#include "machine/machine.h"
#include "machine/run_control.h"
#include "tests/support/run_rig.h"

namespace orvane {
namespace {

std::string Hex4(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

struct Rig : testing::RunRig {
  // The limit is in emulated milliseconds and ends a run whose cursor address is never reached. It
  // has to stay above the second or so that the 1 Hz interrupt test may wait.
  explicit Rig(const std::string& source) : RunRig(source) { run.SetTimeLimit(5000); }
  const CallStack& calls() { return t.machine().debug().call_stack(); }
  std::vector<CallFrame> Frames() {
    std::vector<CallFrame> frames;
    calls().SaveTo(frames);
    return frames;
  }
};

// main calls outer, outer calls inner through CALL, inner runs INT.
const char* const kNested =
    ".org 0\n.dw start\n"
    ".org 0x40\n.dw service\n"
    ".org 0x100\n"
    "start:  LD SP, 0xF800\n"
    "main:   CARS outer\n"
    "back:   JRS main\n"
    "outer:  LD A, 1\n"
    "        CALL [inner_cell]\n"
    "o_ret:  LD A, 2\n"
    "        RET\n"
    "inner:  CP A, 1\n"
    "        CARS NZ, outer\n"  // not taken: A is 1
    "        INT 0x40\n"
    "i_ret:  NOP\n"
    "        RET\n"
    "service: NOP\n"
    "        RETE\n"
    "inner_cell: .dw inner\n";

TEST(CallStackTest, FollowsCallsAndIntAndStepOutLeavesOneFrame) {
  Rig r(kNested);
  r.run.RunToCursor(r.t.Symbol("service"));
  const std::vector<CallFrame> frames = r.Frames();
  ASSERT_EQ(frames.size(), 3u);  // the CARS NZ that was not taken pushed nothing
  EXPECT_EQ(frames[0],
            (CallFrame{static_cast<uint16_t>(r.t.Symbol("back")),
                       static_cast<uint16_t>(r.t.Symbol("main")),
                       static_cast<uint16_t>(r.t.Symbol("outer")), 0xF7FE, FrameKind::kCall, 0}));
  EXPECT_EQ(frames[1].return_address, r.t.Symbol("o_ret"));
  EXPECT_EQ(frames[1].entry, r.t.Symbol("inner"));
  EXPECT_EQ(frames[1].sp, 0xF7FC);
  EXPECT_EQ(frames[2].kind, FrameKind::kInt);
  EXPECT_EQ(frames[2].vector, 0x40);
  EXPECT_EQ(frames[2].return_address, r.t.Symbol("i_ret"));
  // Two bytes for the CARS, two for the CALL and three for the INT: 0xF800 - 2 - 2 - 3 = 0xF7F9.
  EXPECT_EQ(frames[2].sp, 0xF7F9);

  // With a label for inner alone, the first text names its entry while the second falls back to
  // the hex address of service.
  Labels labels;
  labels.Set(r.t.Symbol("inner"), "inner");
  // "from" gives the calling instruction: LD A, 1 takes two bytes, so the CALL sits at outer + 2.
  EXPECT_EQ(CallFrameText(frames[1], labels),
            Hex4(r.t.Symbol("o_ret")) + " inner  from " + Hex4(r.t.Symbol("outer") + 2));
  EXPECT_EQ(CallFrameText(frames[2], labels).substr(4),
            " INT 40 " + Hex4(r.t.Symbol("service")) + "  from " + Hex4(r.t.Symbol("i_ret") - 2));

  // Each Step Out ends one frame, right after the instruction that ended it.
  const int expected_pc[] = {r.t.Symbol("i_ret"), r.t.Symbol("o_ret"), r.t.Symbol("back")};
  // The RETE and then the two RETs bring the depth to 2, 1 and 0. Equal clock counts show that the
  // step stopped with its instruction complete.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(r.run.StepOut());
    EXPECT_EQ(r.calls().depth(), 2 - i);
    EXPECT_EQ(r.t.regs().pc, expected_pc[i]);
    EXPECT_EQ(r.t.state().cpu.clocks_done, r.t.state().cpu.clocks_needed);
  }
  EXPECT_FALSE(r.run.StepOut());  // nothing left to step out of
  EXPECT_EQ(r.t.messages().infos.back(), kNoFrameToStepOut);
  EXPECT_EQ(r.t.regs().pc, r.t.Symbol("back"));
}

// The 1 Hz interrupt arrives while main counts in a loop.
const char* const kInterrupted =
    ".org 0\n.dw start\n"
    ".org 0x22\n.dw second\n"
    ".org 0x100\n"
    "start:  LD SP, 0xF800\n"
    "        LD BR, 0xFF\n"
    "        LD [BR:0x20], 0x01\n"
    "        LD [BR:0x22], 0x01\n"
    "        LD [BR:0x40], 0x01\n"
    "        AND SC, 0x3F\n"
    "loop:   INC B\n"
    "        JRS loop\n"
    "second: LD [BR:0x24], 0x01\n"
    "        CARS work\n"
    "        RETE\n"
    "work:   RET\n";

TEST(CallStackTest, StepOutOfAnInterruptHandlerReturnsToTheInterruptedCode) {
  Rig r(kInterrupted);
  r.run.RunToCursor(r.t.Symbol("work"));
  ASSERT_EQ(r.calls().depth(), 2);
  // Held by value, because the steps below remove this frame from the live call stack.
  const CallFrame entry = r.calls().frame(0);
  EXPECT_EQ(entry.kind, FrameKind::kInterrupt);
  // Interrupt vectors count two-byte table cells: the one at 0x22 is number 0x22 / 2 = 17.
  EXPECT_EQ(entry.vector, 17);
  EXPECT_EQ(entry.entry, r.t.Symbol("second"));
  // The interrupt may arrive before either instruction of the loop, and INC B is one byte long.
  EXPECT_TRUE(entry.return_address == r.t.Symbol("loop") ||
              entry.return_address == r.t.Symbol("loop") + 1);
  // No instruction made this call, so the caller is the interrupted address itself.
  EXPECT_EQ(entry.caller, entry.return_address);
  ASSERT_TRUE(r.run.StepOut());  // out of work
  ASSERT_TRUE(r.run.StepOut());  // out of the handler: RETE
  EXPECT_EQ(r.calls().depth(), 0);
  EXPECT_EQ(r.t.regs().pc, entry.return_address);
}

// A routine that gives up and restarts the main loop with a fresh stack.
const char* const kRestarts =
    ".org 0\n.dw start\n.org 0x100\n"
    "start:  LD SP, 0xF800\n"
    "main:   CARS task\n"
    "        JRS main\n"
    "task:   CARS helper\n"
    "        RET\n"
    "helper: PUSH BA\n"
    "        PUSH BA\n"
    "        LD SP, 0xF800\n"
    "reset_sp: PUSH BA\n"  // SP back below the dropped frames
    "        PUSH BA\n"
    "        PUSH BA\n"
    "        JRS main\n";

TEST(CallStackTest, FramesAboveSpAreDroppedWhenFirmwareResetsTheStack) {
  Rig r(kRestarts);
  r.run.RunToCursor(r.t.Symbol("helper"));
  ASSERT_EQ(r.calls().depth(), 2);
  ASSERT_TRUE(r.run.StepOut());  // helper never returns: the reset ends its frame
  EXPECT_EQ(r.t.regs().pc, r.t.Symbol("reset_sp"));
  EXPECT_EQ(r.calls().depth(), 0);  // task's frame lay above it too
  r.run.RunToCursor(r.t.Symbol("helper"));
  EXPECT_EQ(r.calls().depth(), 2);  // the stale frames did not come back
  // The three pushes after the reset leave SP at 0xF7FA, so the new call to task puts its frame at
  // 0xF7F8, not at 0xF7FE as in the first round.
  EXPECT_EQ(r.calls().frame(0).sp, 0xF7F8);
}

// POP HL moves SP back above the return address, which ends the frame with no RET. Step Out
// therefore stops at the JP, before the jump is made.
TEST(CallStackTest, APoppedReturnAddressEndsItsFrame) {
  Rig r(
      ".org 0\n.dw start\n.org 0x100\n"
      "start:  LD SP, 0xF800\n"
      "        CARS sub\n"
      "        JRS start\n"
      "sub:    POP HL\n"
      "popped: JP HL\n");
  r.run.RunToCursor(r.t.Symbol("sub"));
  ASSERT_EQ(r.calls().depth(), 1);
  ASSERT_TRUE(r.run.StepOut());
  EXPECT_EQ(r.t.regs().pc, r.t.Symbol("popped"));
}

TEST(CallStackTest, StepBackwardsRestoresTheStackOfEachSnapshot) {
  Rig r(kNested);
  // The log must be on before the first step, as the steps backwards rely on what it records.
  r.run.SetLogActive(true);
  std::vector<std::vector<CallFrame>> seen;
  for (int i = 0; i < 40; ++i) {
    // Taken before step i runs, so seen[i] is what undoing step i must restore. A round of the
    // program is 13 instructions, so 40 steps cross the calls, the INT and the returns about three
    // times.
    seen.push_back(r.Frames());
    r.run.SingleStep();
  }
  for (int i = 39; i >= 0; --i) {
    r.run.StepBackwards();
    ASSERT_EQ(r.Frames(), seen[i]) << "step " << i;
  }
}

TEST(CallStackTest, ResetAndStateLoadsClearTheStack) {
  Rig r(kNested);
  const std::string file = r.t.dir().path() + "s.sta";
  r.run.RunToCursor(r.t.Symbol("inner"));
  ASSERT_TRUE(r.t.machine().SaveState(file));
  ASSERT_EQ(r.calls().depth(), 2);
  r.t.machine().ResetMachine();
  EXPECT_EQ(r.calls().depth(), 0);
  // Fills the stack again after the reset, so that the depth of 0 below can come from the load
  // alone.
  r.run.RunToCursor(r.t.Symbol("inner"));
  ASSERT_TRUE(r.t.machine().LoadState(file));
  EXPECT_EQ(r.calls().depth(), 0);
  // From there the frames pushed after the load are followed as usual.
  r.run.RunToCursor(r.t.Symbol("service"));
  // The program is three levels deep here, but the two calls made before the save are unknown
  // after the load; the INT is the one frame.
  EXPECT_EQ(r.calls().depth(), 1);
}

}  // namespace
}  // namespace orvane
