// The headless runner, run as the user runs it: the orvane-cli program with
// its own command lines, its exit status, standard output and standard error.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/state_block.h"
#include "tests/app/cli_fixture.h"
#include "tests/support/failing_disk.h"

namespace orvane {
namespace {

using testing::Cli;
using testing::kCounter;
using testing::kError;
using testing::kHalted;
using testing::kLimit;
using testing::kOk;
using testing::kUsage;
using testing::MakeFifo;
using testing::PermissionsAreIgnored;
using testing::ShellQuoted;
using testing::TempDir;

// A usage error anywhere on the line stops everything before the first
// option runs: the --regs in front of each never prints.
TEST(CliTest, BadUsageIsOneLineAndNothingRuns) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--steps", "99999999999999999999"},
       "--steps: 99999999999999999999 is out of range (0 to 1000000000000)"},
      {{"--run-ms", "99999999999999999999"},
       "--run-ms: 99999999999999999999 is out of range (0 to 1000000000000)"},
      {{"--run-ticks", "-5"}, "--run-ticks: '-5' is not a whole number"},
      {{"--step-back", " 5"}, "--step-back: ' 5' is not a whole number"},
      {{"--run-ms", "nan"}, "--run-ms: 'nan' is not a number of milliseconds"},
      {{"--until-pc", "10000"}, "--until-pc: 10000 is out of range (0000 to FFFF)"},
      {{"--set-time", "23:60:00"}, "--set-time: the minute: 60 is out of range (0 to 59)"},
      {{"--set-time", "12:00"}, "--set-time: '12:00' is not HH:MM:SS"},
      {{"--press", "MODE"}, "--press: 'MODE' is not NAME@MS[:HOLD]"},
      {{"--run-ms", "5", "--press", "NOSUCH@10"},
       "--press: unknown button 'NOSUCH' (MODE CW L HOME SET CCW STOP START)"},
      {{"--press", "SET@5:1e13"}, "--press: the hold: 1e13 is out of range (0 to 1000000000000)"},
      {{"--run-ticks"}, "--run-ticks needs its N"},
      {{"--dump", "C012"},
       "--dump: the Memory viewer has no page C000 (its pages: 0000-BF00, F000-FD00, FF00)"},
      {{"--dump", "F000:huge"}, "--dump: unknown character set 'huge' (big, segment)"},
      {{"--eeprom-dump", "8000"}, "--eeprom-dump: 8000 is out of range (0000 to 7FFF)"},
      {{"--save-memory", "0010..000F", "a.bin"},
       "--save-memory: the start 0010 is past the end 000F"},
      {{"--save-eeprom", "0..7FFF"}, "--save-eeprom needs its START..END FILE"},
      {{"--poke", "0100=1"}, "--poke: 0100 is in the ROM (0000-BFFF), which is read-only"},
      {{"--poke", "FFFF=1,2"}, "--poke: the bytes from FFFF run to 10000, past FFFF"},
      {{"--poke", "EFFF=1"}, "--poke: EFFF holds no memory (C000-EFFF, FE00-FEFF)"},
      {{"--poke", "F842=1,2"},
       "--poke: F843 holds no byte: LCD RAM has the columns 00-42 only (--)"},
      {{"--poke", "FF03=1"},
       "--poke: FF03 holds no byte: the register has no implemented bit (--)"},
      {{"--poke", "F015=30,,45"}, "--poke: the byte '' is not a hexadecimal number"},
      {{"--poke", "F015"}, "--poke: 'F015' is not ADDR=BYTES"},
      {{"--eeprom-poke", "7FFF=1,2"}, "--eeprom-poke: the bytes from 7FFF run to 8000, past 7FFF"},
      {{"--eeprom-poke", "8000=1"},
       "--eeprom-poke: the address: 8000 is out of range (0000 to 7FFF)"},
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--run-ms", "1", "extra"}, "unexpected argument 'extra'"},
  };
  Cli cli;
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--regs"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(cli.Run(args), kUsage) << c.message;
    EXPECT_EQ(cli.output, "") << c.message;
    EXPECT_EQ(cli.errors, std::string("orvane-cli: ") + c.message + "; see orvane-cli --help\n");
  }
}

