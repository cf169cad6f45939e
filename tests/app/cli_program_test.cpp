// The orvane-cli program itself: the files it is given, its exit status and
// what it says on standard error.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/state_block.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_machine.h"
#include "tools/s88asm/assembler.h"

namespace orvane {
namespace {

constexpr char kCounter[] = R"(
        .org 0
        .dw start
        .org 0x100
start:  LD SP, 0xF800
loop:   INC A
        JRS loop
)";

class CliProgramTest : public ::testing::Test {
 protected:
  CliProgramTest() {
    auto program = s88asm::Assemble(kCounter, "counter.s");
    EXPECT_TRUE(program.ok);
    rom_ = std::string(program.image.begin(), program.image.end());
    dir_.Write("rom.bin", rom_);
  }

  // Runs orvane-cli with the arguments; standard error is kept in err_.
  int Run(const std::string& arguments) {
    const std::string command = std::string("'") + ORVANE_CLI_PROGRAM + "' " + arguments +
                                " >'" + dir_.File("out.txt") + "' 2>'" + dir_.File("err.txt") + "'";
    const int status = std::system(command.c_str());
    err_ = dir_.Read("err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Quoted(const std::string& name) const {
    return std::string("'").append(dir_.File(name)).append("'");
  }
  bool Says(const std::string& text) const { return err_.find(text) != std::string::npos; }

  // A state of the counter program with the given emulated time.
  void WriteState(const std::string& name, double time_ms, bool high_speed) {
    testing::TestMachine t(kCounter);
    if (high_speed) t.Sfr(0xFF02) |= 0x08;
    t.state().time_ms = time_ms;
    ASSERT_TRUE(t.machine().SaveState(dir_.File(name)));
  }
  double SavedTime(const std::string& name) const {
    StateBlock block{};
    const std::string bytes = dir_.Read(name);
    EXPECT_EQ(bytes.size(), sizeof block);
    std::memcpy(&block, bytes.data(), std::min(bytes.size(), sizeof block));
    return block.time_ms;
  }

  testing::TempDir dir_;
  std::string rom_;
  std::string err_;
};

// A ROM image larger than the 48 KB ROM, or empty, stops the program before
// anything runs and says what is wrong with which file.
TEST_F(CliProgramTest, AnOversizedOrEmptyRomIsAnErrorThatSaysWhy) {
  struct Case {
    std::string bytes;
    std::string problem;
  };
  const Case cases[] = {
      {std::string(49153, '\0'), ": 49153 bytes, larger than the 49152 bytes allowed"},
      {std::string(200000, '\x11'), ": 200000 bytes, larger than the 49152 bytes allowed"},
      {"", ": the file is empty"},
  };
  for (const Case& c : cases) {
    dir_.Write("bad.bin", c.bytes);
    EXPECT_EQ(Run(Quoted("bad.bin") + " --run-ms 1 --save-state " + Quoted("never.sta")), 1);
    EXPECT_TRUE(Says("Could not read " + dir_.File("bad.bin") + c.problem)) << err_;
    EXPECT_FALSE(std::filesystem::exists(dir_.File("never.sta")));
  }
  dir_.Write("full.bin", rom_ + std::string(49152 - rom_.size(), '\xFF'));
  EXPECT_EQ(Run(Quoted("full.bin") + " --run-ms 1"), 0) << err_;
}

// State files whose emulated time no run could get past are refused; from
// the latest time that loads, runs by ticks, by time and to a limit all end.
TEST_F(CliProgramTest, StateTimesThatWouldHangARunAreRefused) {
  for (double time_ms : {std::nan(""), double{INFINITY}, -1.0, 1e15}) {
    WriteState("bad.sta", time_ms, true);
    EXPECT_EQ(Run(Quoted("rom.bin") + " --load-state " + Quoted("bad.sta") + " --run-ticks 1000"),
              1)
        << time_ms;
    EXPECT_TRUE(Says("Invalid state file: " + dir_.File("bad.sta"))) << err_;
  }
  for (bool high_speed : {false, true}) {
    WriteState("late.sta", 1e12, high_speed);
    EXPECT_EQ(Run(Quoted("rom.bin") + " --load-state " + Quoted("late.sta") +
                  " --run-ticks 1000 --save-state " + Quoted("ticks.sta") +
                  " --run-ms 1 --limit-ms 10 --save-state " + Quoted("ms.sta")),
              0)
        << err_;
    const double after_ticks = SavedTime("ticks.sta");
    EXPECT_GT(after_ticks, 1e12);
    EXPECT_GE(SavedTime("ms.sta"), after_ticks + 1);
    EXPECT_LT(SavedTime("ms.sta"), after_ticks + 1.0305);  // ended at the first tick past 1 ms
    EXPECT_EQ(Run(Quoted("rom.bin") + " --load-state " + Quoted("late.sta") +
                  " --limit-ms 10 --until-pc 9999"),
              3)
        << err_;
  }
}

}  // namespace
}  // namespace orvane
