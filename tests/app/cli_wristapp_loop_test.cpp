// The wristapp developer's loop from the command line, on the demo firmware
// and the examples the build assembles: install, run, find the mode by its
// banner, use it, leave and come back, stop at its state manager and see its
// source line; each step a run of its own that goes on from the state file
// the one before saved.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "tests/app/cli_fixture.h"

namespace orvane::testing {
namespace {

const std::string kExamples = ORVANE_EXAMPLES_DIR "/";
const std::string kSources = ORVANE_EXAMPLES_SOURCE_DIR "/";

// The line tables of the firmware and the two wristapps, which share the
// wristapp area's addresses.
const std::vector<std::string> kLineTables = {"--lines", ORVANE_DEMO_LINES,
                                              "--lines", kExamples + "counter.lines",
                                              "--lines", kExamples + "countdown.lines"};

// The counter's banner as the main matrix shows it.
const char* const kCounterBanner =
    "..........................................\n"
    "..........................................\n"
    ".###...###..#...#.#...#.#####.#####.####..\n"
    "#...#.#...#.#...#.#...#...#...#.....#...#.\n"
    "#.....#...#.#...#.##..#...#...#.....#...#.\n"
    "#.....#...#.#...#.#.#.#...#...####..####..\n"
    "#.....#...#.#...#.#..##...#...#.....#.#...\n"
    "#...#.#...#.#...#.#...#...#...#.....#..#..\n"
    ".###...###...###..#...#...#...#####.#...#.\n"
    "..........................................\n"
    "..........................................\n";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The last face --lcd-text printed: its 5 lines of upper matrix and digits,
// 11 of main matrix and the indicators line.
struct Face {
  std::vector<std::string> lines;

  static Face Last(const std::string& output) {
    const std::vector<std::string> all = Lines(output);
    for (size_t i = all.size(); i-- > 0;) {
      if (all[i].rfind("indicators: ", 0) == 0 && i >= 16) {
        return Face{std::vector<std::string>(all.begin() + (i - 16), all.begin() + i + 1)};
      }
    }
    ADD_FAILURE() << "no face in:\n" << output;
    return Face{std::vector<std::string>(17)};
  }

  std::string Matrix() const {
    std::string text;
    for (size_t i = 5; i < 16; ++i) text += lines[i] + "\n";
    return text;
  }

  // The six digits read as a person reads them: '0'-'9', ' ' dark, '?'
  // anything else. Each digit is a 5 x 5 cell of the text after the upper
  // matrix: bars '-' across rows 0, 2, 4 and '|' at columns 0 and 4.
  std::string Digits() const {
    static const std::map<std::string, char> kNumerals = {
        {"1110111", '0'}, {"0000011", '1'}, {"0111110", '2'}, {"0011111", '3'},
        {"1001011", '4'}, {"1011101", '5'}, {"1111101", '6'}, {"0010011", '7'},
        {"1111111", '8'}, {"1011111", '9'}, {"0000000", ' '}};
    constexpr int kDigitColumns[6] = {0, 6, 14, 20, 28, 34};
    std::string digits;
    for (int column : kDigitColumns) {
      auto at = [&](int row, int x) {
        const std::string& line = lines[row];
        const size_t i = 15 + column + x;
        return i < line.size() && line[i] != ' ' ? '1' : '0';
      };
      // upper-left, lower-left, top, middle, bottom, upper-right, lower-right
      const std::string bars = {at(1, 0), at(3, 0), at(0, 1), at(2, 1),
                                at(4, 1), at(1, 4), at(3, 4)};
      auto it = kNumerals.find(bars);
      digits += it == kNumerals.end() ? '?' : it->second;
    }
    return digits;
  }
};

class CliWristappLoopTest : public ::testing::Test {
 protected:
  CliWristappLoopTest() {
    std::ifstream demo(ORVANE_DEMO_ROM, std::ios::binary);
    std::ostringstream bytes;
    bytes << demo.rdbuf();
    cli_.dir.Write("rom.bin", bytes.str());
  }
  // One run from the saved state: the options, then the face printed and the
  // state saved again, whose emulated time the next presses count from.
  std::string Step(std::vector<std::string> options, double run_ms) {
    std::vector<std::string> args = {"--load-state", "loop.sta"};
    args.insert(args.end(), options.begin(), options.end());
    for (const std::string& a : {std::string("--run-ms"), Ms(run_ms), std::string("--lcd-text"),
                                 std::string("--save-state"), std::string("loop.sta")}) {
      args.push_back(a);
    }
    EXPECT_EQ(cli_.Run(args), kOk) << cli_.errors;
    const std::string output = cli_.output;
    time_ = cli_.SavedState("loop.sta").time_ms;
    return output;
  }
  std::string Press(const char* button, double after_ms) {
    return std::string(button) + "@" + Ms(time_ + after_ms);
  }
  static std::string Ms(double ms) { return std::to_string(static_cast<int64_t>(ms)); }
  // "counter.s:19": the source line after the label's own line, where the
  // label's first instruction stands.
  static std::string LineAfter(const std::string& file, const std::string& label) {
    std::ifstream in(kSources + file);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      if (line == label + ":") return file + ":" + std::to_string(number + 1);
    }
    ADD_FAILURE() << "no " << label << " in " << file;
    return "";
  }
  // The instruction line --regs printed (its fifth).
  static std::string RegsInstruction(const std::vector<std::string>& lines, size_t first) {
    return first + 4 < lines.size() ? lines[first + 4] : "";
  }
  static std::vector<std::string> With(std::vector<std::string> options,
                                       const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    return options;
  }
  int Label(const std::string& file, const std::string& name) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind(name + "=", 0) == 0)
        return std::stoi(line.substr(name.size() + 1), nullptr, 16);
    }
    ADD_FAILURE() << "no " << name << " in " << file;
    return -1;
  }

  Cli cli_;
  double time_ = 0;
};

