// Breakpoints: the check's rising edge on the registers, the list's edits,
// the window's line texts, and the check inside the run loop.
#include "machine/debug/breakpoints.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "machine/debug/breakpoint_text.h"
#include "machine/run_control.h"
#include "tests/support/run_rig.h"
#include "tests/support/test_machine.h"

namespace orvane {
namespace {

using testing::TestMachine;

BreakCondition Condition(const char* name, uint32_t mask, uint32_t low, uint32_t high) {
  BreakCondition c;
  EXPECT_TRUE(FindConditionRegister(name, c.size, c.register_index)) << name;
  c.mask = mask;
  c.low = low;
  c.high = high;
  return c;
}

TEST(BreakpointCheckTest, ConditionsReadTheirRegisterMaskedAndCompareUnsigned) {
  RegisterFile regs{};
  regs.xp = 0x34;
  regs.yp = 0x12;
  regs.sc = 0xC5;
  regs.pc = 0x8001;
  regs.a = 0x80;
  struct Case {
    BreakCondition condition;
    bool satisfied;
  } cases[] = {
      {Condition("SC", 0xFF, 0xC5, 0xC5), true},        // byte index 18 is SC
      {Condition("SC", 0x0F, 0x05, 0x05), true},        // only the masked bits count
      {Condition("IP", 0xFFFF, 0x1234, 0x1234), true},  // word index 2: XP low, YP high
      {Condition("IP", 0xFFFF, 0x3412, 0x3412), false},
      {Condition("high(PC)", 0xFF, 0x80, 0x80), true},
      {Condition("PC", 0xFFFF, 0x8000, 0xFFFF), true},  // unsigned: 0x8001 is not negative
      {Condition("A", 0xFF, 0x7F, 0x81), true},
      {Condition("A", 0xFF, 0x81, 0x7F), false},  // low above high is never satisfied
      {Condition("A", 0xFF, 0x100, 0x1FF), false},
  };
  for (const Case& c : cases) {
    BreakpointList list;
    list.Add("b");
    ASSERT_TRUE(list.AddCondition(0, c.condition));
    EXPECT_EQ(list.CheckBreakpoints(regs), c.satisfied) << ConditionText(c.condition);
    EXPECT_EQ(list[0].conditions[0].satisfied, c.satisfied) << ConditionText(c.condition);
    EXPECT_EQ(list[0].last_state, c.satisfied);
  }
}

TEST(BreakpointCheckTest, FiresOnTheRisingEdgeOfItsEnabledConditions) {
  BreakpointList list;
  RegisterFile regs{};
  list.Add("none");  // no conditions: never true
  list.Add("disabled conditions");
  BreakCondition never = Condition("A", 0xFF, 0x50, 0x50);
  never.enabled = false;
  list.AddCondition(1, never);
  list.AddCondition(1, never);

  // All conditions disabled: true, so it fires once and then holds.
  EXPECT_TRUE(list.CheckBreakpoints(regs));
  EXPECT_FALSE(list[0].fired);
  EXPECT_TRUE(list[1].fired);
  EXPECT_FALSE(list[1].conditions[0].satisfied);  // evaluated all the same
  regs.a = 1;
  EXPECT_FALSE(list.CheckBreakpoints(regs));
  EXPECT_FALSE(list[0].last_state);
  EXPECT_TRUE(list[1].last_state);

  // A disabled breakpoint follows the machine without firing; enabled while
  // its condition holds, it stays quiet until the condition falls and rises.
  list.Add("a is 2");
  list.AddCondition(2, Condition("A", 0xFF, 2, 2));
  list.SetEnabled(2, false);
  regs.a = 2;
  EXPECT_FALSE(list.CheckBreakpoints(regs));
  EXPECT_TRUE(list[2].last_state);
  list.SetEnabled(2, true);
  EXPECT_FALSE(list.CheckBreakpoints(regs));
  regs.a = 3;
  EXPECT_FALSE(list.CheckBreakpoints(regs));
  regs.a = 2;
  EXPECT_TRUE(list.CheckBreakpoints(regs));
  EXPECT_TRUE(list[2].fired);
  EXPECT_EQ(list.stops(), 2u);
}

// The check as its rule reads, record by record, on plain copies of the
// breakpoints: each condition's register read byte or word from the
// register file, masked, compared unsigned; the state the AND of the
// enabled ones (false without conditions); it fires when the state rises
// while the breakpoint is enabled; the last state follows either way. The
// breakpoints that fired are marked whenever any did.
bool LiteralCheck(std::vector<TBreakpoint>& list, const RegisterFile& regs) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&regs);
  std::vector<bool> fires(list.size());
  bool any = false;
  for (size_t i = 0; i < list.size(); ++i) {
    TBreakpoint& b = list[i];
    bool state = b.condition_count > 0;
    for (int k = 0; k < b.condition_count; ++k) {
      BreakCondition& c = b.conditions[k];
      uint32_t value = c.size == kByteRegister
                           ? bytes[c.register_index]
                           : bytes[2 * c.register_index] | bytes[2 * c.register_index + 1] << 8;
      value &= c.mask;
      c.satisfied = c.low <= value && value <= c.high;
      if (!c.satisfied && c.enabled) state = false;
    }
    fires[i] = state && !b.last_state && b.enabled;
    any = any || fires[i];
    b.last_state = state;
  }
  if (any) {
    for (size_t i = 0; i < list.size(); ++i) list[i].fired = fires[i];
  }
  return any;
}