TEST(CliTest, HelpDescribesTheOptions) {
  Cli cli;
  EXPECT_EQ(cli.Run({"--help"}), kOk);
  EXPECT_EQ(cli.output.rfind("usage: orvane-cli [ROM] [options] [-- ARGS...]\n", 0), 0u);
  for (const char* text : {"297 x 173 PNG", "emulated time MS", "from the last reset",
                           "whether the CPU is halted", "The options that look: --save-state"}) {
    EXPECT_NE(cli.output.find(text), std::string::npos) << text;
  }
}

TEST(CliTest, RunTicksThenRegistersAndState) {
  Cli cli;
  EXPECT_EQ(cli.Run({"--run-ticks", "40", "--regs", "--save-state", "a.sta"}), kOk);
  EXPECT_NE(cli.output.find("SP=F800"), std::string::npos) << cli.output;
  StateBlock s = cli.SavedState("a.sta");
  EXPECT_DOUBLE_EQ(s.time_ms, 40 / 32.768);
  // LD SP (8 clocks), then INC A (4) and JRS (4) in turn: four INCs in 32 clocks.
  EXPECT_EQ(s.cpu.regs.a, 4);
}

TEST(CliTest, LoadStateRunsOnFromIt) {
  Cli cli;
  ASSERT_EQ(cli.Run({"--steps", "3", "--save-state", "a.sta"}), kOk);
  ASSERT_EQ(cli.Run({"--load-state", "a.sta", "--steps", "2", "--save-state", "b.sta"}), kOk);
  EXPECT_EQ(cli.SavedState("a.sta").cpu.regs.a, 1);
  EXPECT_EQ(cli.SavedState("b.sta").cpu.regs.a, 2);
  cli.dir.Write("short.sta", "abc");
  EXPECT_EQ(cli.Run({"--load-state", "short.sta"}), kError);
  EXPECT_EQ(cli.errors,
            "orvane-cli: Invalid state file: short.sta: 3 bytes, shorter than a state (35872 "
            "bytes)\n");
}

// Every file the runner cannot read or write is named in its one message,
// with the reason. A FIFO or a device is no file to read, and a FIFO without
// a reader is refused at once: none of these may block the runner.
TEST(CliTest, FileErrorsNameTheFileAndTheReason) {
  Cli cli;
  const std::string missing = cli.dir.File("no/such/folder/");
  MakeFifo(cli.dir.File("fifo"));
  std::filesystem::create_directory(cli.dir.File("folder"));
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--load-state", "none.sta"}, "Could not read none.sta: no such file"},
      {{"--load-state", "fifo"}, "Could not read fifo: not a regular file"},
      {{"--load-state", "/dev/zero"}, "Could not read /dev/zero: not a regular file"},
      {{"--load-state", "folder"}, "Invalid state file: folder: is a directory"},
      {{"--save-state", missing + "a.sta"},
       "Could not open the file for writing: " + missing + "a.sta"},
      {{"--save-state", "/dev/full"}, "Could not write /dev/full: no space left on device"},
      {{"--save-state", "fifo"}, "Could not open the file for writing: fifo"},
      {{"--lcd-png", missing + "face.png"},
       "Could not write the PNG picture " + missing + "face.png: no such folder"},
      {{"--lcd-png", cli.dir.path()},
       "Could not write the PNG picture " + cli.dir.path() + ": is a directory"},
      {{"--lcd-png", "/dev/full"},
       "Could not write the PNG picture /dev/full: no space left on device"},
      {{"--save-memory", "0..F", missing + "m.bin"},
       "Could not write " + missing + "m.bin: no such folder"},
      {{"--save-eeprom", "0..F", "fifo"}, "Could not write fifo: no program is reading the pipe"},
      {{"--system", "none.cfg"}, "Fail to open System_Read.cfg: none.cfg: no such file"},
      {{"--system", "fifo"}, "Fail to open System_Read.cfg: fifo: not a regular file"},
      {{"--trace", "fifo", "--steps", "1"},
       "Could not write the trace file fifo: no program is reading the pipe"},
      {{"--add-wristapp", "folder"}, "Could not read folder: is a directory"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cli.Run(c.args), kError) << c.message;
    EXPECT_EQ(cli.errors, "orvane-cli: " + c.message + "\n");
  }
  EXPECT_TRUE(std::filesystem::is_fifo(cli.dir.File("fifo")));
}