TEST_F(CliWristappLoopTest, TheCounterCountsKeepsItsCountAndStopsAtItsStateManager) {
  ASSERT_EQ(cli_.Run({"--add-wristapp", kExamples + "counter.app", "--add-wristapp",
                      kExamples + "countdown.app", "--load-wristapps", "--run-ms", "5000",
                      "--save-state", "loop.sta"}),
            kOk)
      << cli_.errors;
  time_ = cli_.SavedState("loop.sta").time_ms;

  // MODE until the matrix shows the counter's banner: the chronograph first.
  int presses = 0;
  Face face;
  do {
    face = Face::Last(Step({"--press", Press("MODE", 100)}, 600));
    ++presses;
  } while (face.Matrix() != kCounterBanner && presses < 16);
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(face.Digits(), "000000");

  face = Face::Last(Step({"--press", Press("START", 100), "--press", Press("START", 300), "--press",
                          Press("START", 500)},
                         800));
  EXPECT_EQ(face.Matrix(), kCounterBanner);
  EXPECT_EQ(face.Digits(), "000003");

  // Away through the countdown, the time of day and the chronograph, and
  // back: the count is the database's.
  // The countdown's state manager, at the counter's addresses: its own
  // table names the line.
  std::string output =
      Step(With(kLineTables, {"--wristapp-stop", "state:3", "--press", Press("MODE", 100),
                              "--run-ms", "1000", "--regs", "--wristapp-stop", "off"}),
           600);
  std::vector<std::string> lines = Lines(output);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].rfind("wristapp stop at PC=", 0), 0u) << output;
  EXPECT_TRUE(RegsInstruction(lines, 1).ends_with(
      " ; " + LineAfter("countdown.s", "countdown_state_manager")))
      << output;
  face = Face::Last(output);
  EXPECT_EQ(face.Digits(), "  0030") << "the countdown";
  for (int i = 0; i < 2; ++i) {
    face = Face::Last(Step({"--press", Press("MODE", 100)}, 600));
    EXPECT_NE(face.Matrix(), kCounterBanner);
  }
  output = Step(With(kLineTables, {"--wristapp-stop", "state:2", "--press", Press("MODE", 100),
                                   "--run-ms", "1000", "--regs", "--call-stack", "--wristapp-grid",
                                   "--wristapp-stop", "off"}),
                600);
  lines = Lines(output);
  ASSERT_FALSE(lines.empty());
  char pc[8];
  std::snprintf(pc, sizeof pc, "%04X",
                Label(kExamples + "counter.labels", "counter_state_manager"));
  EXPECT_EQ(lines[0], std::string("wristapp stop at PC=") + pc);
  // --regs names the state manager's source line; the call stack, the
  // firmware's lines that called it.
  EXPECT_EQ(RegsInstruction(lines, 1).rfind(pc, 0), 0u) << output;
  EXPECT_TRUE(
      RegsInstruction(lines, 1).ends_with(" ; " + LineAfter("counter.s", "counter_state_manager")))
      << output;
  ASSERT_GT(lines.size(), 6u);
  EXPECT_NE(lines[6].find(" core.s:"), std::string::npos) << output;
  EXPECT_NE(output.find("CORECurrentMode | Dec | 2\n"), std::string::npos) << output;
  EXPECT_NE(output.find("CORECurrentEvent |  | 31h-COREEVENT_STATEENTRY\n"), std::string::npos);
  EXPECT_NE(output.find(std::string("Application Mode State Manager Address | Hex | ") + pc),
            std::string::npos);
  face = Face::Last(output);
  EXPECT_EQ(face.Matrix(), kCounterBanner);
  EXPECT_EQ(face.Digits(), "000003");

  // Counting on from the loaded state.
  face = Face::Last(Step({"--press", Press("START", 100)}, 400));
  EXPECT_EQ(face.Digits(), "000004");
}

}  // namespace
}  // namespace orvane::testing