// Sequences of checks on A and PC, with a box ticked or unticked before a
// check, each compared after every check with the literal rule: the answer,
// every last state, fired mark and satisfied field.
TEST(BreakpointCheckTest, EveryCheckGivesWhatTheLiteralRuleGives) {
  struct Breakpoint {
    bool enabled;
    std::vector<BreakCondition> conditions;
  };
  auto off = [](BreakCondition c) {
    c.enabled = false;
    return c;
  };
  const BreakCondition a_is_1 = Condition("A", 0xFF, 1, 1);
  const BreakCondition pc_100 = Condition("PC", 0xFFFF, 0x100, 0x1FF);
  const BreakCondition a_odd = Condition("A", 0x01, 1, 1);
  struct Step {
    uint8_t a = 0;
    uint16_t pc = 0;
    int breakpoint = -1;  // before the check, this breakpoint's box ...
    int condition = -1;   // ... or this one of its conditions' box
    bool ticked = false;  // ... is set so
    bool stops = false;   // the answer
  };
  struct Case {
    const char* name;
    std::vector<Breakpoint> breakpoints;
    std::vector<Step> steps;
  } cases[] = {
      {"two rise in one check",
       {{true, {a_is_1}}, {true, {pc_100}}, {true, {a_odd, pc_100}}},
       {{}, {.a = 1, .pc = 0x100, .stops = true}, {.a = 1, .pc = 0x100}, {.a = 3, .pc = 0x180}}},
      {"one falls as another fires",
       {{true, {a_is_1}}, {true, {pc_100}}},
       {{.a = 1, .stops = true},
        {.a = 2, .pc = 0x100, .stops = true},
        {.a = 1, .pc = 0x50, .stops = true},
        {.a = 1, .pc = 0x100, .stops = true}}},
      {"a disabled breakpoint follows without firing",
       {{false, {a_is_1}}, {true, {pc_100}}},
       {{.a = 1},
        {.a = 1, .breakpoint = 0, .ticked = true},  // enabled while true: quiet
        {.a = 0},
        {.a = 1, .stops = true},
        {.a = 0, .breakpoint = 0, .ticked = false},
        {.a = 1, .pc = 0x100, .stops = true}}},
      {"disabled conditions count for nothing but are evaluated",
       {{true, {off(a_is_1)}}, {true, {a_odd, off(pc_100)}}, {true, {off(a_is_1), off(pc_100)}}},
       {{.stops = true},
        {.a = 1, .pc = 0x100, .stops = true},
        {.a = 2},
        {.a = 3, .pc = 0x100, .stops = true}}},
      {"a condition's box moves the state",
       {{true, {a_is_1, pc_100}}},
       {{.a = 1},
        {.a = 1, .breakpoint = 0, .condition = 1, .ticked = false, .stops = true},
        {.a = 1, .breakpoint = 0, .condition = 1, .ticked = true},  // falls
        {.a = 1, .pc = 0x100, .stops = true},                       // rises again
        {.a = 1, .pc = 0x100}}},
      {"none never fires; a box ticked while it holds makes no edge",
       {{true, {}}, {true, {off(a_is_1)}}},
       {{.stops = true},
        {.a = 1},
        {.a = 1, .breakpoint = 1, .condition = 0, .ticked = true},
        {.a = 0},
        {.a = 1, .stops = true}}},
  };
  for (const Case& c : cases) {
    BreakpointList list;
    std::vector<TBreakpoint> literal;
    for (const Breakpoint& b : c.breakpoints) {
      list.Add("b");
      for (const BreakCondition& condition : b.conditions) {
        list.AddCondition(list.size() - 1, condition);
      }
      list.SetEnabled(list.size() - 1, b.enabled);
      literal.push_back(list[list.size() - 1]);
    }
    RegisterFile regs{};
    for (size_t n = 0; n < c.steps.size(); ++n) {
      const Step& step = c.steps[n];
      const std::string at = std::string(c.name) + ", check " + std::to_string(n + 1);
      if (step.breakpoint >= 0 && step.condition >= 0) {
        list.SetConditionEnabled(step.breakpoint, step.condition, step.ticked);
        literal[step.breakpoint].conditions[step.condition].enabled = step.ticked;
      } else if (step.breakpoint >= 0) {
        list.SetEnabled(step.breakpoint, step.ticked);
        literal[step.breakpoint].enabled = step.ticked;
      }
      regs.a = step.a;
      regs.pc = step.pc;
      const bool stops = list.CheckBreakpoints(regs);
      ASSERT_EQ(stops, LiteralCheck(literal, regs)) << at;
      EXPECT_EQ(stops, step.stops) << at;
      for (int i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].last_state, literal[i].last_state) << at << ", breakpoint " << i;
        EXPECT_EQ(list[i].fired, literal[i].fired) << at << ", breakpoint " << i;
        for (int k = 0; k < list[i].condition_count; ++k) {
          EXPECT_EQ(list[i].conditions[k].satisfied, literal[i].conditions[k].satisfied)
              << at << ", breakpoint " << i << ", condition " << k;
        }
      }
    }
  }
}