// A disk that fills up half way through a save (a file size limit of 512
// bytes, its signal ignored, stands in for it): the save says why and the
// old file is left whole, for every option that writes a file.
TEST(CliTest, ASaveThatFailsHalfWayLeavesTheOldFile) {
  Cli cli;
  cli.shell_prefix = "trap '' XFSZ; ulimit -f 1; ";
  const std::vector<std::string> saves[] = {
      {"--save-state", "old.bin"},
      {"--save-memory", "0..FFFF", "old.bin"},
      {"--save-eeprom", "0..7FFF", "old.bin"},
      {"--lcd-png", "old.bin"},
  };
  for (const std::vector<std::string>& args : saves) {
    cli.dir.Write("old.bin", "the old file");
    EXPECT_EQ(cli.Run(args), kError) << args[0];
    const std::string expected = args[0] == "--lcd-png" ? "Could not write the PNG picture old.bin"
                                                        : "Could not write old.bin";
    EXPECT_EQ(cli.errors, "orvane-cli: " + expected + ": file too large\n");
    EXPECT_EQ(cli.dir.Read("old.bin"), "the old file") << args[0];
  }
}

// A ROM named on the command line that cannot be read ends the runner at
// once: nothing runs on an empty ROM.
TEST(CliTest, AnUnreadableRomArgumentIsAnError) {
  TempDir dir;
  MakeFifo(dir.File("fifo.bin"));
  std::filesystem::create_directory(dir.File("folder.bin"));
  struct Case {
    std::string rom;
    std::string reason;
  } cases[] = {
      {dir.File("nothing.bin"), "no such file"},
      {dir.File("folder.bin"), "is a directory"},
      {dir.File("fifo.bin"), "not a regular file"},
      {"/dev/zero", "not a regular file"},
  };
  for (const Case& c : cases) {
    const std::string command = "timeout 60 " + ShellQuoted(ORVANE_CLI) + " " + ShellQuoted(c.rom) +
                                " --regs >/dev/null 2>" + ShellQuoted(dir.File("err.txt"));
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), kError) << c.rom;
    EXPECT_EQ(dir.Read("err.txt"), "orvane-cli: Could not read " + c.rom + ": " + c.reason + "\n");
  }
  if (PermissionsAreIgnored()) return;  // root reads a file of mode 000
  Cli locked;
  std::filesystem::permissions(locked.dir.File("rom.bin"), std::filesystem::perms::none);
  EXPECT_EQ(locked.Run({"--regs"}), kError);
  EXPECT_EQ(locked.errors,
            "orvane-cli: Could not read " + locked.dir.File("rom.bin") + ": permission denied\n");
  EXPECT_EQ(locked.output, "");
}

// A program that reads F010, writes F011 and reads and writes F012.
const char* const kTouches =
    ".org 0\n.dw start\n.org 0x100\n"
    "start: LD A, [0xF010]\n"
    "       LD [0xF011], A\n"
    "       LD HL, 0xF012\n"
    "       INC [HL]\n"
    "       HALT\n";

