// The headless runner, driven in-process with its own command lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/cli_options.h"
#include "app/cli_runner.h"
#include "core/state_block.h"
#include "tests/support/temp_dir.h"
#include "tools/s88asm/assembler.h"

namespace orvane {
namespace {

using testing::TempDir;

const char* const kCounter =
    ".org 0\n.dw start\n.org 0x100\n"
    "start: LD SP, 0xF800\n"
    "loop:  INC A\n"
    "       JRS loop\n";

struct Cli {
  explicit Cli(const char* source = kCounter) {
    auto program = s88asm::Assemble(source, "cli.s");
    EXPECT_TRUE(program.ok);
    dir.Write("rom.bin", std::string(program.image.begin(), program.image.end()));
  }
  // Runs with the ROM and the arguments; returns the exit status, keeps stdout.
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), dir.File("rom.bin"));
    CliOptions options = ParseCliOptions(args);
    if (!options.error.empty()) return kCliUsage;
    std::FILE* out = std::tmpfile();
    int status = RunCli(options, dir.path(), out);
    std::rewind(out);
    output.clear();
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) output.append(buffer, n);
    std::fclose(out);
    return status;
  }
  StateBlock SavedState(const std::string& name) {
    StateBlock block;
    std::string bytes = dir.Read(name);
    EXPECT_EQ(bytes.size(), static_cast<size_t>(kStateBlockSize));
    std::memcpy(&block, bytes.data(), std::min(bytes.size(), sizeof block));
    return block;
  }
  TempDir dir;
  std::string output;
};

TEST(CliTest, BadUsage) {
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"--run-ticks"}, {"--run-ticks", "x"}, {"--frobnicate"}, {"--until-pc", "10000"},
           {"--set-time", "25:00:00"}, {"--press", "MODE"}, {"a", "b"}}) {
    EXPECT_EQ(ParseCliOptions(args).error.empty(), false) << args[0];
  }
  Cli cli;
  EXPECT_EQ(cli.Run({"--press", "NOSUCH@10"}), kCliUsage);
}

TEST(CliTest, RunTicksThenRegistersAndState) {
  Cli cli;
  EXPECT_EQ(cli.Run({"--run-ticks", "40", "--regs", "--save-state", cli.dir.File("a.sta")}), kCliOk);
  EXPECT_NE(cli.output.find("SP=F800"), std::string::npos) << cli.output;
  StateBlock s = cli.SavedState("a.sta");
  EXPECT_DOUBLE_EQ(s.time_ms, 40 / 32.768);
  // LD SP (8 clocks), then INC A (4) and JRS (4) in turn: four INCs in 32 clocks.
  EXPECT_EQ(s.cpu.regs.a, 4);
}

TEST(CliTest, LoadStateRunsOnFromIt) {
  Cli cli;
  ASSERT_EQ(cli.Run({"--steps", "3", "--save-state", cli.dir.File("a.sta")}), kCliOk);
  ASSERT_EQ(cli.Run({"--load-state", cli.dir.File("a.sta"), "--steps", "2", "--save-state",
                     cli.dir.File("b.sta")}),
            kCliOk);
  EXPECT_EQ(cli.SavedState("a.sta").cpu.regs.a, 1);
  EXPECT_EQ(cli.SavedState("b.sta").cpu.regs.a, 2);
  EXPECT_EQ(cli.Run({"--load-state", cli.dir.File("none.sta")}), kCliError);
  cli.dir.Write("short.sta", "abc");
  EXPECT_EQ(cli.Run({"--load-state", cli.dir.File("short.sta")}), kCliError);
}

TEST(CliTest, RunMsAndUntilPc) {
  Cli cli;
  ASSERT_EQ(cli.Run({"--run-ms", "10", "--save-state", cli.dir.File("a.sta")}), kCliOk);
  StateBlock s = cli.SavedState("a.sta");
  EXPECT_GE(s.time_ms, 10.0);
  EXPECT_LT(s.time_ms, 10.0 + 1 / 32.768);
  ASSERT_EQ(cli.Run({"--until-pc", "104", "--save-state", cli.dir.File("b.sta")}), kCliOk);
  EXPECT_EQ(cli.SavedState("b.sta").cpu.regs.pc, 0x104);
}

TEST(CliTest, EveryRunIsBoundedByTheLimit) {
  Cli cli;
  EXPECT_EQ(cli.Run({"--limit-ms", "50", "--until-pc", "9999"}), kCliLimit);
  EXPECT_EQ(cli.Run({"--limit-ms", "50", "--run-ms", "40"}), kCliOk);
  Cli halted(".org 0\n.dw 0x100\n.org 0x100\n  HALT\n  NOP\n");
  EXPECT_EQ(halted.Run({"--limit-ms", "20", "--steps", "2"}), kCliLimit);
}

TEST(CliTest, AnEmulationErrorExitsWithOne) {
  Cli cli(".org 0\n.dw 0x100\n.org 0x100\n  NOP\n  .db 0xCE, 0x70\n");
  EXPECT_EQ(cli.Run({"--run-ms", "1", "--save-state", cli.dir.File("never.sta")}), kCliError);
  EXPECT_EQ(cli.dir.Read("never.sta"), "");  // later actions do not run
}

TEST(CliTest, LoggedStepsGoBack) {
  Cli cli;
  ASSERT_EQ(cli.Run({"--log", "--steps", "5", "--step-back", "2", "--save-state",
                     cli.dir.File("a.sta")}),
            kCliOk);
  EXPECT_EQ(cli.SavedState("a.sta").cpu.regs.a, 1);  // LD SP, INC, JRS, INC, JRS; back two
  // Stepping back further than logged is a message, not an error.
  EXPECT_EQ(cli.Run({"--log", "--steps", "1", "--step-back", "3"}), kCliOk);
}

TEST(CliTest, SetTimeWritesTheWatchRam) {
  Cli cli;
  ASSERT_EQ(cli.Run({"--set-time", "23:59:58", "--save-state", cli.dir.File("a.sta")}), kCliOk);
  StateBlock s = cli.SavedState("a.sta");
  EXPECT_EQ(s.ram[0x17], 0x23);
  EXPECT_EQ(s.ram[0x16], 0x59);
  EXPECT_EQ(s.ram[0x15], 0x58);
  EXPECT_EQ(s.ram[0x14], 7);
}

TEST(CliTest, PressHoldsAButtonFromItsTimeForItsHold) {
  Cli cli;
  ASSERT_EQ(cli.Run({"--press", "MODE@5:20", "--run-ms", "10", "--save-state", cli.dir.File("held.sta"),
                     "--run-ms", "20", "--save-state", cli.dir.File("released.sta")}),
            kCliOk);
  StateBlock held = cli.SavedState("held.sta");
  EXPECT_EQ(held.sfr[0x54] & 0x10, 0);      // K04 down
  EXPECT_EQ(held.sfr[0x25] & 0x10, 0x10);   // its factor raised
  EXPECT_GE(held.time_ms, 10.0);            // the run went on past the press
  StateBlock released = cli.SavedState("released.sta");
  EXPECT_EQ(released.sfr[0x54] & 0x10, 0x10);
}

TEST(CliTest, AMissingRomIsAnError) {
  TempDir dir;
  CliOptions options = ParseCliOptions({dir.File("nothing.bin"), "--regs"});
  EXPECT_EQ(RunCli(options, dir.path(), stdout), kCliError);
}

}  // namespace
}  // namespace orvane