TEST(BreakpointListTest, DeletingTheFirstOfThreeKeepsTheOthersInOrder) {
  BreakpointList list;
  for (const char* name : {"one", "two", "three"}) list.Add(name);
  list.AddCondition(1, Condition("HL", 0xFFFF, 1, 2));
  list.AddCondition(2, Condition("B", 0x0F, 3, 3));
  list.AddCondition(2, Condition("SP", 0xFFFF, 0xF000, 0xF7FF));
  list.SetConditionEnabled(2, 1, false);
  list.SetEnabled(1, false);
  list.Remove(0);
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0].name, "two");
  EXPECT_FALSE(list[0].enabled);
  ASSERT_EQ(list[0].condition_count, 1);
  EXPECT_EQ(ConditionText(list[0].conditions[0]), "HL and FFFF in [1..2] ");
  EXPECT_EQ(list[1].name, "three");
  EXPECT_TRUE(list[1].enabled);
  ASSERT_EQ(list[1].condition_count, 2);
  EXPECT_EQ(ConditionText(list[1].conditions[0]), "B and F = 3 ");
  EXPECT_FALSE(list[1].conditions[1].enabled);

  list.RemoveCondition(1, 0);  // the later condition moves down
  ASSERT_EQ(list[1].condition_count, 1);
  EXPECT_EQ(ConditionText(list[1].conditions[0]), "SP and FFFF in [F000..F7FF] ");
  EXPECT_FALSE(list[1].conditions[0].enabled);
}

