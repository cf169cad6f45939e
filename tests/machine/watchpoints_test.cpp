/*
 * Runs a small assembled program on the emulated machine and checks which memory accesses end the
 * run, what the recorded hit tells and how the list treats its entries. A test adds entries to the
 * list held by the machine's debug part, where an empty string means success, then runs until a
 * watchpoint or the time limit ends it. The expected PC values come from the program's symbols,
 * the expected data from the counter the program stores. The last two tests run nothing: they
 * compare refusal messages and printed forms.
 */
#include "machine/debug/watchpoints.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "machine/debug/debug_text.h"
#include "machine/machine.h"
#include "machine/run_control.h"
#include "tests/support/run_rig.h"
#include "tests/support/test_machine.h"

namespace orvane {
namespace {

using testing::TestMachine;

struct Rig : testing::RunRig {
  explicit Rig(const std::string& source) : RunRig(source) {
    run.SetTimeLimit(1000);  // a watchpoint that misses must not hang the test
  }
  WatchpointList& list() { return t.machine().debug().watchpoints(); }
  // A missing hit is reported as a failure, and an empty record stands in for it so that later
  // checks do not read an empty optional.
  const WatchHit& hit() {
    EXPECT_TRUE(list().hit().has_value());
    static const WatchHit kNone{};
    return list().hit() ? *list().hit() : kNone;
  }
  // The test program loops for ever, so a run that ends before its time limit was ended by a
  // watchpoint.
  bool Stopped() const { return !run.time_limit_reached(); }
};

std::string Hex4(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

// Both ends belong to the range, so start == end watches one address. Space and value filter keep
// their defaults, which the tests change afterwards where needed.
Watchpoint Watch(uint8_t kinds, int32_t start, int32_t end) {
  Watchpoint w;
  w.kinds = kinds;
  w.start = start;
  w.end = end;
  return w;
}

// Two routines fill a table with a counter; a third reads it back.
const char* const kTables =
    ".org 0\n.dw start\n.org 0x100\n"
    "start:  LD SP, 0xF800\n"
    "        LD A, 0\n"
    "loop:   CARS fill\n"
    "        CARS copy\n"
    "        CARS peek\n"
    "        JRS loop\n"
    "fill:   LD HL, 0xF040\n"
    "        LD B, 16\n"
    "@next:  LD [HL], A\n"  // the counter into F040..F04F
    "        INC A\n"
    "        INC HL\n"
    "        DJR NZ, @next\n"
    "        RET\n"
    "copy:   LD HL, 0xF060\n"
    "store:  LD [HL], A\n"
    "        RET\n"
    "peek:   LD HL, 0xF070\n"
    "load:   LD B, [HL]\n"
    "        RET\n";

TEST(WatchpointsTest, AWriteWatchpointStopsAfterTheFirstWriteIntoItsRange) {
  Rig r(kTables);
  // The first round stores 00 to 0F from F040 on, so F040..F043 pass unwatched and the store of 04
  // to F044 is the first one in the range.
  ASSERT_EQ(r.list().Add(Watch(kAccessWrite, 0xF044, 0xF047)), "");
  r.run.Run();
  ASSERT_TRUE(r.Stopped());
  const WatchHit& h = r.hit();
  EXPECT_EQ(h.index, 0);
  EXPECT_EQ(h.address, 0xF044);
  EXPECT_EQ(h.value, 4);
  EXPECT_EQ(h.kind, kAccessWrite);
  EXPECT_EQ(h.pc, r.t.Symbol("fill@next"));
  // Stopped after the tick of the write: the store has completed and
  // nothing after it has run.
  EXPECT_EQ(r.t.Ram(0xF044), 4);
  // The hit names the store's own address, while the register has moved past that one-byte
  // instruction.
  EXPECT_EQ(r.t.regs().pc, r.t.Symbol("fill@next") + 1);
  EXPECT_EQ(r.t.state().cpu.clocks_done, r.t.state().cpu.clocks_needed);
  EXPECT_FALSE(r.run.running());
  EXPECT_EQ(WatchHitText(h), "watch w F044=04 at PC=" + Hex4(r.t.Symbol("fill@next")));

  // Running on stops at the next write into the range.
  r.run.Run();
  EXPECT_EQ(r.hit().address, 0xF045);
}

TEST(WatchpointsTest, AValueRangeLetsOnlyItsValuesStop) {
  Rig r(kTables);
  // Neither copy nor peek changes A, so the counter runs on from round to round. The third round
  // starts with 20, and the stop at 25 shows that the low bound itself passes.
  Watchpoint w = Watch(kAccessWrite, 0xF040, 0xF04F);
  w.value_filter = true;
  w.low = 0x25;
  w.high = 0x27;
  ASSERT_EQ(r.list().Add(w), "");
  r.run.Run();
  ASSERT_TRUE(r.Stopped());
  // The rounds write 00-0F, 10-1F, 20-2F: 25 lands in F045. The copy to
  // F060 lies outside the range, though its values pass.
  EXPECT_EQ(r.hit().address, 0xF045);
  EXPECT_EQ(r.hit().value, 0x25);
  r.run.Run();
  EXPECT_EQ(r.hit().value, 0x26);
}

TEST(WatchpointsTest, EachKindStopsOnlyForItsAccesses) {
  struct Case {
    uint8_t kinds;
    const char* symbol;  // the instruction the stop names
    uint8_t kind;
  } cases[] = {
      {kAccessRead, "load", kAccessRead},
      {kAccessWrite | kAccessRead, "load", kAccessRead},
  };
  for (const Case& c : cases) {
    Rig r(kTables);
    ASSERT_EQ(r.list().Add(Watch(c.kinds, 0xF070, 0xF070)), "");
    ASSERT_EQ(r.list().Add(Watch(kAccessRead, 0xF060, 0xF060)), "");  // never read
    r.run.Run();
    ASSERT_TRUE(r.Stopped());
    EXPECT_EQ(r.hit().pc, r.t.Symbol(c.symbol));
    // A mask may name several kinds, but the hit holds the one that happened: write|read reports a
    // read here.
    EXPECT_EQ(r.hit().kind, c.kind);
    EXPECT_EQ(r.hit().index, 0);
  }
  // F060 is written, never read: a read watchpoint there never stops.
  Rig r(kTables);
  ASSERT_EQ(r.list().Add(Watch(kAccessRead, 0xF060, 0xF060)), "");
  r.run.Run();
  EXPECT_FALSE(r.Stopped());
}

TEST(WatchpointsTest, AFetchWatchpointStopsWhereAPcBreakpointWould) {
  Rig watched(kTables);
  const int copy = watched.t.Symbol("copy");
  ASSERT_EQ(watched.list().Add(Watch(kAccessFetch, copy, copy)), "");
  watched.run.Run();
  ASSERT_TRUE(watched.Stopped());
  EXPECT_EQ(watched.hit().pc, copy);
  EXPECT_EQ(watched.hit().kind, kAccessFetch);

  // A breakpoint on PC = copy answers at the check before the tick that
  // decodes there, and the run stops after that tick.
  Rig reference(kTables);
  reference.run.RunToCursor(copy);
  reference.run.ClockStep();
  // The whole state block is compared byte for byte, so the watch may leave no trace of itself in
  // the emulated state.
  EXPECT_EQ(std::memcmp(&watched.t.state(), &reference.t.state(), sizeof(StateBlock)), 0);
  // One clock of the instruction at copy has run, whereas a write stop comes with the store's
  // clocks used up.
  EXPECT_EQ(watched.t.state().cpu.clocks_done, 1);
}

TEST(WatchpointsTest, DisabledAndRemovedWatchpointsNeverStop) {
  Rig r(kTables);
  ASSERT_EQ(r.list().Add(Watch(kAccessWrite, 0xF040, 0xF040)), "");
  ASSERT_EQ(r.list().Add(Watch(kAccessWrite, 0xF060, 0xF060)), "");
  // Fill runs before copy, so entry 0 would stop the run first if it were still enabled.
  r.list().SetEnabled(0, false);
  r.run.Run();
  EXPECT_EQ(r.hit().index, 1);  // the second, though the first was written first
  EXPECT_EQ(r.list().hit_index(), 1);
  r.list().Remove(0);  // the list's mark follows the watchpoint that stopped the run
  EXPECT_EQ(r.list().hit_index(), 0);
  EXPECT_EQ(r.hit().index, 1);  // the hit keeps its number of the time
  // The new entry goes to the end as number 1. Removing entry 0 then takes away the one that
  // stopped the run, which leaves the mark at -1 and one disabled entry, now number 0.
  ASSERT_EQ(r.list().Add(Watch(kAccessWrite, 0xF040, 0xF040)), "");
  r.list().SetEnabled(1, false);
  r.list().Remove(0);
  EXPECT_EQ(r.list().hit_index(), -1);
  EXPECT_FALSE(r.list().Watching());
  EXPECT_EQ(r.t.machine().bus().watch().watched(0xF040), 0);
  // The limit is a point in emulated time, not a span, so it is set anew from the current time
  // before the next run.
  r.run.SetTimeLimit(r.t.state().time_ms + 50);
  r.run.Run();
  EXPECT_FALSE(r.Stopped());
  r.list().SetEnabled(0, true);
  EXPECT_TRUE(r.list().Watching());
  r.run.SetTimeLimit(r.t.state().time_ms + 50);
  r.run.Run();
  EXPECT_TRUE(r.Stopped());
}

TEST(WatchpointsTest, WatchpointsOutliveResetAndStateLoads) {
  Rig r(kTables);
  ASSERT_EQ(r.list().Add(Watch(kAccessWrite, 0xF060, 0xF060)), "");
  const std::string file = r.t.dir().path() + "s.sta";
  ASSERT_TRUE(r.t.machine().SaveState(file));
  // Reset and load replace the machine's state, yet the list has to stay: the store into F060
  // still stops the run.
  r.t.machine().ResetMachine();
  ASSERT_TRUE(r.t.machine().LoadState(file));
  r.run.Run();
  EXPECT_EQ(r.hit().pc, r.t.Symbol("store"));
}

TEST(WatchpointsTest, WatchpointsThatCannotBeSetSayWhy) {
  struct Case {
    Watchpoint w;
    const char* error;
  };
  Watchpoint eeprom_fetch = Watch(kAccessFetch, 0, 0);
  eeprom_fetch.space = WatchSpace::kEeprom;
  Watchpoint eeprom_high = Watch(kAccessRead, 0x7FFF, 0x8000);
  eeprom_high.space = WatchSpace::kEeprom;
  Watchpoint values = Watch(kAccessWrite, 0, 0);
  values.value_filter = true;
  values.low = 2;
  values.high = 1;
  const Case cases[] = {
      {Watch(0, 0, 0), "no access to watch: give r, w or x"},
      {eeprom_fetch, "the EEPROM is only read and written, never fetched from"},
      {eeprom_high, "the addresses are 0000 to 7FFF"},
      {Watch(kAccessRead, 0xFFFF, 0x10000), "the addresses are 0000 to FFFF"},
      {Watch(kAccessRead, 0x10, 0x0F), "the start address is past the end address"},
      {values, "the lowest value is above the highest"},
  };
  TestMachine t;
  WatchpointList& list = t.machine().debug().watchpoints();
  for (const Case& c : cases) EXPECT_EQ(list.Add(c.w), c.error);
  EXPECT_EQ(list.size(), 0);
  for (int i = 0; i < kMaxWatchpoints; ++i) ASSERT_EQ(list.Add(Watch(kAccessRead, i, i)), "");
  EXPECT_EQ(list.Add(Watch(kAccessRead, 0, 0)), "the list is full (256 watchpoints)");
  // Entries are numbered from 0, so kMaxWatchpoints is one past the last.
  EXPECT_EQ(list.Replace(kMaxWatchpoints, Watch(kAccessRead, 0, 0)), "no such watchpoint");
}

TEST(WatchpointsTest, WatchpointTexts) {
  Watchpoint w = Watch(kAccessWrite, 0xF040, 0xF04F);
  w.value_filter = true;
  w.low = 0x10;
  w.high = 0x1F;
  EXPECT_EQ(WatchpointText(w), "w F040..F04F = 10..1F");
  Watchpoint e = Watch(kAccessRead | kAccessWrite, 0x7F00, 0x7F00);
  e.space = WatchSpace::kEeprom;
  EXPECT_EQ(WatchpointText(e), "rw E:7F00");
  EXPECT_EQ(WatchpointText(Watch(kAccessFetch | kAccessRead, 0x123, 0x123)), "rx 0123");
  // The text takes address and kind from the hit, not from its watchpoint: the entry covers rw at
  // 7F00, yet the line says w at 7F02.
  WatchHit hit{0, e, 0x7F02, 0x5A, kAccessWrite, 0x04E5};
  EXPECT_EQ(WatchHitText(hit), "watch w E:7F02=5A at PC=04E5");
}

}  // namespace
}  // namespace orvane
