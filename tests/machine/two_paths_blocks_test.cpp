// The fast path runs ROM code in blocks: runs of instructions through fixed
// jumps and calls, tested against their horizon once. These hold it against
// the clock-by-clock loop where a block is left in the middle: an SFR write
// (an interrupt enabled, the speed switched, a timer flag cleared) and the
// interrupt accepted right after it, the divider's crossings while the
// timers run, every kind of stop landing inside a block (breakpoints, stop
// addresses, watchpoints, the end of a Step Out, time and tick limits), the
// ROM rewritten while a run goes on, and the call stack's bound crossed by
// an edit of SP.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "machine/debug/breakpoints.h"
#include "machine/debug/watchpoints.h"
#include "tests/machine/path_pair.h"

namespace orvane {
namespace {

using testing::PathPair;

// Long blocks with SFR writes, SC writes, fixed jumps and calls inside them,
// the clock timer at 32 Hz and the stopwatch at 100 Hz interrupting, and the
// CPU's speed switched in the middle of a block.
const char* const kLongBlocks = R"(
        .org 0
        .dw start
        .org 0x16               ; vector 11: stopwatch 100 Hz
        .dw lap
        .org 0x1C               ; vector 14: clock timer 32 Hz
        .dw tick
        .org 0x100
start:  LD SP, 0xF800
        LD BR, 0xFF
        LD [BR:0x20], 0x06      ; clock timer at 2, stopwatch at 1
        LD [BR:0x40], 0x03
        LD [BR:0x42], 0x03
        AND SC, 0x3F
        LD BA, 0x0102
loop:   LD HL, 0xF000
        LD A, [HL]
        ADD A, B
        LD [HL], A
        INC B
        LD IX, 0xF100
        LD [IX+2], A
        ADD A, [IX+2]
xor5a:  XOR A, 0x5A
mid:    LD B, A
        OR SC, 0xC0             ; masked from here
        INC A
        DEC B
watched: LD [IX+3], B
        SUB A, [IX+3]
        AND SC, 0x3F            ; and not from here
        LD [BR:0x22], 0x48      ; both enabled, mid-block
        INC A
        ADD A, 0x11
        LD [HL], A
        JRS on
        NOP
on:     CARS sub
        XOR [BR:0x02], 0x08     ; the other speed, mid-block
incm:   INC A
        LD [IX+4], A
        ADD A, [IX+4]
        LD [BR:0x22], 0x00      ; both disabled again
        INC B
        CP A, 0x80
        JRS NZ, loop
        JRL loop
sub:    LD B, [HL]
subm:   ADD A, B
        INC [HL]
        RET
tick:   LD [BR:0x24], 0x08
        INC [HL]
        RETE
lap:    LD [BR:0x24], 0x00
        DEC [HL]
        RETE
)";

const int64_t kEvery[] = {1, 3, 7, 61, 127, 131, 1009, 4099, 65537};

// Runs, steps and runs to an address bounded by a tick limit, so that a
// fault cannot hang the test.
bool Bounded(PathPair& pair, const std::string& what, const std::function<void(RunControl&)>& run) {
  return pair.Each(what, [&run](PathPair::Side& side) {
    side.run.SetTickLimit(2000000);
    run(side.run);
    side.run.ClearLimits();
  });
}
bool RunTo(PathPair& pair, int address) {
  return Bounded(pair, "a run to an address",
                 [address](RunControl& run) { run.RunUntil(RunMode::kUntil, address); });
}
bool RunOn(PathPair& pair) {
  return Bounded(pair, "a run", [](RunControl& run) { run.Run(); });
}

TEST(TwoPathsBlocksTest, BlocksLeftAtSfrWritesAndInterrupts) {
  for (int64_t every : kEvery) {
    SCOPED_TRACE(::testing::Message() << "stopping every " << every << " ticks");
    PathPair pair(kLongBlocks);
    if (!pair.TicksEvery(every, std::min<int64_t>(every * 500, 600000))) return;
  }
}

// Stops of every kind whose tick falls inside a block: the pair compares
// after each.
TEST(TwoPathsBlocksTest, StopsInsideBlocks) {
  PathPair pair(kLongBlocks);
  const int mid = pair.Symbol("mid");
  const int on = pair.Symbol("on");
  const int incm = pair.Symbol("incm");
  // Addresses inside the loop's blocks: an instruction in the middle of the
  // first, the one a fixed jump leads to, the one after a fixed call, one
  // in the routine.
  const int inside[] = {mid, on, incm, pair.Symbol("subm")};
  for (int address : inside) {
    SCOPED_TRACE(::testing::Message() << "at " << std::hex << address);
    if (!RunTo(pair, address)) return;
    if (!Bounded(pair, "a step over", [](RunControl& run) { run.StepOver(); })) return;
    if (!Bounded(pair, "a single step", [](RunControl& run) { run.SingleStep(); })) return;
    if (!pair.Ms(0.7)) return;  // a time limit wherever it falls
  }
  // Breakpoints on PC inside blocks: few (their ranges), many (their map),
  // and one on a register the block changes.
  auto breakpoints = [&pair](const std::vector<BreakCondition>& conditions) {
    pair.Both([&](PathPair::Side& side) {
      BreakpointList& list = side.run.breakpoints();
      while (!list.empty()) list.Remove(0);
      for (const BreakCondition& c : conditions) {
        list.Add("b");
        list.AddCondition(list.size() - 1, c);
      }
    });
  };
  auto pc_at = [](int address) {
    BreakCondition c;
    c.low = c.high = static_cast<uint32_t>(address);
    return c;
  };
  std::vector<BreakCondition> few = {pc_at(mid), pc_at(incm)};
  std::vector<BreakCondition> many;
  for (int i = 0; i < 40; ++i) many.push_back(pc_at(0x3000 + i));
  many.push_back(pc_at(on));
  BreakCondition b_high;
  FindConditionRegister("B", b_high.size, b_high.register_index);
  b_high.mask = 0xFF;
  b_high.low = 0xC0;
  b_high.high = 0xFF;
  for (const auto& list : {few, many, std::vector<BreakCondition>{b_high}}) {
    breakpoints(list);
    for (int run = 0; run < 12; ++run) {
      if (!RunOn(pair)) return;
      if (!pair.Ticks(run * 13 + 1)) return;
    }
  }
  breakpoints({});
  // Watchpoints on a byte a block writes and on a fetch inside a block.
  Watchpoint write;
  write.kinds = kAccessWrite;
  write.start = write.end = 0xF104;
  Watchpoint fetch;
  fetch.kinds = kAccessFetch;
  fetch.start = fetch.end = pair.Symbol("watched") + 1;  // an operand byte
  for (const Watchpoint& w : {write, fetch}) {
    pair.Both([&w](PathPair::Side& side) {
      WatchpointList& list = side.machine().debug().watchpoints();
      while (list.size() > 0) list.Remove(0);
      ASSERT_EQ(list.Add(w), "");
    });
    for (int run = 0; run < 10; ++run) {
      if (!RunOn(pair)) return;
    }
  }
  // Step Out of the routine: its RET lies in a block that began at the call.
  pair.Both([](PathPair::Side& side) { side.machine().debug().watchpoints().Remove(0); });
  for (int round = 0; round < 10; ++round) {
    if (!RunTo(pair, pair.Symbol("subm"))) return;
    if (!Bounded(pair, "a step out", [](RunControl& run) { run.StepOut(); })) return;
  }
}

// A run to an address below the block it starts in, which the block
// reaches through a fixed call back: the block runs one instruction at a
// time and stops there.
TEST(TwoPathsBlocksTest, ARunToAnAddressBehindAFixedCall) {
  PathPair pair(R"(
        .org 0
        .dw start
        .org 0x100
start:  LD SP, 0xF800
        JRS first
target: INC B
        RET
first:  CARS target
        ADD A, B
        JRS first
)");
  const int target = pair.Symbol("target");
  for (int round = 0; round < 8; ++round) {
    if (!RunTo(pair, target)) return;
    ASSERT_EQ(pair.fast().state().cpu.regs.pc, target);
    if (!Bounded(pair, "a single step", [](RunControl& run) { run.SingleStep(); })) return;
    if (!pair.Ticks(round * 3 + 2)) return;
  }
}

// The ROM file changed and read again while the run goes on (at the
// refreshes, where the window system works), Get ROM alike: the fast path
// must run the new bytes from the next instruction on, as the reference
// does. The access flags are cleared there too, so the fetch flags a block
// set once must be set again.
TEST(TwoPathsBlocksTest, TheRomRewrittenDuringARun) {
  PathPair pair(kLongBlocks);
  const int xor_immediate = pair.Symbol("xor5a") + 1;  // XOR A, 0x5A: its 0x5A
  const int inc_a = pair.Symbol("incm");
  pair.Both([&](PathPair::Side& side) {
    side.at_events = [&side, xor_immediate, inc_a] {
      auto& rom = side.machine().bus().WritableRom();
      const size_t n = side.event_times.size();
      rom[xor_immediate] = static_cast<uint8_t>(0x5A + n);
      // INC A (0x80) and DEC A (0x88) in turn.
      rom[inc_a] = n % 2 ? 0x88 : 0x80;
      if (n % 3 == 0) side.machine().bus().ClearAccessFlags();
    };
  });
  for (int round = 0; round < 30 && pair.same(); ++round) pair.Ms(100);
  EXPECT_EQ(pair.fast().machine().bus().rom()[pair.Symbol("xor5a")], 0x3A);  // XOR A, nn
  EXPECT_GT(pair.fast().event_times.size(), 50u);
  EXPECT_TRUE(pair.fast().t.messages().errors.empty());
}

// The call stack's bound: SP moved above the newest frame by an edit
// between runs. The clock-by-clock loop drops the frame after the next
// instruction of an operation the call stack watches SP after (LDw), even one
// that leaves SP alone; the fast path must too.
TEST(TwoPathsBlocksTest, AFrameLeftByAnEditOfSp) {
  PathPair pair(R"(
        .org 0
        .dw start
        .org 0x100
start:  LD SP, 0xF800
        LD HL, 0xF000
        LD BA, 0x1234
        CARS sub
        JRS start
sub:    LD [HL], BA
        INC A
        LD [HL], BA
        JRS sub
)");
  if (!RunTo(pair, pair.Symbol("sub"))) return;
  ASSERT_EQ(pair.fast().machine().debug().call_stack().depth(), 1);
  pair.Both([](PathPair::Side& side) { side.state().cpu.regs.sp += 4; });
  // A run long enough to go on in blocks from there.
  if (!pair.Ticks(1000)) return;
  EXPECT_EQ(pair.fast().machine().debug().call_stack().depth(), 0);
}

}  // namespace
}  // namespace orvane