TEST(BreakpointListTest, LimitsAndConditionsThatNameNoRegister) {
  BreakpointList list;
  for (int i = 0; i < kMaxBreakpoints; ++i) ASSERT_TRUE(list.Add("b"));
  EXPECT_FALSE(list.Add("257th"));
  EXPECT_EQ(list.size(), kMaxBreakpoints);
  for (int k = 0; k < kMaxConditions; ++k) ASSERT_TRUE(list.AddCondition(0, BreakCondition{}));
  EXPECT_FALSE(list.AddCondition(0, BreakCondition{}));  // a ninth

  // A word condition on a byte register's index (the seventh word register
  // is the last) names nothing: refused, and the record stays as it was.
  BreakCondition past = Condition("SP", 0xFFFF, 0, 0);
  past.register_index = 7;
  EXPECT_FALSE(list.AddCondition(1, past));
  EXPECT_FALSE(list.EditCondition(0, 0, past));
  EXPECT_EQ(ConditionText(list[0].conditions[0]), "PC and FFFF in [F000..F7FF] ");
  EXPECT_STREQ(ConditionRegisterName(kWordRegister, 7), "");
  EXPECT_STREQ(ConditionRegisterName(kByteRegister, -1), "");
  EXPECT_STREQ(ConditionRegisterName(3, 0), "");
}

TEST(BreakpointListTest, BreakHereTogglesABreakpointOnTheAddress) {
  BreakpointList list;
  list.Add("PC range");
  list.AddCondition(0, Condition("PC", 0xFFFF, 0x4E5, 0x4E6));  // not "here": a range
  EXPECT_EQ(ToggleBreakHere(list, 0x4E5, "chrono_refresh"), BreakHere::kAdded);
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[1].name, "chrono_refresh");
  EXPECT_EQ(ConditionText(list[1].conditions[0]), "PC and FFFF = 4E5 ");
  EXPECT_TRUE(list[1].enabled);
  EXPECT_EQ(ToggleBreakHere(list, 0x4E5, "04E5"), BreakHere::kRemoved);
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(list[0].name, "PC range");
  for (int i = 1; i < kMaxBreakpoints; ++i) list.Add("b");
  EXPECT_EQ(ToggleBreakHere(list, 0x100, "0100"), BreakHere::kListFull);
  EXPECT_EQ(list.size(), kMaxBreakpoints);
}

TEST(BreakpointTextTest, LinesAsTheWindowShowsThem) {
  BreakCondition c;  // the defaults of a new condition
  EXPECT_EQ(ConditionText(c), "PC and FFFF in [F000..F7FF] ");
  c.satisfied = true;
  EXPECT_EQ(ConditionText(c), "[PC and FFFF in [F000..F7FF] ]");
  EXPECT_EQ(ConditionText(Condition("low(IX)", 0xF0, 0xA, 0xA)), "low(IX) and F0 = A ");
  TBreakpoint b;
  b.name = "entry";
  EXPECT_EQ(BreakpointText(b), "entry");
  b.last_state = true;
  EXPECT_EQ(BreakpointText(b), "[entry]");
  b.name = "";
  EXPECT_EQ(BreakpointText(b), "[]");
}

// The reason the status bar gives for a stop, from the breakpoints that
// fired and the CPU as the stop left it.
TEST(BreakpointTextTest, WhyARunStopped) {
  BreakpointList list;
  list.Add("one");
  list.Add("two");
  list.Add("quiet");
  RegisterFile regs{};
  regs.a = 1;
  list.AddCondition(0, Condition("A", 0xFF, 1, 1));
  list.AddCondition(2, Condition("A", 0xFF, 9, 9));
  ASSERT_TRUE(list.CheckBreakpoints(regs));  // "one" fires alone
  CpuState cpu{};
  cpu.instruction_address = 0x376;
  cpu.regs.pc = 0x376;
  cpu.clocks_needed = 6;
  cpu.clocks_done = 1;
  EXPECT_EQ(BreakStopText(list, cpu),
            "Stopped by breakpoint one after 1 clock of the instruction at 0376");
  cpu.clocks_done = 3;
  EXPECT_EQ(BreakStopText(list, cpu),
            "Stopped by breakpoint one after 3 clocks of the instruction at 0376");
  CpuState entry = cpu;
  entry.operation = kTrap;
  entry.operand1.value = 0x0E;
  entry.clocks_needed = 8;
  entry.clocks_done = 1;
  entry.regs.pc = 0x1234;
  EXPECT_EQ(BreakStopText(list, entry),
            "Stopped by breakpoint one after 1 clock of the entry of interrupt 0E at 1234");
  CpuState halted = cpu;
  halted.halted = 1;
  halted.regs.pc = 0x200;
  EXPECT_EQ(BreakStopText(list, halted),
            "Stopped by breakpoint one while the CPU is halted at 0200");
  list.AddCondition(1, Condition("A", 0xFF, 2, 2));
  regs.a = 0;
  list.CheckBreakpoints(regs);
  regs.a = 1;
  list.SetConditionEnabled(1, 0, false);  // "two" holds at once, "one" rises again
  ASSERT_TRUE(list.CheckBreakpoints(regs));
  cpu.clocks_done = 1;
  EXPECT_EQ(BreakStopText(list, cpu),
            "Stopped by breakpoints one, two after 1 clock of the instruction at 0376");
}

