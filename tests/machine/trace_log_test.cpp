#include "machine/debug/trace_log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cpu/disassembler.h"
#include "cpu/labels.h"
#include "machine/debug/debug_text.h"
#include "machine/machine.h"
#include "machine/run_control.h"
#include "tests/support/run_rig.h"

namespace orvane {
namespace {

struct Rig : testing::RunRig {
  using RunRig::RunRig;
  TraceLog& trace() { return t.machine().debug().trace(); }
};

// A division by zero is an exception: the entry to vector 1 comes right
// after the DIV.
const char* const kDivideByZero =
    ".org 0\n.dw start\n.dw divzero\n"
    ".org 0x100\n"
    "start:  LD SP, 0xF800\n"
    "        LD BA, 0x1200\n"
    "        DIV\n"
    "after:  JRS after\n"
    "divzero: INC B\n"
    "        RETE\n";

TEST(TraceLogTest, LinesOfAShortProgramAndItsInterrupt) {
  Rig r(kDivideByZero);
  r.trace().SetActive(true);
  r.run.SetTickLimit(200);
  r.run.Run();
  Labels labels;
  labels.Set(r.t.Symbol("divzero"), "divzero");
  labels.Set(r.t.Symbol("after"), "after");
  Disassembler disassembler(r.t.machine().bus(), r.t.machine().instruction_table(), labels);
  std::vector<std::string> lines;
  for (int i = 0; i < r.trace().size() && i < 7; ++i) {
    lines.push_back(TraceLine(r.trace().at(i), disassembler, labels));
  }
  const std::vector<std::string> expected = {
      " 100 CF 6E 00 F8 LDw  SP, F800               BA=0000 HL=0000 IX=0000 IY=0000 "
      "SP=0000 BR=00 EP=00 XP=00 YP=00 NB=01 CB=01 SC=C0 CC=0",
      " 104 C4 00 12    LDw  BA, 1200               BA=0000 HL=0000 IX=0000 IY=0000 "
      "SP=F800 BR=00 EP=00 XP=00 YP=00 NB=01 CB=01 SC=C0 CC=0",
      " 107 CE D9       DIV                         BA=1200 HL=0000 IX=0000 IY=0000 "
      "SP=F800 BR=00 EP=00 XP=00 YP=00 NB=01 CB=01 SC=C0 CC=0",
      // The entry, at the address it interrupts, with the registers it found.
      " 109             Vector 01 (interrupt)       BA=1200 HL=0000 IX=0000 IY=0000 "
      "SP=F800 BR=00 EP=00 XP=00 YP=00 NB=01 CB=01 SC=C0 CC=0 ; after",
      " 10B 81          INC  B                      BA=1200 HL=0000 IX=0000 IY=0000 "
      "SP=F7FD BR=00 EP=00 XP=00 YP=00 NB=01 CB=01 SC=C0 CC=0 ; divzero",
      " 10C F9          RETE                        BA=1300 HL=0000 IX=0000 IY=0000 "
      "SP=F7FD BR=00 EP=00 XP=00 YP=00 NB=01 CB=01 SC=C0 CC=0",
      " 109 F1 FF       JRS  after                  BA=1300 HL=0000 IX=0000 IY=0000 "
      "SP=F800 BR=00 EP=00 XP=00 YP=00 NB=01 CB=01 SC=C0 CC=0 ; after",
  };
  EXPECT_EQ(lines, expected);
}

// Two instructions a round, forever.
const char* const kCounting =
    ".org 0\n.dw start\n.org 0x100\n"
    "start: INC IX\n"
    "       JRS start\n";

class Collector : public TraceSink {
 public:
  void Traced(const TraceEntry& entry) override { entries.push_back(entry); }
  std::vector<TraceEntry> entries;
};

TEST(TraceLogTest, TheRingKeepsTheNewestEntriesAndTheSinkHearsOfAll) {
  Rig r(kCounting);
  Collector sink;
  r.trace().SetSink(&sink);
  r.trace().SetActive(true);
  r.run.SetTickLimit(4 * 2 * 50'002);  // INC IX and JRS take 4 clocks each
  r.run.Run();
  ASSERT_EQ(r.trace().recorded(), 100'004u);
  ASSERT_EQ(sink.entries.size(), 100'004u);
  ASSERT_EQ(r.trace().size(), TraceLog::kCapacity);
  for (int i : {0, 1, 50'000, TraceLog::kCapacity - 1}) {
    const TraceEntry& kept = r.trace().at(i);
    const TraceEntry& heard = sink.entries[i + 4];
    EXPECT_EQ(kept.address, heard.address);
    EXPECT_EQ(kept.regs.ix, heard.regs.ix) << i;
  }
  EXPECT_EQ(r.trace().at(TraceLog::kCapacity - 1).regs.ix, 50'002);  // JRS of the last round
  r.trace().Clear();
  EXPECT_EQ(r.trace().size(), 0);
}

TEST(TraceLogTest, ATraceChangesNothingInTheMachineAndAnInactiveOneRecordsNothing) {
  Rig traced(kDivideByZero);
  Rig plain(kDivideByZero);
  traced.trace().SetActive(true);
  for (Rig* r : {&traced, &plain}) {
    r->run.SetTickLimit(5000);
    r->run.Run();
  }
  EXPECT_EQ(std::memcmp(&traced.t.state(), &plain.t.state(), sizeof(StateBlock)), 0);
  EXPECT_GT(traced.trace().size(), 100);
  EXPECT_EQ(plain.trace().recorded(), 0u);
  EXPECT_FALSE(plain.t.machine().cpu().observe_before());
  traced.trace().SetActive(false);
  const uint64_t before = traced.trace().recorded();
  traced.run.SetTickLimit(100);
  traced.run.Run();
  EXPECT_EQ(traced.trace().recorded(), before);
}

}  // namespace
}  // namespace orvane
