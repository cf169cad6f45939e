// The current-wristapp monitor and the reports from the command line: the
// stops end their option with a line naming PC and the next option follows,
// the grid, the wristapp report and the disassembly listing are printed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/app/cli_fixture.h"

namespace orvane::testing {
namespace {

// A final newline adds no empty entry, so the number of entries equals the number of printed
// lines.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The value of a grid row in --wristapp-grid output, from the first line on.
std::string GridValue(const std::vector<std::string>& lines, size_t from,
                      const std::string& description) {
  // With several grids in the output, the starting index picks which one is searched. The value is
  // what follows the last separator, so the type column is skipped even when it is empty; a value
  // must not contain " | " itself.
  for (size_t i = from; i < lines.size(); ++i) {
    if (lines[i].rfind(description + " | ", 0) == 0)
      return lines[i].substr(lines[i].rfind(" | ") + 3);
  }
  // A missing row gives a text that fails the caller's comparison and names the row.
  return "(no row " + description + ")";
}

// Each test gets a fresh folder in which the demo ROM replaces the counter program that Cli
// assembled, because the monitor's grid and report need a wristapp to describe.
class CliMonitorTest : public ::testing::Test {
 protected:
  CliMonitorTest() {
    std::ifstream demo(ORVANE_DEMO_ROM, std::ios::binary);
    std::ostringstream bytes;
    bytes << demo.rdbuf();
    cli_.dir.Write("rom.bin", bytes.str());
  }
  Cli cli_;
};

TEST_F(CliMonitorTest, StopsPrintPcAndTheNextOptionFollows) {
  ASSERT_EQ(cli_.Run({"--run-ms",
                      "100",
                      "--wristapp-grid",
                      "--wristapp-stop",
                      "background",
                      "--run-ms",
                      "2000",
                      "--run-ms",
                      "2000",
                      "--wristapp-stop",
                      "off",
                      "--run-ms",
                      "1000",
                      "--wristapp-stop",
                      "state:1",
                      "--press",
                      "MODE@2500",
                      "--run-ms",
                      "2000",
                      "--wristapp-grid",
                      "--wristapp-stop",
                      "off",
                      "--wristapp-stop",
                      "event:07",
                      "--press",
                      "STOP@4000",
                      "--run-ms",
                      "2000",
                      "--wristapp-grid"}),
            kOk)
      << cli_.errors;
  const std::vector<std::string> lines = SplitLines(cli_.output);
  // This must hold before the fixed indices below are used. A stop that is missed or printed twice
  // would shift all that follows.
  ASSERT_EQ(lines.size(), 18u + 2 + 1 + 18 + 1 + 18);
  // The expected address is read from the program's own grid, so the test holds no address that
  // depends on how the demo was built.
  const std::string refresh = GridValue(lines, 0, "Application Refresh Handler Address");
  EXPECT_EQ(lines[18], "wristapp stop at PC=" + refresh);
  EXPECT_EQ(lines[19], "wristapp stop at PC=" + refresh) << "the next refresh, not the same";
  // MODE from the time of day: mode 0's state manager first, no stop there.
  EXPECT_EQ(lines[20], "wristapp stop at PC=" +
                           GridValue(lines, 21, "Application Mode State Manager Address"));
  // This grid was printed while the program stood at the stop, so it shows the mode and event that
  // the state manager is about to handle.
  EXPECT_EQ(GridValue(lines, 21, "CORECurrentMode"), "1");
  EXPECT_EQ(GridValue(lines, 21, "CORECurrentEvent"), "31h-COREEVENT_STATEENTRY");
  EXPECT_EQ(lines[39], "wristapp stop at PC=" +
                           GridValue(lines, 40, "Application Mode State Manager Address"));
  EXPECT_EQ(GridValue(lines, 40, "CORECurrentEvent"), "07h-COREEVENT_SWITCH2DEPRESS [Stop]");
}

// The stop cuts the 100000 steps short and --regs still runs after it.
TEST_F(CliMonitorTest, AStopEndsTheStepsOfItsOption) {
  ASSERT_EQ(
      cli_.Run({"--run-ms", "100", "--wristapp-stop", "background", "--steps", "100000", "--regs"}),
      kOk)
      << cli_.errors;
  const std::vector<std::string> lines = SplitLines(cli_.output);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("wristapp stop at PC=", 0), 0u) << lines[0];
  // The text before the address is 20 characters long, so substr(20) leaves the digits of PC. They
  // equal the PC of --regs: the program stands at the reported address, unlike after a watchpoint,
  // where PC has moved past the store.
  EXPECT_EQ(lines[1].substr(0, 7), "PC=" + lines[0].substr(20)) << "the stop's PC";
}

// The order of the rows is fixed as well as their text. A row without a type, such as
// CORECurrentEvent, keeps its empty column, which leaves two blanks between the bars.
TEST_F(CliMonitorTest, GridRowsAreDescriptionTypeAndValue) {
  ASSERT_EQ(cli_.Run({"--run-ms", "300", "--wristapp-grid"}), kOk) << cli_.errors;
  const std::vector<std::string> lines = SplitLines(cli_.output);
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[0], "CORECurrentMode | Dec | 0");
  EXPECT_EQ(lines[2], "CORECurrentEvent |  | 31h-COREEVENT_STATEENTRY");
  EXPECT_EQ(lines[4], "Application System Data Address | Hex | F015");
  EXPECT_EQ(lines[17], "Mode name is located in the EEPROM | Bool | No");
}