// A loop in ROM that calls a routine copied into RAM at F100.
const char* const kCallsIntoRam =
    ".org 0\n.dw start\n.org 0x100\n"
    "start:   LD SP, 0xF800\n"
    "         LD HL, 0xF100\n"
    "         LD IX, routine\n"
    "         LD B, 3\n"
    "copy:    LD A, [IX]\n"
    "         LD [HL], A\n"
    "         INC IX\n"
    "         INC HL\n"
    "         DJR NZ, copy\n"
    "         LD A, 0\n"
    "loop:    INC A\n"
    "         CALL [in_ram]\n"
    "         JRS loop\n"
    "in_ram:  .dw 0xF100\n"
    "routine: NOP\n"
    "         NOP\n"
    "         RET\n";

using Rig = testing::RunRig;

TEST(BreakpointRunTest, PcInRamStopsOnEntryOnlyUntilItLeavesAndComesBack) {
  Rig r(kCallsIntoRam);
  BreakpointList& list = r.run.breakpoints();
  list.Add("in RAM");
  list.AddCondition(0, BreakCondition{});  // PC in [F000..F7FF]
  r.run.Run();
  // Stopped one tick after the call landed: the first clock of the NOP at F100.
  EXPECT_EQ(r.t.regs().pc, 0xF100);
  EXPECT_EQ(r.t.state().cpu.clocks_done, 1);
  EXPECT_EQ(r.t.regs().a, 1);
  EXPECT_EQ(BreakpointText(list[0]), "[in RAM]");
  EXPECT_EQ(ConditionText(list[0].conditions[0]), "[PC and FFFF in [F000..F7FF] ]");
  // Not again at F101 or F102: the next stop is the next entry, one loop on.
  r.run.Run();
  EXPECT_EQ(r.t.regs().pc, 0xF100);
  EXPECT_EQ(r.t.regs().a, 2);
  EXPECT_EQ(list.stops(), 2u);
  EXPECT_FALSE(r.run.running());
}

// The run control keeps the reason of a breakpoint's stop until the next run
// or Clock Step begins.
TEST(BreakpointRunTest, TheReasonOfAStopLastsUntilTheNextRun) {
  Rig r(kCallsIntoRam);
  BreakpointList& list = r.run.breakpoints();
  list.Add("in RAM");
  list.AddCondition(0, BreakCondition{});
  EXPECT_EQ(r.run.break_stop(), "");
  r.run.Run();
  EXPECT_EQ(r.run.break_stop(),
            "Stopped by breakpoint in RAM after 1 clock of the instruction at F100");
  r.run.ClockStep();
  EXPECT_EQ(r.run.break_stop(), "");
  r.run.Run();
  r.run.SingleStep();  // no stop by a breakpoint
  EXPECT_EQ(r.run.break_stop(), "");
  // Set onto the breakpoint's address, a step stops one clock into the
  // instruction there, PC unchanged: the condition rose at its first tick.
  r.run.RunToCursor(r.t.Symbol("loop"));
  r.t.state().cpu.regs.pc = 0xF100;
  r.t.state().cpu.clocks_needed = 0;
  r.run.SingleStep();
  EXPECT_EQ(r.t.regs().pc, 0xF100);
  EXPECT_EQ(r.t.state().cpu.clocks_done, 1);
  EXPECT_EQ(r.run.break_stop(),
            "Stopped by breakpoint in RAM after 1 clock of the instruction at F100");
  r.run.SingleStep();  // the condition holds on: no edge, the NOP completes
  EXPECT_EQ(r.t.regs().pc, 0xF101);
  EXPECT_EQ(r.run.break_stop(), "");
}

