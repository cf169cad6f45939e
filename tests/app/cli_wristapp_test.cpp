// Wristapps installed from the command line: the manager's Add, task and
// Load at their places in the option list, the notice's steps counted in
// emulated time from the Load, and the limits check printed.
#include <gtest/gtest.h>

#include "tests/app/cli_fixture.h"
#include "tests/support/wristapp_fixtures.h"

namespace orvane::testing {
namespace {

// Runs the command line in one Cli and reads the machine back from the state files the run saved,
// through the two static readers below.
class CliWristappTest : public ::testing::Test {
 protected:
  // Puts the files in the Cli's own directory, which is why the tests can pass a bare name such as
  // a.app as well as the full path that dir.File gives.
  void Write(const std::vector<NamedFile>& files) {
    for (const NamedFile& file : files) cli_.dir.Write(file.name, file.bytes);
  }
  // The state's RAM starts at F000, so 0xF222 reads index 0x222. An address below F000 would index
  // before the array.
  static uint8_t Ram(const StateBlock& s, int address) { return s.ram[address - 0xF000]; }
  // The request is active low: bit 3 of the external P0 byte is 0 while USB is requested and 1
  // when it is not.
  static bool UsbRequested(const StateBlock& s) { return (s.p0_external & 0x08) == 0; }

  Cli cli_;
};

// The options act from left to right, so the saves fall at 300, 300 + 1900 = 2200, 2300 and 4300
// ms of emulated time. Moving one option shifts every later point.
TEST_F(CliWristappTest, LoadInstallsAndTheNoticeStepsFollowTheRuns) {
  Write(AppFiles(App("a").Code(0x100).Database(0x20)));
  Write(AppFiles(App("b").Code(0x80)));
  Write(TaskFiles("t", 0x40, 0x21));
  ASSERT_EQ(cli_.Run({"--run-ms",
                      "300",
                      "--add-wristapp",
                      "a.app",
                      "--add-wristapp",
                      cli_.dir.File("b.app"),
                      "--periodic-task",
                      "t.tsk",
                      "--load-wristapps",
                      "--save-state",
                      "loaded.sta",
                      "--run-ms",
                      "1900",
                      "--save-state",
                      "before.sta",
                      "--run-ms",
                      "100",
                      "--save-state",
                      "second.sta",
                      "--run-ms",
                      "2000",
                      "--save-state",
                      "done.sta"}),
            kOk)
      << cli_.errors;
  const StateBlock loaded = cli_.SavedState("loaded.sta");
  EXPECT_EQ(Ram(loaded, 0xF113 + 2), 2);
  EXPECT_EQ(Ram(loaded, 0xF113 + 3), 3);
  EXPECT_EQ(Ram(loaded, 0xF123 + 2), 0x07);
  EXPECT_EQ(Ram(loaded, 0xF123 + 3), 0x03);
  EXPECT_EQ(Ram(loaded, 0xF222), 0x21);
  // The word is stored low byte first. The code of a starts at 0x7DC0 and is 0x100 bytes long, so
  // 0x7EC0 is the first address after it.
  EXPECT_EQ(Ram(loaded, 0xF223) | Ram(loaded, 0xF224) << 8, 0x7EC0);
  EXPECT_EQ(loaded.eeprom[0x7DC0 + 5], 0x34);  // a's check word, low byte
  EXPECT_TRUE(UsbRequested(loaded));

  // Counted from the Load at 300 ms: the second step is due at 2,300 ms.
  const StateBlock before = cli_.SavedState("before.sta");
  // Saved at 2200 ms, 100 ms before the second step, so the 9 must not be there yet. Together with
  // the next save this pins the step to a 100 ms window.
  EXPECT_NE(Ram(before, 0xF2C0), 9);
  const StateBlock second = cli_.SavedState("second.sta");
  EXPECT_EQ(Ram(second, 0xF2C0), 9);
  EXPECT_TRUE(UsbRequested(second));
  EXPECT_FALSE(UsbRequested(cli_.SavedState("done.sta")));  // the fourth, at 4,300 ms
}

// Code(0x100) and Database(0x20) give 256 + 32 = 288 bytes in the total, while the 4 ASD bytes are
// listed apart and not added. The app asks for no TOD resource, yet the count is already 4 of 4.
TEST_F(CliWristappTest, WristappLimitsPrintsTheSummary) {
  Write(AppFiles(App("a").Code(0x100).Database(0x20).Asd(4)));
  ASSERT_EQ(cli_.Run({"--add-wristapp", "a.app", "--wristapp-limits"}), kOk) << cli_.errors;
  EXPECT_EQ(cli_.output,
            "Nb TOD ressource             : 4  Max:4\n"
            "Nb Backup ressource          : 0  Max:2\n"
            "Nb Time Zone Check ressource : 0  Max:5\n"
            "Nb Timer ressource           : 0  Max:3\n"
            "Nb Stopwatch ressource       : 0  Max:2\n"
            "Nb Synchro ressource         : 0  Max:1\n"
            "Code size   : 256 bytes\n"
            "Databe size : 32 bytes\n"
            "Total       : 288 bytes (0%)\n"
            "ASD size    : 4 bytes  Max:354\n");
  // Kept aside because the next Run replaces cli_.output.
  const std::string summary = cli_.output;
  ASSERT_EQ(cli_.Run({"--add-wristapp", "a.app", "--limits"}), kOk) << cli_.errors;
  EXPECT_EQ(cli_.output, summary);  // the short name does the same
}

TEST_F(CliWristappTest, ErrorBoxesEndTheScriptWithStatusOne) {
  // One TOD resource is enough to fail, since the summary above shows 4 of 4 taken before an app
  // asks for any: 4 + 1 = 5.
  Write(AppFiles(App("tod").Tod(1)));
  Write(AppFiles(App("big").Code(31000)));
  Write(AppFiles(App("zero").Code(0x10)));
  // Written after the app's own files so that sixteen zero bytes stand as its code, which makes
  // the check word in bytes 5-6 zero.
  cli_.dir.Write("zero.bin", std::string(0x10, '\0'));
  Write(TaskFiles("t", 1000));
  // Has a Name but no CODE, so just one of the two required keys is lacking.
  cli_.dir.Write("nocode.tsk", "[Periodic Task]\nName=x\n");
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--add-wristapp", "tod.app"}, "Too many TOD ressource: tod.app"},
      {{"--add-wristapp", "none.app"}, "Could not read none.app: no such file"},
      {{"--periodic-task", "none.tsk"}, "Could not read none.tsk: no such file"},
      {{"--add-wristapp", "zero.app"},
       "The wristapp was not added: its .app lacks Name, PAR or CODE, or the check word of "
       "its code (bytes 5-6) is 0: zero.app"},
      {{"--periodic-task", "nocode.tsk"},
       "The periodic task was not read: its .tsk lacks Name or CODE: nocode.tsk"},
      // A task chosen after the wristapps no longer fits: Load refuses.
      {{"--add-wristapp", "big.app", "--periodic-task", "t.tsk", "--load-wristapps"},
       "Not enough space in eeprom"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // The save comes after the failing option, so the file can exist only if the script wrongly
    // went on.
    args.insert(args.end(), {"--save-state", "never.sta"});
    EXPECT_EQ(cli_.Run(args), kError) << c.error;
    // Compares the whole error text, so a second message from a later option would fail the case
    // too.
    EXPECT_EQ(cli_.errors, "orvane-cli: " + c.error + "\n");
    EXPECT_EQ(cli_.dir.Read("never.sta"), "");
  }
}

}  // namespace
}  // namespace orvane::testing