TEST(CliTest, DumpsPrintTheViewersLinesWithTheirColourCodes) {
  Cli cli(kTouches);
  ASSERT_EQ(cli.Run({"--steps", "4", "--dump", "F0AB", "--clear-access", "--dump", "F000:big",
                     "--dump", "F800:segment", "--eeprom-dump", "7F00"}),
            kOk)
      << cli.errors;
  std::vector<std::string> lines;
  for (size_t start = 0; start < cli.output.size();) {
    const size_t end = cli.output.find('\n', start);
    lines.push_back(cli.output.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_EQ(lines.size(), 4u * 17);
  const std::string header =
      "     00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F  0123456789ABCDEF";
  for (int d = 0; d < 4; ++d) EXPECT_EQ(lines[17 * d], header) << d;

  auto grey = [](int n, const char* cell) {
    std::string text;
    for (int i = 0; i < n; ++i) text += std::string("{15}") + cell;
    return text;
  };
  // Read green, written maroon, both olive; the characters take the same codes.
  EXPECT_EQ(lines[2],
            "F010 {10}00 {12}00 {14}01 " + grey(13, "00 ") + " {10}0{12}0{14}1" + grey(13, "0"));
  // After --clear-access everything is grey; the big set's code 1 is "1".
  EXPECT_EQ(lines[17 + 2], "F010 " + grey(2, "00 ") + "{15}01 " + grey(13, "00 ") + " " +
                               grey(2, "0") + "{15}1" + grey(13, "0"));
  // LCD RAM has no byte past column 42.
  EXPECT_EQ(lines[34 + 5],
            "F840 " + grey(3, "00 ") + grey(13, "-- ") + " " + grey(3, "0") + grey(13, "-"));
  // The EEPROM, erased by the reset; FF is past the end of every set.
  EXPECT_EQ(lines[51 + 1], "7F00 " + grey(16, "FF ") + " " + grey(16, " "));
}

TEST(CliTest, SavesWriteWhatTheViewersSaveWrites) {
  Cli cli(kTouches);
  ASSERT_EQ(cli.Run({"--steps", "4", "--save-memory", "0000..FFFF", "all.bin", "--save-memory",
                     "F010..F012", "ram.bin", "--save-eeprom", "7FFE..7FFF", "eeprom.bin"}),
            kOk)
      << cli.errors;
  const std::string all = cli.dir.Read("all.bin");
  ASSERT_EQ(all.size(), 65536u);
  EXPECT_EQ(all.substr(0xC000, 0x3000), std::string(0x3000, '\0'));
  EXPECT_EQ(cli.dir.Read("ram.bin"), std::string("\0\0\1", 3));
  EXPECT_EQ(cli.dir.Read("eeprom.bin"), "\xFF\xFF");
}

TEST(CliTest, PokesLandAsTheViewersTypeThem) {
  Cli cli(kTouches);  // copies F010 to F011, increments F012
  const std::vector<std::string> args = {
      "--poke", "F010=5A", "--poke", "F012=fe", "--poke", "FF09=FF", "--eeprom-poke", "7FFE=12,34",
      "--steps", "4", "--save-state", "s.sta", "--who-wrote", "F010", "--who-wrote", "F011",
      "--who-wrote-eeprom", "7FFF", "--dump", "F000"};
  ASSERT_EQ(cli.Run(args), kOk) << cli.errors;
  const StateBlock s = cli.SavedState("s.sta");
  EXPECT_EQ(s.ram[0x10], 0x5A);
  EXPECT_EQ(s.ram[0x11], 0x5A);  // the program read the poked byte
  EXPECT_EQ(s.ram[0x12], 0xFF);
  EXPECT_EQ(s.sfr[0x09], 0x0F);  // through the register's mask
  EXPECT_EQ(s.eeprom[0x7FFE], 0x12);
  EXPECT_EQ(s.eeprom[0x7FFF], 0x34);
  EXPECT_NE(cli.output.find("F010 typed over by hand\nF011 written by 0104\n"
                            "E:7FFF typed over by hand\n"),
            std::string::npos)
      << cli.output;
  // A poke is no access of the program: F010 is only read (green), F012
  // read and written by INC (olive).
  EXPECT_NE(cli.output.find("F010 {10}5A {12}5A {14}FF {15}00 "), std::string::npos) << cli.output;
}

TEST(CliTest, SystemPrintsTheGridAsSaveToDiskWritesIt) {
  Cli cli(kTouches);
  cli.dir.Write("vars.cfg",
                "; the demo's\n"
                "T=Counters\n"
                "0001 I D B F012 00 H=Incremented\n"
                "0002 I D W F010 00 D=Read and written\n"
                "0003 E D B 7F00 00 B=EEPROM byte\n");
  ASSERT_EQ(cli.Run({"--steps", "4", "--system", "vars.cfg"}), kOk) << cli.errors;
  EXPECT_EQ(cli.output,
            "#Counters\n"
            "F012,Incremented,H,01\n"
            "F010,Read and written,D,0\n"
            "7F00,EEPROM byte,B,1111 1111\n");
}

// A ROM image larger than the 48 KB ROM, or empty, stops the program before
// anything runs and says what is wrong with which file.
TEST(CliTest, AnOversizedOrEmptyRomIsAnErrorThatSaysWhy) {
  struct Case {
    std::string bytes;
    std::string problem;
  } cases[] = {
      {std::string(49153, '\0'), ": 49153 bytes, larger than the 49152 bytes allowed"},
      {std::string(200000, '\x11'), ": 200000 bytes, larger than the 49152 bytes allowed"},
      {"", ": the file is empty"},
  };
  for (const Case& c : cases) {
    Cli cli;
    cli.dir.Write("rom.bin", c.bytes);
    EXPECT_EQ(cli.Run({"--run-ms", "1", "--save-state", "never.sta"}), kError);
    EXPECT_EQ(cli.errors,
              "orvane-cli: Could not read " + cli.dir.File("rom.bin") + c.problem + "\n");
    EXPECT_EQ(cli.dir.Read("never.sta"), "");
  }
  Cli full;  // exactly the ROM's size
  const std::string rom = full.dir.Read("rom.bin");
  full.dir.Write("rom.bin", rom + std::string(49152 - rom.size(), '\xFF'));
  EXPECT_EQ(full.Run({"--run-ms", "1"}), kOk) << full.errors;
}

// State files whose emulated time no run could get past are refused; from
// the latest time that loads, runs by ticks, by time and to a limit all end.
TEST(CliTest, StateTimesThatWouldHangARunAreRefused) {
  Cli cli;
  ASSERT_EQ(cli.Run({"--save-state", "reset.sta"}), kOk);
  // The reset state with another emulated time, at low or high speed.
  const auto write_state = [&cli](double time_ms, bool high_speed) {
    StateBlock block = cli.SavedState("reset.sta");
    block.time_ms = time_ms;
    if (high_speed) block.sfr[0x02] |= 0x08;
    cli.dir.Write("t.sta", std::string(reinterpret_cast<const char*>(&block), sizeof block));
  };
  for (double time_ms : {std::nan(""), double{INFINITY}, -1.0, 1e15}) {
    write_state(time_ms, true);
    EXPECT_EQ(cli.Run({"--load-state", "t.sta", "--run-ticks", "1000"}), kError) << time_ms;
    EXPECT_EQ(cli.errors.rfind("orvane-cli: Invalid state file: t.sta: its emulated time (", 0), 0u)
        << cli.errors;
  }
  for (bool high_speed : {false, true}) {
    write_state(1e12, high_speed);
    EXPECT_EQ(cli.Run({"--load-state", "t.sta", "--run-ticks", "1000", "--save-state", "ticks.sta",
                       "--run-ms", "1", "--limit-ms", "10", "--save-state", "ms.sta"}),
              kOk)
        << cli.errors;
    const double after_ticks = cli.SavedState("ticks.sta").time_ms;
    EXPECT_GT(after_ticks, 1e12);
    EXPECT_GE(cli.SavedState("ms.sta").time_ms, after_ticks + 1);
    EXPECT_LT(cli.SavedState("ms.sta").time_ms, after_ticks + 1 + 1 / 32.768);
    EXPECT_EQ(cli.Run({"--load-state", "t.sta", "--limit-ms", "10", "--until-pc", "9999"}), kLimit);
  }
}

TEST(CliTest, RunMsAndUntilPc) {
  Cli cli;
  ASSERT_EQ(cli.Run({"--run-ms", "10", "--save-state", "a.sta"}), kOk);
  StateBlock s = cli.SavedState("a.sta");
  EXPECT_GE(s.time_ms, 10.0);
  EXPECT_LT(s.time_ms, 10.0 + 1 / 32.768);
  ASSERT_EQ(cli.Run({"--until-pc", "0x104", "--save-state", "b.sta"}), kOk);
  EXPECT_EQ(cli.SavedState("b.sta").cpu.regs.pc, 0x104);
}

TEST(CliTest, EveryRunIsBoundedByTheLimit) {
  Cli cli;
  EXPECT_EQ(cli.Run({"--limit-ms", "50", "--until-pc", "9999"}), kLimit);
  EXPECT_EQ(cli.errors,
            "orvane-cli: --until-pc 9999 stopped at its limit of 50.000 ms (--limit-ms)\n");
  EXPECT_EQ(cli.Run({"--limit-ms", "50", "--run-ms", "40", "--run-ms", "40"}), kOk);
  // The steps of one --steps share its bound, however many they are.
  EXPECT_EQ(cli.Run({"--limit-ms", "2", "--steps", "10000000", "--save-state", "a.sta"}), kLimit);
  EXPECT_LT(cli.SavedState("a.sta").time_ms, 2 + 1 / 32.768);
  Cli halted(kHalted);
  EXPECT_EQ(halted.Run({"--limit-ms", "20", "--steps", "2"}), kLimit);
}

// Without --limit-ms only the runs whose end the program decides stop at the
// default bound, and the message says how to raise it; a run of a named
// length runs it whole.
TEST(CliTest, TheDefaultLimitBoundsOnlyTheRunsTheProgramEnds) {
  Cli cli(kHalted);
  EXPECT_EQ(cli.Run({"--run-ms", "700000", "--save-state", "ms.sta", "--run-ticks", "20000000",
                     "--save-state", "ticks.sta"}),
            kOk)
      << cli.errors;
  EXPECT_GE(cli.SavedState("ms.sta").time_ms, 700000);
  EXPECT_GE(cli.SavedState("ticks.sta").time_ms, 700000 + 20000000 / 32.768 - 1);
  // A routine that halts for good, called: Step Out waits for it in vain.
  const char* const kCallsAHalt =
      ".org 0\n.dw 0x100\n.org 0x100\n  LD SP, 0xF800\n  CARL sub\n  NOP\n"
      "sub: HALT\n  JRS sub\n";
  const struct {
    const char* rom;
    std::vector<std::string> args;
    std::string stopped;  // the option that reaches the bound
  } kProgramEnds[] = {
      {kHalted, {"--until-pc", "9999"}, "--until-pc 9999"},
      {kHalted, {"--steps", "2"}, "--steps 2"},
      {kCallsAHalt, {"--steps", "2", "--step-out"}, "--step-out"},
  };
  for (const auto& c : kProgramEnds) {
    SCOPED_TRACE(c.stopped);
    Cli runner(c.rom);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--save-state", "end.sta"});
    EXPECT_EQ(runner.Run(args), kLimit);
    EXPECT_EQ(runner.errors, "orvane-cli: " + c.stopped +
                                 " stopped at the default limit of 600000.000 ms; give --limit-ms "
                                 "MS before it to let it run longer\n");
    EXPECT_LT(runner.SavedState("end.sta").time_ms, 600001);
  }
  // An explicit bound holds for every run.
  EXPECT_EQ(cli.Run({"--limit-ms", "100", "--run-ms", "700000"}), kLimit);
  EXPECT_EQ(cli.errors,
            "orvane-cli: --run-ms 700000 stopped at its limit of 100.000 ms (--limit-ms)\n");
  EXPECT_EQ(cli.Run({"--limit-ms", "100", "--run-ticks", "20000000"}), kLimit);
}

// After a run stopped at its limit, the options that look still show where
// it stopped; the ones that would run or change the machine do not run.
TEST(CliTest, OptionsThatLookRunAfterTheLimit) {
  Cli cli(kHalted);
  EXPECT_EQ(
      cli.Run({"--limit-ms", "20", "--until-pc", "200", "--run-ms", "100", "--set-time", "01:02:03",
               "--regs", "--lcd-text", "--lcd-png", "face.png", "--save-state", "a.sta"}),
      kLimit);
  EXPECT_NE(cli.output.find("halted=1"), std::string::npos) << cli.output;
  EXPECT_NE(cli.output.find("indicators: none"), std::string::npos);
  EXPECT_EQ(cli.dir.Read("face.png").substr(1, 3), "PNG");
  StateBlock s = cli.SavedState("a.sta");
  EXPECT_LT(s.time_ms, 20 + 1 / 32.768);
  EXPECT_EQ(s.ram[0x17], 0);  // --set-time did not run
  // A look that fails after the limit is still an error.
  EXPECT_EQ(cli.Run({"--limit-ms", "1", "--steps", "2", "--lcd-png", "none/face.png"}), kError);
}

TEST(CliTest, AnEmulationErrorExitsWithOne) {
  Cli cli(".org 0\n.dw 0x100\n.org 0x100\n  NOP\n  .db 0xCE, 0x70\n");
  EXPECT_EQ(cli.Run({"--run-ms", "1", "--save-state", "never.sta"}), kError);
  EXPECT_EQ(cli.errors.rfind("orvane-cli: ", 0), 0u) << cli.errors;
  EXPECT_EQ(cli.dir.Read("never.sta"), "");  // later actions do not run
}

TEST(CliTest, LoggedStepsGoBack) {
  Cli cli;
  ASSERT_EQ(cli.Run({"--log", "--steps", "5", "--step-back", "2", "--save-state", "a.sta"}), kOk);
  EXPECT_EQ(cli.SavedState("a.sta").cpu.regs.a, 1);  // LD SP, INC, JRS, INC, JRS; back two
  // Past the history: one message, not an error, and the options after it run.
  EXPECT_EQ(cli.Run({"--log", "--steps", "3", "--step-back", "100000", "--save-state", "b.sta"}),
            kOk);
  EXPECT_EQ(cli.errors, "Not enough data to go further\n");
  EXPECT_EQ(cli.SavedState("b.sta").cpu.regs.pc, 0x100);
}

TEST(CliTest, SetTimeWritesTheWatchRam) {
  Cli cli;
  ASSERT_EQ(cli.Run({"--set-time", "23:59:58", "--save-state", "a.sta"}), kOk);
  StateBlock s = cli.SavedState("a.sta");
  EXPECT_EQ(s.ram[0x17], 0x23);
  EXPECT_EQ(s.ram[0x16], 0x59);
  EXPECT_EQ(s.ram[0x15], 0x58);
  EXPECT_EQ(s.ram[0x14], 7);
}

TEST(CliTest, PressHoldsAButtonFromItsTimeForItsHold) {
  Cli cli;
  ASSERT_EQ(cli.Run({"--press", "mode@5:20", "--run-ms", "10", "--save-state", "held.sta",
                     "--run-ms", "20", "--save-state", "released.sta"}),
            kOk);
  StateBlock held = cli.SavedState("held.sta");
  EXPECT_EQ(held.sfr[0x54] & 0x10, 0);     // K04 down
  EXPECT_EQ(held.sfr[0x25] & 0x10, 0x10);  // its factor raised
  EXPECT_GE(held.time_ms, 10.0);           // the run went on past the press
  StateBlock released = cli.SavedState("released.sta");
  EXPECT_EQ(released.sfr[0x54] & 0x10, 0x10);
}

TEST(CliTest, APressWhoseTimeHasPassedIsBadUsage) {
  Cli cli;
  EXPECT_EQ(cli.Run({"--run-ms", "10", "--press", "Start@5", "--save-state", "never.sta"}), kUsage);
  EXPECT_EQ(cli.errors.rfind("orvane-cli: --press Start@5: the emulated time is already 10.", 0),
            0u)
      << cli.errors;
  EXPECT_EQ(cli.dir.Read("never.sta"), "");
  EXPECT_EQ(cli.Run({"--run-ticks", "32768", "--press", "STOP@1000"}), kOk);  // exactly now
}

TEST(CliTest, LcdTextNamesTheIndicatorsInWords) {
  Cli cli(
      ".org 0\n.dw 0x100\n.org 0x100\n"
      "  LD HL, 0xF901\n  LD [HL], 0x09\n"  // page 1 column 1: looped arrow, stopwatch
      "  HALT\n");
  ASSERT_EQ(cli.Run({"--steps", "2", "--lcd-text"}), kOk);
  EXPECT_NE(cli.output.find("\nindicators: looped arrow, stopwatch\n"), std::string::npos)
      << cli.output;
}

}  // namespace
}  // namespace orvane