TEST(BreakpointRunTest, StepsStopOnABreakpointButClockStepDoesNot) {
  Rig r(kCallsIntoRam);
  r.run.RunToCursor(r.t.Symbol("loop"));
  BreakpointList& list = r.run.breakpoints();
  list.Add("in RAM");
  list.AddCondition(0, BreakCondition{});
  // Step Over the call into RAM: the breakpoint ends it inside the routine.
  r.run.SingleStep();  // INC A
  r.run.StepOver();
  EXPECT_EQ(r.t.regs().pc, 0xF100);
  EXPECT_EQ(list.stops(), 1u);
  // Clock steps do not ask the check: leaving and coming back goes unseen.
  r.run.RunToCursor(r.t.Symbol("loop"));
  const uint64_t stops = list.stops();
  while (r.t.regs().pc != 0xF100) r.run.ClockStep();
  EXPECT_EQ(list.stops(), stops);
  EXPECT_FALSE(list[0].last_state);
}

TEST(BreakpointRunTest, ABreakpointAddedDuringARunStopsItAtItsEdge) {
  Rig r(kCallsIntoRam);
  BreakpointList& list = r.run.breakpoints();
  r.host.on_events = [&] {
    if (list.empty() && r.t.state().time_ms > 50) {
      list.Add("later");
      list.AddCondition(0, Condition("PC", 0xFFFF, 0xF101, 0xF101));
    }
  };
  r.run.SetTimeLimit(5000);
  r.run.Run();
  EXPECT_FALSE(r.run.time_limit_reached());
  EXPECT_EQ(r.t.regs().pc, 0xF101);
  EXPECT_GT(r.t.state().time_ms, 50.0);
}

// A watch that calls a routine in RAM straddling the F1FF/F200 boundary,
// whose two loops jump back across it, spins on B in ROM, and sleeps in HALT
// until a 32 Hz interrupt counts IY.
const char* const kSleepsAndCallsIntoRam =
    ".org 0\n.dw start\n.org 0x1C\n.dw tick32\n.org 0x100\n"
    "start:   LD SP, 0xF800\n"
    "         LD BR, 0xFF\n"
    "         LD [BR:0x20], 0x01\n"  // clock-timer priority 1
    "         LD [BR:0x22], 0x08\n"  // enable FMT32
    "         LD [BR:0x40], 0x01\n"  // TMRUN
    "         AND SC, 0x3F\n"
    "         LD HL, 0xF1FC\n"
    "         LD IX, routine\n"
    "         LD B, 10\n"
    "copy:    LD A, [IX]\n"
    "         LD [HL], A\n"
    "         INC IX\n"
    "         INC HL\n"
    "         DJR NZ, copy\n"
    "loop:    INC A\n"
    "         LD B, 2\n"
    "         CALL [in_ram]\n"
    "         LD B, 5\n"
    "spin:    DJR NZ, spin\n"
    "         HALT\n"
    "         JRS loop\n"
    "tick32:  LD [BR:0x24], 0x08\n"
    "         INC IY\n"
    "         RETE\n"
    "in_ram:  .dw 0xF1FC\n"
    "routine:\n"
    "outer:   NOP\n"  // F1FC
    "         NOP\n"
    "         NOP\n"            // F1FE
    "         DJR NZ, outer\n"  // F1FF, back below
    "inner:   NOP\n"            // F201, B now 0: 256 rounds
    "         NOP\n"
    "         DJR NZ, inner\n"  // F203, back from above
    "         RET\n";

// Conditions of every kind: PC ranges inside and across a row of 256, byte
// and word registers, partial masks, disabled ones, an empty breakpoint.
struct NamedConditions {
  const char* name;
  std::vector<BreakCondition> conditions;
};

