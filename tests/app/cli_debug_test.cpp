// --watch, --watch-eeprom, --trace, --step-out, --call-stack, --who-wrote and
// --who-wrote-eeprom, through the program.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/cli_fixture.h"

namespace orvane {
namespace {

using testing::Cli;
using testing::kError;
using testing::kOk;
using testing::kUsage;

// Splits at newlines and drops them, so text ending in a newline gives no extra empty element and
// empty text gives an empty vector. Tests can therefore compare the whole vector to prove that
// nothing else was printed.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// fill writes 00, 01, ... into F040-F04F from 0x10B on; sub is called at 0x104.
const char* const kFill =
    ".org 0\n.dw start\n.org 0x100\n"
    "start:  LD SP, 0xF800\n"
    "        CARS fill\n"      // 0x104
    "        JRS start\n"      // 0x106
    "fill:   LD HL, 0xF040\n"  // 0x108
    "        LD [HL], A\n"     // 0x10B
    "        INC A\n"
    "        INC L\n"
    "        JRS fill + 3\n";

// The fill loop never returns, so each run option would go on to its own limit if the watchpoint
// did not end it. F044 to F047 lie next to each other, so every option stops one store further on
// than the one before: 04, then 05, then 06.
TEST(CliDebugTest, AWatchpointStopsEachRunOptionAndTheNextOneGoesOn) {
  Cli cli(kFill);
  ASSERT_EQ(cli.Run({"--watch", "w:F044..F047", "--run-ms", "100", "--save-state", "a.sta",
                     "--run-ms", "100", "--steps", "1000", "--save-state", "b.sta"}),
            kOk)
      << cli.errors;
  EXPECT_EQ(Lines(cli.output),
            (std::vector<std::string>{"watch w F044=04 at PC=010B", "watch w F045=05 at PC=010B",
                                      "watch w F046=06 at PC=010B"}));
  // The message gives the address of the storing instruction, 010B, while the saved PC is already
  // at the next one.
  EXPECT_EQ(cli.SavedState("a.sta").cpu.regs.pc, 0x10C);  // right after the store
  // The watchpoint ended --steps long before its thousand steps.
  const StateBlock b = cli.SavedState("b.sta");
  EXPECT_EQ(b.cpu.regs.pc, 0x10C);
  // The index into ram is the address less F000. F046 holds the store that stopped the run, and
  // F047 still being 0 shows that the next round had not begun. A round is four instructions, so
  // --steps ended after about four.
  EXPECT_EQ(b.ram[0x46], 6);
  EXPECT_EQ(b.ram[0x47], 0);

  // F040+n always gets n; the fetch watchpoint's JRS is never reached.
  ASSERT_EQ(cli.Run({"--watch", "W:F040..F05F=13..14", "--watch", "x:0106", "--run-ms", "100",
                     "--run-ms", "100"}),
            kOk);
  // Address and value must both match: of the 32 addresses watched, F053 and F054 are the two that
  // receive 13 and 14. The access letter given as W is printed as w.
  EXPECT_EQ(Lines(cli.output),
            (std::vector<std::string>{"watch w F053=13 at PC=010B", "watch w F054=14 at PC=010B"}));
}

TEST(CliDebugTest, AnEepromWatchpointNamesTheEepromAddress) {
  Cli cli;
  std::ifstream demo(ORVANE_DEMO_ROM, std::ios::binary);
  // Replaces the counter ROM the constructor wrote, since Run passes rom.bin each time.
  cli.dir.Write("rom.bin", std::string(std::istreambuf_iterator<char>(demo), {}));
  // MODE enters the chronograph, which reads its record back from 7F00.
  ASSERT_EQ(cli.Run({"--press", "MODE@300", "--watch-eeprom", "r:7F00..7F02", "--run-ms", "1000",
                     "--who-wrote-eeprom", "7F00"}),
            kOk)
      << cli.errors;
  const std::vector<std::string> lines = Lines(cli.output);
  ASSERT_EQ(lines.size(), 2u);
  // The check stops after the first digit of the PC, so the test does not depend on where the
  // demo's reading code lies.
  EXPECT_EQ(lines[0].rfind("watch r E:7F00=FF at PC=0", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "E:7F00 not written");
}

// The division by zero enters vector 1 right after the DIV.
const char* const kDivide =
    ".org 0\n.dw start\n.dw divzero\n"
    ".org 0x100\n"
    "start:  LD SP, 0xF800\n"
    "        LD A, 0\n"
    "        DIV\n"
    "after:  NOP\n"
    "        JRS after\n"
    "divzero: RETE\n";

// The interrupt entry counts as a step of its own: LD, LD, DIV, the vector and RETE make up the
// five. The two steps after --trace off run too but must add no line to the file.
TEST(CliDebugTest, ATraceFileHasALinePerInstructionAndInterruptUntilOff) {
  Cli cli(kDivide);
  cli.dir.Write("labels.cfg", "divzero=010B\n");
  ASSERT_EQ(cli.Run({"--trace", "t.txt", "--steps", "5", "--trace", "off", "--steps", "2"}), kOk)
      << cli.errors;
  const std::vector<std::string> lines = Lines(cli.dir.Read("t.txt"));
  ASSERT_EQ(lines.size(), 5u);
  const char* const starts[] = {" 100 CF 6E 00 F8 LDw  SP, F800", " 104 B0 00       LD   A, 00",
                                " 106 CE D9       DIV", " 108             Vector 01 (interrupt)",
                                " 10B F9          RETE"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(lines[i].rfind(starts[i], 0), 0u) << lines[i];
  // Entering the interrupt pushes three bytes, F800 - 3 = F7FD. RETE would take them off again, so
  // its line shows the registers as they were before it ran.
  EXPECT_NE(lines[4].find(" SP=F7FD "), std::string::npos) << lines[4];
  // The label with its separator, " ; divzero", is exactly 10 characters long and must end the
  // line.
  EXPECT_EQ(lines[4].substr(lines[4].size() - 10), " ; divzero");

  // A well-formed option whose file cannot be made exits with kError; kUsage is for arguments that
  // cannot be parsed.
  EXPECT_EQ(cli.Run({"--trace", "no/such/t.txt", "--steps", "1"}), kError);
  EXPECT_EQ(cli.errors,
            "orvane-cli: Could not write the trace file no/such/t.txt: no such folder\n");
}

const char* const kNested =
    ".org 0\n.dw start\n.org 0x100\n"
    "start:  LD SP, 0xF800\n"
    "        CARS outer\n"  // 0x104
    "        JRS start\n"   // 0x106
    "outer:  CARS inner\n"  // 0x108
    "        RET\n"         // 0x10A
    "inner:  NOP\n"         // 0x10B
    "        RET\n";

// The run first stops in inner, two calls deep. The first step out lands on outer's RET at 010A,
// the second on the JRS at 0106 behind the first call. The third has no open frame: it leaves the
// PC alone and prints a message, yet the exit status stays kOk.
TEST(CliDebugTest, StepOutRunsUntilTheCurrentFrameReturns) {
  Cli cli(kNested);
  ASSERT_EQ(cli.Run({"--until-pc", "10B", "--step-out", "--save-state", "a.sta", "--step-out",
                     "--save-state", "b.sta", "--step-out", "--save-state", "c.sta"}),
            kOk)
      << cli.errors;
  EXPECT_EQ(cli.SavedState("a.sta").cpu.regs.pc, 0x10A);
  EXPECT_EQ(cli.SavedState("b.sta").cpu.regs.pc, 0x106);
  EXPECT_EQ(cli.SavedState("c.sta").cpu.regs.pc, 0x106);  // nothing left to step out of
  EXPECT_EQ(cli.errors, "Not inside a call or an interrupt\n");
}

// INC [HL] writes F000 in each round, but a write of any value other than 05 passes. In the list,
// the extra brackets mark the entry that stopped the run; the read watchpoint is never hit and
// stays plain.
TEST(CliDebugTest, WatchpointsPrintsTheListWithTheOneThatStopped) {
  Cli cli(
      ".org 0\n.dw start\n.org 0x100\n"
      "start:  LD SP, 0xF800\n"
      "        LD HL, 0xF000\n"
      "loop:   INC [HL]\n"
      "        JRS loop\n");
  ASSERT_EQ(cli.Run({"--watch", "w:F000=05", "--watch", "r:F100..F1FF", "--run-ms", "100",
                     "--watchpoints"}),
            kOk)
      << cli.errors;
  EXPECT_EQ(Lines(cli.output), (std::vector<std::string>{"watch w F000=05 at PC=0107",
                                                         "[x] [w F000 = 05]", "[x] r F100..F1FF"}));
}

// The first --call-stack comes before anything has run and prints nothing, so the two lines are
// both from the second. Each gives the return address, the label of the routine called and the
// address of the call: 0108 plus the two bytes of CARS is 010A.
TEST(CliDebugTest, CallStackPrintsTheOpenFramesNewestFirst) {
  Cli cli(kNested);
  cli.dir.Write("labels.cfg", "outer=0108\ninner=010B\n");
  ASSERT_EQ(cli.Run({"--call-stack", "--until-pc", "10B", "--call-stack"}), kOk) << cli.errors;
  EXPECT_EQ(Lines(cli.output),
            (std::vector<std::string>{"010A inner  from 0108", "0106 outer  from 0104"}));
}

TEST(CliDebugTest, ALineTableNamesTheSourceLinesOfRegsCallStackAndTrace) {
  Cli cli(kNested);
  cli.dir.Write("nested.lines", s88asm::LineTableText(s88asm::Assemble(kNested, "nested.s")));
  cli.dir.Write("labels.cfg", "outer=0108\ninner=010B\n");
  ASSERT_EQ(cli.Run({"--lines", "nested.lines", "--until-pc", "10B", "--regs", "--call-stack",
                     "--trace", "t.txt", "--steps", "2", "--trace", "off"}),
            kOk)
      << cli.errors;
  const std::vector<std::string> out = Lines(cli.output);
  // --regs prints five lines, the last being the instruction at the PC, and the two frames follow.
  ASSERT_EQ(out.size(), 7u) << cli.output;
  EXPECT_EQ(out[4], " 10B FF          NOP   ; nested.s:9");
  EXPECT_EQ(out[5], "010A inner  from 0108 nested.s:7");
  EXPECT_EQ(out[6], "0106 outer  from 0104 nested.s:5");
  const std::vector<std::string> trace = Lines(cli.dir.Read("t.txt"));
  ASSERT_EQ(trace.size(), 2u);
  EXPECT_TRUE(trace[0].ends_with("CC=0 ; inner nested.s:9")) << trace[0];
  EXPECT_TRUE(trace[1].ends_with("CC=0 ; nested.s:10")) << trace[1];

  EXPECT_EQ(cli.Run({"--lines", "none.lines", "--regs"}), kError);
  // The table is read before any output, so --regs prints nothing when it is missing.
  EXPECT_EQ(cli.output, "");
  EXPECT_EQ(cli.errors, "orvane-cli: Could not read the line table none.lines: no such file\n");
}

// With SP at F800, the CARS at 0104 pushes its return address to F7FE and the nested one at 0108
// pushes to F7FC. 0104 has no entry in labels.cfg and is printed bare. Forgetting clears the
// record of writers, so F7FE then counts as not written.
TEST(CliDebugTest, WhoWrotePrintsTheLastWriterWithItsLabel) {
  Cli cli(kNested);
  cli.dir.Write("labels.cfg", "outer=0108\n");
  ASSERT_EQ(cli.Run({"--until-pc", "10B", "--who-wrote", "F7FE", "--who-wrote", "0xF7FC",
                     "--who-wrote", "F000", "--forget-who-wrote", "--who-wrote", "F7FE"}),
            kOk);
  EXPECT_EQ(Lines(cli.output),
            (std::vector<std::string>{"F7FE written by 0104", "F7FC written by 0108 outer",
                                      "F000 not written", "F7FE not written"}));
}

TEST(CliDebugTest, BadSpecsAreBadUsage) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--watch", "F040"}, "--watch: 'F040' is not [r][w][x]:START[..END][=LO[..HI]]"},
      {{"--watch", "rq:F040"}, "--watch: unknown access 'q' (r read, w write, x fetch)"},
      {{"--watch", "ww:F040"}, "--watch: the access 'w' is given twice"},
      {{"--watch", ":F040"}, "--watch: no access to watch: give r, w or x"},
      {{"--watch", "w:F04F..F040"}, "--watch: the addresses: the start F04F is past the end F040"},
      {{"--watch", "w:10000"}, "--watch: the addresses: 10000 is out of range (0000 to FFFF)"},
      {{"--watch", "w:F040=100"}, "--watch: the values: 100 is out of range (0000 to 00FF)"},
      {{"--watch", "w:F040="}, "--watch: no value after '=' in 'w:F040='"},
      {{"--watch-eeprom", "x:0100"},
       "--watch-eeprom: the EEPROM is only read and written, never fetched from"},
      {{"--watch-eeprom", "w:8000"},
       "--watch-eeprom: the addresses: 8000 is out of range (0000 to 7FFF)"},
      {{"--trace"}, "--trace needs its FILE|off"},
      {{"--who-wrote-eeprom", "8000"}, "--who-wrote-eeprom: 8000 is out of range (0000 to 7FFF)"},
  };
  Cli cli;
  for (const Case& c : cases) {
    // A valid --regs goes first, so the empty output shows that the whole line is checked before
    // any option acts. The case's arguments come last, which leaves the bare --trace with nothing
    // after it to take as its value.
    std::vector<std::string> args = {"--regs"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(cli.Run(args), kUsage) << c.message;
    EXPECT_EQ(cli.output, "") << c.message;
    EXPECT_EQ(cli.errors, std::string("orvane-cli: ") + c.message + "; see orvane-cli --help\n");
  }
}

}  // namespace
}  // namespace orvane
