// --break and --breakpoints, through the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/cli_fixture.h"

namespace orvane {
namespace {

using testing::Cli;
using testing::kOk;
using testing::kUsage;

TEST(CliBreakTest, ABadSpecIsBadUsageThatNamesTheBadPart) {
  const std::string registers =
      "A B L H XP YP low(IX) high(IX) low(IY) high(IY) low(PC) high(PC) low(SP) high(SP) BR NB "
      "CB EP SC CC BA HL IP IX IY PC SP";
  struct Case {
    std::string spec;
    std::string message;
  } cases[] = {
      {"PC=100", "'PC=100' is not NAME:COND[,COND...]"},
      {"b:", "the breakpoint 'b' has no condition"},
      {"b:PC", "the condition 'PC' is not [!]REG[&MASK]=LO[..HI]"},
      {"b:A=1,QX=2", "the condition 'QX=2': unknown register 'QX' (" + registers + ")"},
      {"b:A&1G=1", "the mask of 'A&1G=1': '1G' is not a hexadecimal number"},
      {"b:A=100", "the value of 'A=100': 100 is out of range (0000 to 00FF)"},
      {"b:PC=F7FF..F000", "the value of 'PC=F7FF..F000': the start F7FF is past the end F000"},
      {"b:PC=", "the value of 'PC=': '' is not a hexadecimal number"},
      {"b:A=1,A=1,A=1,A=1,A=1,A=1,A=1,A=1,A=1", "the breakpoint 'b' has more than 8 conditions"},
  };
  Cli cli;
  for (const Case& c : cases) {
    EXPECT_EQ(cli.Run({"--regs", "--break", c.spec}), kUsage) << c.spec;
    EXPECT_EQ(cli.output, "") << c.spec;
    EXPECT_EQ(cli.errors, "orvane-cli: --break: " + c.message + "; see orvane-cli --help\n");
  }
  std::vector<std::string> many;
  for (int i = 0; i < 257; ++i) many.insert(many.end(), {"--break", "b:A=1"});
  EXPECT_EQ(cli.Run(many), kUsage);
  EXPECT_EQ(cli.errors,
            "orvane-cli: --break: the list holds at most 256 breakpoints, and the line adds 257; "
            "see orvane-cli --help\n");
}

// The counter: LD SP at 0100, then INC A at 0104 and JRS back at 0105, eight
// clocks a round. A breakpoint on A = 3 stops each time A comes round to 3.
TEST(CliBreakTest, ARunStopsAtTheRisingEdgeAndTheNextOptionGoesOn) {
  Cli cli;
  ASSERT_EQ(cli.Run({"--break", "three:A=3", "--break", "never:!PC=0,SP&F000=1000", "--breakpoints",
                     "--run-ticks", "100000", "--breakpoints", "--regs", "--run-ticks", "1000",
                     "--run-ticks", "3000", "--regs"}),
            kOk)
      << cli.errors;
  const std::string before =
      "[x] three\n"
      "      [x] A and FF = 3 \n"
      "[x] never\n"
      "      [ ] PC and FFFF = 0 \n"
      "      [x] SP and F000 = 1000 \n";
  const std::string after =
      "[x] [three]\n"
      "      [x] [A and FF = 3 ]\n"
      "[x] never\n"
      "      [ ] PC and FFFF = 0 \n"
      "      [x] SP and F000 = 1000 \n";
  ASSERT_EQ(cli.output.rfind(before + "break three at PC=0105\n" + after + "PC=0105 ", 0), 0u)
      << cli.output;
  EXPECT_NE(cli.output.find("BA=0003"), std::string::npos);
  // 1000 ticks more stay below A's next 3; the 3000 after them reach it.
  const std::string stop = "break three at PC=0105\n";
  const size_t second = cli.output.find(stop, cli.output.find(stop) + 1);
  ASSERT_NE(second, std::string::npos) << cli.output;
  EXPECT_EQ(cli.output.find("break", second + 1), std::string::npos) << cli.output;
  EXPECT_EQ(cli.output.substr(second + stop.size(), 20), "PC=0105 SP=F800 BA=0");
  EXPECT_NE(cli.output.find("BA=0003", second), std::string::npos);
}

TEST(CliBreakTest, ABreakpointEndsTheStepsOfItsOption) {
  Cli cli;
  // Step 2 runs INC A; step 3's first tick sees A = 1 and stops after it,
  // one clock into JRS; the rest of the steps are not taken.
  ASSERT_EQ(cli.Run({"--break", "one:A=1", "--steps", "10", "--regs", "--steps", "2", "--regs"}),
            kOk);
  EXPECT_EQ(cli.output.rfind("break one at PC=0105\nPC=0105 ", 0), 0u) << cli.output;
  EXPECT_NE(cli.output.find("clocks=1/4"), std::string::npos) << cli.output;
  // Later steps go on as usual: JRS, then INC A.
  EXPECT_NE(cli.output.find("PC=0105 SP=F800 BA=0002"), std::string::npos) << cli.output;
}

}  // namespace
}  // namespace orvane