std::vector<NamedConditions> MixedBreakpoints() {
  BreakCondition off = Condition("SP", 0xFFFF, 0, 0);
  off.enabled = false;
  return {
      {"ram", {BreakCondition{}}},
      {"across a row, left from inside", {Condition("PC", 0xFFFF, 0xF1FE, 0xF201)}},
      {"across a row, entered from above", {Condition("PC", 0xFFFF, 0xF1FE, 0xF202)}},
      {"odd A in F1xx", {Condition("A", 0x01, 1, 1), Condition("high(PC)", 0xFF, 0xF1, 0xF1)}},
      {"B masked", {Condition("B", 0x06, 2, 4)}},
      {"IY and a disabled SP", {Condition("IY", 0xFFFF, 3, 5), off}},
      {"PC row masked", {Condition("PC", 0xFF00, 0xF200, 0xF200)}},
      {"empty", {}},
  };
}

// Breakpoints on PC alone, which the check follows through its map of
// addresses: single addresses ("Break here") along the loop and the code in
// RAM, ranges, masked words, low(PC) and high(PC), a disabled condition, one
// never satisfied, an empty breakpoint.
std::vector<NamedConditions> PcBreakpoints() {
  // The disabled one holds on DJR NZ, spin, whose loop leaves for HALT, after
  // which the watch sleeps at an address where none holds.
  const int spin = TestMachine(kSleepsAndCallsIntoRam).Symbol("spin");
  BreakCondition off = Condition("PC", 0xFFFF, spin, spin);
  off.enabled = false;
  std::vector<NamedConditions> list = {
      {"outer", {Condition("PC", 0xFFFF, 0xF1FE, 0xF1FE)}},
      {"rows", {Condition("PC", 0xFF00, 0xF200, 0xF200)}},
      {"low byte", {Condition("low(PC)", 0xFF, 0x01, 0x03)}},
      {"high byte", {Condition("high(PC)", 0xFF, 0xF2, 0xF2)}},
      {"one in eight", {Condition("PC", 0x0007, 5, 5), off}},
      {"never", {Condition("PC", 0xFFFF, 0x200, 0x100)}},
      {"empty", {}},
  };
  // And many that are never reached, as "Break here" leaves them about.
  for (int a = 0x3000; a < 0x3020; a += 2)
    list.push_back({"here", {Condition("PC", 0xFFFF, a, a)}});
  return list;
}

void AddBreakpoints(BreakpointList& list, const std::vector<NamedConditions>& breakpoints) {
  for (const NamedConditions& b : breakpoints) {
    list.Add(b.name);
    for (const BreakCondition& c : b.conditions) list.AddCondition(list.size() - 1, c);
  }
}

// A list on PC alone is left unevaluated where its map says no condition
// holds, as long as none held at its last evaluation. Against a twin that
// evaluates every time, along PCs that meet and leave its conditions (a
// disabled one alone holding among them), the answers, last states and
// satisfied fields must be the same at every step.
TEST(BreakpointCheckTest, AListOnPcAloneFollowsPcThroughItsMap) {
  const std::vector<NamedConditions> breakpoints = PcBreakpoints();
  BreakpointList list, forced;
  AddBreakpoints(list, breakpoints);
  AddBreakpoints(forced, breakpoints);
  const int spin = TestMachine(kSleepsAndCallsIntoRam).Symbol("spin");
  const int near[] = {spin,   spin + 2, 0x3000, 0x3001, 0xF1FE, 0xF200, 0xF2A0,
                      0xF101, 0x0105,   0x0106, 0x3100, 0x0000, 0xFFFF};
  std::mt19937 random(7);
  RegisterFile regs{};
  for (int step = 0; step < 20000; ++step) {
    regs.pc =
        static_cast<uint16_t>(random() % 4 == 0 ? random() : near[random() % std::size(near)]);
    forced.SetEnabled(0, forced[0].enabled);  // touched: it evaluates
    ASSERT_EQ(list.CheckBreakpoints(regs), forced.CheckBreakpoints(regs)) << "step " << step;
    for (int b = 0; b < list.size(); ++b) {
      ASSERT_EQ(list[b].last_state, forced[b].last_state) << "step " << step << ", " << b;
      for (int k = 0; k < list[b].condition_count; ++k) {
        ASSERT_EQ(list[b].conditions[k].satisfied, forced[b].conditions[k].satisfied)
            << "step " << step << ", " << b << "/" << k << " at " << std::hex << regs.pc;
      }
    }
  }
}

