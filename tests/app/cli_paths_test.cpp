// --clock-by-clock and --fast: the same command line on either run path
// leaves the same machine behind, byte for byte, and prints the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/cli_fixture.h"

namespace orvane {
namespace {

using testing::Cli;
using testing::kOk;

TEST(CliPathsTest, BothPathsLeaveTheSameMachine) {
  Cli cli;
  std::ifstream demo(ORVANE_DEMO_ROM, std::ios::binary);
  std::ostringstream bytes;
  bytes << demo.rdbuf();
  cli.dir.Write("rom.bin", bytes.str());
  // The handler every interrupt source enters, from the vector of source 17.
  const std::string rom = bytes.str();
  char handler[8];
  std::snprintf(handler, sizeof handler, "%04X",
                static_cast<uint8_t>(rom[0x22]) | static_cast<uint8_t>(rom[0x23]) << 8);
  // Buttons, the time set, the chronograph started and stopped (its time
  // into the EEPROM), single steps, a run to an address, with the history.
  const std::vector<std::string> script = {
      "--press",  "MODE@800",   "--press",     "START@1200", "--press", "STOP@2600",
      "--run-ms", "2000",       "--set-time",  "23:59:58",   "--run-ms", "1500.5",
      "--steps",  "25",         "--until-pc",  handler,      "--run-ticks", "99991",
      "--step-back", "7",       "--regs",
  };
  // The script after the given options, its state saved into the file.
  auto run = [&](std::vector<std::string> args, const char* file) {
    args.insert(args.end(), script.begin(), script.end());
    args.insert(args.end(), {"--save-state", file});
    EXPECT_EQ(cli.Run(args), kOk) << cli.errors;
    return std::make_pair(cli.output, cli.dir.Read(file));
  };
  const auto reference = run({"--clock-by-clock", "--log", "--run-ms", "700"}, "reference.sta");
  const auto fast = run({"--log", "--run-ms", "700"}, "fast.sta");
  EXPECT_EQ(fast.first, reference.first);
  EXPECT_TRUE(fast.second == reference.second) << "the saved states differ";
  EXPECT_NE(reference.second.substr(0x0BF8 + 0x7F00, 3), std::string(3, '\xFF'))
      << "no chronograph time kept";

  // Switched to the fast path in the middle of a line.
  const auto split = run({"--clock-by-clock", "--log", "--run-ms", "300", "--run-ms", "400"},
                         "split.sta");
  const auto switched =
      run({"--clock-by-clock", "--log", "--run-ms", "300", "--fast", "--run-ms", "400"},
          "switched.sta");
  EXPECT_EQ(switched.first, split.first);
  EXPECT_TRUE(switched.second == split.second) << "the saved states differ";
}

}  // namespace
}  // namespace orvane
