// --script FILE [-- ARGS...] through the program: the options around it, the
// script's arguments, its print, its errors and its exit status.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/cli_fixture.h"

namespace orvane {
namespace {

using testing::Cli;
using testing::kError;
using testing::kOk;
using testing::kUsage;

TEST(CliScriptTest, OptionsBeforeApplyFirstAndThoseAfterRunOnceItEnds) {
  Cli cli;
  cli.dir.Write("t.lua",
                "print(#arg, arg[0] == 't.lua', ...)\n"
                "print(orvane.read8(0xF000), (orvane.step(1000)))\n"
                "print(orvane.run_ms(1))\n");
  // --limit-ms before bounds the script's runs, run_ms's too; the state
  // saved after is the machine the script left.
  EXPECT_EQ(cli.Run({"--poke", "F000=07", "--limit-ms", "0.1", "--script", "t.lua", "--save-state",
                     "after.sta", "--", "--steps", "x y"}),
            kOk)
      << cli.errors;
  EXPECT_EQ(cli.output, "2\ttrue\t--steps\tx y\n7\tlimit\nlimit\tnil\n");
  const double time = cli.SavedState("after.sta").time_ms;
  EXPECT_GT(time, 0.2);
  EXPECT_LT(time, 0.3);
}

TEST(CliScriptTest, OsExitEndsTheLineWithItsStatusEverythingClosed) {
  Cli cli;
  cli.dir.Write("t.lua", "orvane.step(3)\nprint('bye')\nos.exit(5)\nprint('not here')\n");
  EXPECT_EQ(cli.Run({"--trace", "trace.txt", "--script", "t.lua", "--regs"}), 5) << cli.errors;
  EXPECT_EQ(cli.output, "bye\n");
  // The trace file is closed whole: three instructions.
  const std::string trace = cli.dir.Read("trace.txt");
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 3) << trace;
}

TEST(CliScriptTest, AnErrorSaysWhereInTheScript) {
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"print('first')\nerror('no good')\n", "t.lua:2: no good"},
      {"orvane.on_frame(function()\n  orvane.step()\nend)\norvane.run_ms(100)\n",
       "t.lua:2: orvane.step cannot run the machine from a callback"},
      {"x = = 1", "t.lua:1: unexpected symbol near '='"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Cli cli;
    cli.dir.Write("t.lua", c.script);
    EXPECT_EQ(cli.Run({"--script", "t.lua", "--regs"}), kError);
    EXPECT_EQ(cli.errors, std::string("orvane-cli: ") + c.error + "\n");
    EXPECT_EQ(cli.output.find("PC="), std::string::npos) << "nothing runs after the error";
  }
}

// The dynamic loader says what it loads (LD_DEBUG=files): Lua only for a
// line with a script.
TEST(CliScriptTest, ALineWithoutAScriptLoadsNoLua) {
  Cli cli;
  cli.shell_prefix = "LD_DEBUG=files ";
  cli.dir.Write("t.lua", "orvane.step()\n");
  ASSERT_EQ(cli.Run({"--steps", "10", "--regs"}), kOk);
  EXPECT_NE(cli.errors.find("libc.so"), std::string::npos) << "the loader said nothing";
  EXPECT_EQ(cli.errors.find("liblua"), std::string::npos);
  ASSERT_EQ(cli.Run({"--steps", "10", "--script", "t.lua"}), kOk);
  EXPECT_NE(cli.errors.find("liblua5.4.so.0"), std::string::npos);
}

TEST(CliScriptTest, BadLines) {
  Cli cli;
  EXPECT_EQ(cli.Run({"--regs", "--", "a"}), kUsage);
  EXPECT_EQ(cli.errors,
            "orvane-cli: \"--\" ends the options of a --script, and there is none before it; see "
            "orvane-cli --help\n");
  EXPECT_EQ(cli.Run({"--script"}), kUsage);
  EXPECT_EQ(cli.Run({"--script", "none.lua"}), kError);
  EXPECT_EQ(cli.errors, "orvane-cli: cannot open none.lua: No such file or directory\n");
}

}  // namespace
}  // namespace orvane