// The check skips its work while no outcome can have changed, and the run
// loop asks it only after ticks that can change the registers. A twin list
// forced to evaluate at every tick, ticked by hand, must stop on the same
// ticks with the same last states and satisfied fields: each breakpoint
// alone and all together (skipped by register ranges), three times over
// (a long list, skipped on equal registers), and lists on PC alone, short
// and long (skipped through the map of PCs).
TEST(BreakpointRunTest, SkippedChecksGiveThePerTickResults) {
  const std::vector<NamedConditions> mixed = MixedBreakpoints();
  std::vector<std::vector<NamedConditions>> lists;
  for (const NamedConditions& b : mixed) lists.push_back({b});
  lists.push_back(mixed);
  lists.push_back(mixed);
  for (int i = 0; i < 2; ++i) lists.back().insert(lists.back().end(), mixed.begin(), mixed.end());
  const std::vector<NamedConditions> pc = PcBreakpoints();
  lists.push_back({pc.begin(), pc.begin() + 4});
  lists.push_back(pc);
  for (const std::vector<NamedConditions>& breakpoints : lists) {
    const std::string what =
        breakpoints.size() == 1 ? breakpoints[0].name : std::to_string(breakpoints.size());
    Rig r(kSleepsAndCallsIntoRam);
    TestMachine reference(kSleepsAndCallsIntoRam);
    BreakpointList forced;
    AddBreakpoints(r.run.breakpoints(), breakpoints);
    AddBreakpoints(forced, breakpoints);
    const BreakpointList& list = r.run.breakpoints();
    constexpr int64_t kTicks = 120000;
    int64_t ref_ticks = 0;
    int stops = 0;
    for (;;) {
      const int64_t done = r.run.low_speed_ticks() + r.run.high_speed_ticks();
      if (done >= kTicks) break;
      // Runs of a few hundred ticks at most, so that the fields are compared
      // between the stops too.
      const int64_t limit = std::min<int64_t>(kTicks - done, 997);
      r.run.SetTickLimit(limit);
      r.run.Run();
      const int64_t at = r.run.low_speed_ticks() + r.run.high_speed_ticks();
      // The reference up to the same tick: a stop is the tick after a yes.
      int64_t ref_stop = -1;
      while (ref_ticks < at) {
        forced.SetEnabled(0, forced[0].enabled);  // touched: it evaluates
        const bool fired = forced.CheckBreakpoints(reference.state().cpu.regs);
        reference.machine().SchedulerTick();
        ++ref_ticks;
        if (fired) {
          ref_stop = ref_ticks;
          break;
        }
      }
      ASSERT_EQ(ref_ticks, at) << what << ", stop " << stops;
      if (at - done < limit) {
        ASSERT_EQ(ref_stop, at);
      }
      if (ref_stop == at) ++stops;
      ASSERT_EQ(std::memcmp(&r.t.state(), &reference.state(), sizeof(StateBlock)), 0);
      for (int b = 0; b < list.size(); ++b) {
        ASSERT_EQ(list[b].last_state, forced[b].last_state) << what << " " << b << " at " << at;
        ASSERT_EQ(list[b].fired, forced[b].fired) << what << " " << b << " at " << at;
        for (int k = 0; k < list[b].condition_count; ++k) {
          ASSERT_EQ(list[b].conditions[k].satisfied, forced[b].conditions[k].satisfied)
              << what << " " << b << "/" << k << " at " << at;
        }
      }
    }
    if (what != "empty") {
      EXPECT_GT(stops, breakpoints.size() == 1 ? 0 : 20) << what;
    }
    EXPECT_EQ(list.stops(), forced.stops()) << what;
  }
}

}  // namespace
}  // namespace orvane