// No emulated time passes between the two reports, so the output must split into two equal halves.
// Anything carried over from the first report into the second would make them differ.
TEST_F(CliMonitorTest, ReportIsPrintedWholeEachTime) {
  ASSERT_EQ(cli_.Run({"--run-ms", "300", "--wristapp-report", "--wristapp-report"}), kOk)
      << cli_.errors;
  const std::vector<std::string> lines = SplitLines(cli_.output);
  ASSERT_EQ(lines.size() % 2, 0u);
  const std::vector<std::string> once(lines.begin(), lines.begin() + lines.size() / 2);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + lines.size() / 2, lines.end()), once);
  EXPECT_EQ(once[1], "## WRISTAPP REPORT ###");
  EXPECT_NE(std::find(once.begin(), once.end(), "  - Banner Message :TIME OF DAY"), once.end());
  // The demo's chronograph database is the EEPROM record at 7F00, erased:
  // its length FFFF puts its end past FFFF, with all five digits.
  EXPECT_NE(std::find(once.begin(), once.end(),
                      "  - End address of the database in Eeprom            :0x17EFF"),
            once.end());
  // The tail is found by counting from the end: 41 lines follow this rule, the last of them for
  // address 0x0430.
  EXPECT_EQ(once[once.size() - 42], "        -----------------------------------------------");
  EXPECT_EQ(once.back().substr(0, 8), "0x0430: ");
}

TEST(CliDisassembleTest, ListsTheRangeWithLabels) {
  Cli cli;
  cli.dir.Write("labels.cfg", "start=0100\nloop=0104\n");
  // The end inside the last instruction; then a range of one address.
  ASSERT_EQ(cli.Run({"--disassemble", "100..105", "--disassemble", "0x104..104"}), kOk)
      << cli.errors;
  // JRS takes up 105 and 106, so a range ending at 105 still lists it whole. Its target 104 is
  // printed as the label loop. The second range starts and ends at 104, which shows that the end
  // is inclusive.
  EXPECT_EQ(cli.output,
            "start:\n"
            " 100 CF 6E 00 F8 LDw  SP, F800\n"
            "loop:\n"
            " 104 80          INC  A\n"
            " 105 F1 FE       JRS  loop\n"
            "loop:\n"
            " 104 80          INC  A\n");
}

TEST(CliMonitorUsageTest, BadArgumentsAreBadUsage) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // The errors are fragments looked up in the message, not whole lines. State numbers are decimal
  // and end at 15; event 14 is well formed but not in the list, while 100 is refused as an event.
  const Case cases[] = {
      {{"--wristapp-stop", "state:16"}, "the state number: 16 is out of range (0 to 15)"},
      {{"--wristapp-stop", "state:"}, "the state number"},
      {{"--wristapp-stop", "event:14"}, "the event 14 is not in the monitor's event list"},
      {{"--wristapp-stop", "event:100"}, "the event"},
      {{"--wristapp-stop", "state"}, "'state' is not state:N, event:HH, background or off"},
      {{"--wristapp-stop", "off:1"}, "is not state:N"},
      {{"--disassemble", "200..100"}, "is past the end"},
      {{"--disassemble", "10000..10001"}, "out of range"},
  };
  // The failure text uses the second argument, so each case needs at least two.
  for (const Case& c : cases) {
    Cli cli;
    EXPECT_EQ(cli.Run(c.args), kUsage) << c.args[1];
    EXPECT_NE(cli.errors.find(c.error), std::string::npos) << cli.errors;
  }
}

}  // namespace
}  // namespace orvane::testing
