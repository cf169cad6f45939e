/*
 * Runs small assembled programs with instruction tracing on and checks what was recorded, both as
 * entries and as text. Each entry goes into a ring inside the machine and, if one is set, to a
 * sink that hears of it during the run. Text is made either afterwards, by TraceLine from an entry
 * and the labels of that moment, or during the run by the trace file acting as a sink. The log has
 * to be made active before a run, and tick limits decide how much is traced.
 */
#include "machine/debug/trace_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cpu/disassembler.h"
#include "cpu/labels.h"
#include "machine/debug/debug_text.h"
#include "machine/debug/trace_file.h"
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
  // The program ends in a jump to itself that fills the rest of the 200 ticks, so only the first
  // seven entries are compared. If fewer were recorded, the comparison fails without reading past
  // the end.
  for (int i = 0; i < r.trace().size() && i < 7; ++i) {
    lines.push_back(TraceLine(r.trace().at(i), disassembler, labels));
  }
  // Registers are those before the instruction runs: SP is still 0000 on the line that loads it
  // and F800 on the next. The vector entry takes three bytes of stack, F800 to F7FD, and RETE
  // gives them back. INC B turns BA from 1200 into 1300. Only divzero and after have labels, so
  // the line at 100 ends without a name.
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

// Keeps a copy of each entry without a limit, to compare with the ring, which forgets old ones.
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
  // 50,002 rounds of two instructions make 100,004 entries, four more than the ring holds.
  r.run.SetTickLimit(4 * 2 * 50'002);  // INC IX and JRS take 4 clocks each
  r.run.Run();
  ASSERT_EQ(r.trace().recorded(), 100'004u);
  ASSERT_EQ(sink.entries.size(), 100'004u);
  ASSERT_EQ(r.trace().size(), TraceLog::kCapacity);
  // The four oldest entries were overwritten, so at(0) is the oldest one kept and matches the
  // sink's entry 4. The last index checks the newest.
  for (int i : {0, 1, 50'000, TraceLog::kCapacity - 1}) {
    const TraceEntry& kept = r.trace().at(i);
    const TraceEntry& heard = sink.entries[i + 4];
    EXPECT_EQ(kept.address, heard.address);
    EXPECT_EQ(kept.regs.ix, heard.regs.ix) << i;
  }
  // INC IX has already run in that round, and the count stays below 65,536, so IX has not wrapped.
  EXPECT_EQ(r.trace().at(TraceLog::kCapacity - 1).regs.ix, 50'002);  // JRS of the last round
  r.trace().Clear();
  EXPECT_EQ(r.trace().size(), 0);
}

// Code in RAM rewritten at the same address, an interrupt each 32nd of a
// second, registers through every digit.
const char* const kRewrittenRamCode = R"(
ram_code .equ 0xF400
        .org 0
        .dw start
        .org 0x1C               ; vector 14: clock timer 32 Hz
        .dw tick
        .org 0x100
start:  LD SP, 0xF800
        LD BR, 0xFF
        LD [BR:0x20], 0x01
        LD [BR:0x22], 0x08
        LD [BR:0x40], 0x03
        AND SC, 0x3F
        LD HL, ram_code
        LD [HL], 0x80           ; INC A
        INC HL
        LD [HL], 0xF8           ; RET
loop:   CARL ram_code
        ADD BA, 0x1357
        ADD IX, 0x2468
        LD HL, ram_code
        XOR [HL], 0x08          ; INC A and DEC A in turn
        JRS loop
tick:   LD [BR:0x24], 0x08
        INC IY
        RETE
)";

// Tells two sinks of each entry.
class Both : public TraceSink {
 public:
  // Holds references only, so both sinks must outlive this object.
  Both(TraceSink& a, TraceSink& b) : a_(a), b_(b) {}
  void Traced(const TraceEntry& entry) override {
    a_.Traced(entry);
    b_.Traced(entry);
  }

 private:
  TraceSink& a_;
  TraceSink& b_;
};

// orvane-cli's trace file keeps the text of each instruction: its lines must
// still be TraceLine's, as code is rewritten and labels change under it.
TEST(TraceLogTest, TheTraceFileWritesTraceLines) {
  Rig r(kRewrittenRamCode);
  Machine& m = r.t.machine();
  Labels labels;
  const std::string name = ::testing::TempDir() + "trace_file_test.txt";
  std::FILE* file = std::fopen(name.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  // The labels are shared with the writer, so names set or cleared between rounds must show in the
  // lines it writes next.
  TraceFile writer(file, m.bus(), m.instruction_table(), labels);
  Collector collected;
  Both both(writer, collected);
  r.trace().SetSink(&both);
  r.trace().SetActive(true);
  Disassembler disassembler(m.bus(), m.instruction_table(), labels);
  std::string expected;
  // Rounds 0 and 1 run without labels, 2 to 4 with some, and 5 with none again, so text kept from
  // an earlier round has to be made anew in both directions.
  for (int round = 0; round < 6; ++round) {
    // Labels set and cleared as a run goes on: on an address traced, and on
    // a jump's target, which its text names.
    if (round == 2) labels.Set(r.t.Symbol("loop"), "loop");
    if (round == 3) labels.Set(0xF400, "in_ram");
    if (round == 5) labels.Clear();
    r.run.SetTickLimit(40000);
    r.run.Run();
    // The expected lines are built after the run, with the labels the writer had during it. Labels
    // may therefore change only between runs, and the collected entries are cleared so that no
    // round is formatted twice.
    for (const TraceEntry& e : collected.entries)
      expected += TraceLine(e, disassembler, labels) + "\n";
    collected.entries.clear();
  }
  // Detached first so that nothing more reaches the writer. Closing must come before the file is
  // read back, or buffered text could be absent.
  r.trace().SetSink(nullptr);
  ASSERT_TRUE(writer.Close());
  std::ifstream in(name, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(name.c_str());
  EXPECT_GT(r.trace().recorded(), 20000u);
  // These searches show that the run met the hard cases: an interrupt entry (0E is vector 14), the
  // rewritten opcode (0x80 XOR 0x08 is 0x88) and a labelled line in RAM. Without them, two texts
  // lacking all of this could still match.
  EXPECT_NE(expected.find("Vector 0E"), std::string::npos);
  EXPECT_NE(expected.find("DEC  A"), std::string::npos);
  EXPECT_NE(expected.find("; in_ram"), std::string::npos);
  size_t at = 0;
  while (at < written.size() && at < expected.size() && written[at] == expected[at]) ++at;
  // Goes back from the first difference to the start of its line. In the first line rfind finds
  // nothing and returns npos, and adding 1 wraps that to 0.
  const size_t line = expected.rfind('\n', at) + 1;
  EXPECT_TRUE(written == expected) << "from the line " << expected.substr(line, 140) << "\nwritten "
                                   << written.substr(line, 140);
}

// Both rigs run the same program for the same ticks and differ only in tracing, so any byte that
// differs in the state block would come from the trace.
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
  // The machine has to run on after the log is switched off, or an unchanged count would prove
  // nothing.
  traced.run.SetTickLimit(100);
  traced.run.Run();
  EXPECT_EQ(traced.trace().recorded(), before);
}

}  // namespace
}  // namespace orvane
