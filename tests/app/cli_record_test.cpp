// orvane-cli's recordings, --record-wav and --record-gif, on the demo
// firmware: what the files hold, read back with decoders of their own, and
// how their errors end the command line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "machine/run_control.h"
#include "tests/app/cli_fixture.h"
#include "tests/recording/recorded_files.h"

namespace orvane {
namespace {

using testing::ShellQuoted;

struct DemoCli {
  // Runs orvane-cli on the demo firmware in the temp dir; the exit status,
  // with standard error kept.
  int Run(const std::vector<std::string>& args) {
    std::string command = "cd ";
    command.append(ShellQuoted(dir.path())).append(" && timeout 60 ");
    command.append(ShellQuoted(ORVANE_CLI)).append(" ").append(ShellQuoted(ORVANE_DEMO_ROM));
    for (const std::string& arg : args) command.append(" ").append(ShellQuoted(arg));
    command.append(" >out.txt 2>err.txt");
    const int status = std::system(command.c_str());
    errors = dir.Read("err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  testing::TempDir dir;
  std::string errors;
};

// The key beep, recorded in an unpaced run without a sound card: 44.1
// samples per emulated ms, so the tone and its length come out exact.
TEST(CliRecordTest, TheKeyBeepAsAWavFile) {
  DemoCli cli;
  ASSERT_EQ(cli.Run({"--record-wav", "beep.wav", "--press", "MODE@200", "--run-ms", "500"}), 0)
      << cli.errors;
  const testing::WavFile wav = testing::ReadWav(cli.dir.Read("beep.wav"));
  ASSERT_TRUE(wav.valid);
  EXPECT_EQ(wav.format, 1);
  EXPECT_EQ(wav.channels, 1);
  EXPECT_EQ(wav.sample_rate, 44100);
  EXPECT_EQ(wav.byte_rate, 44100);
  EXPECT_EQ(wav.block_align, 1);
  EXPECT_EQ(wav.bits, 8);
  // From the reset at 0 ms to the first tick at or past 500 ms.
  EXPECT_NEAR(static_cast<double>(wav.samples.size()), 500 * 44.1, 1.5);

  // The filter turns each rise of the buzzer's output into a jump up.
  std::vector<int> rises;
  for (size_t n = 1; n < wav.samples.size(); ++n) {
    if (static_cast<uint8_t>(wav.samples[n]) - static_cast<uint8_t>(wav.samples[n - 1]) > 60) {
      rises.push_back(static_cast<int>(n));
    }
  }
  ASSERT_GT(rises.size(), 40u);
  for (size_t i = 1; i < rises.size(); ++i) ASSERT_LT(rises[i] - rises[i - 1], 40) << i;
  EXPECT_GT(rises.front(), 200 * 44.1);  // not before the press
  // Frequency code 2 (32,768 Hz / 12) in a one shot of 8 envelope steps
  // (31.25 ms): good to a sample in the count of a whole beep.
  const double span = rises.back() - rises.front();
  EXPECT_NEAR(44100 * (rises.size() - 1) / span, 32768 / 12.0, 32768 / 12.0 * 0.01);
  // From the first rise to the last: the beep less up to two periods.
  EXPECT_NEAR(span / 44.1, 31.25, 2 * 12 * 1000 / 32768.0);
}

// From the option to --record-gif off: the last frame is the face at that
// point, as --lcd-png writes it.
TEST(CliRecordTest, TheChronographAsAGif) {
  DemoCli cli;
  ASSERT_EQ(cli.Run({"--press", "MODE@100", "--press", "START@300", "--run-ms", "600",
                     "--record-gif", "chrono.gif", "--run-ms", "2000", "--lcd-png", "end.png",
                     "--record-gif", "off", "--run-ms", "500", "--lcd-png", "later.png"}),
            0)
      << cli.errors;
  const testing::GifFile gif = testing::ReadGif(cli.dir.Read("chrono.gif"));
  ASSERT_TRUE(gif.valid);
  EXPECT_TRUE(gif.loops_for_ever);
  // A frame at the start, one per refresh point, one at the end.
  EXPECT_GE(gif.frames.size(), 2000 / 39.1 + 1);
  EXPECT_LE(gif.frames.size(), 2000 / kRefreshIntervalMs + 2);
  EXPECT_EQ(gif.frames.size(), gif.delays.size());
  const int hundredths = std::accumulate(gif.delays.begin(), gif.delays.end(), 0);
  EXPECT_GE(hundredths, 200);
  EXPECT_LE(hundredths, 201);  // the last frame shows for a hundredth at least
  ASSERT_FALSE(gif.frames.empty());
  EXPECT_EQ(gif.frames.back(), testing::PngImage(cli.dir.Read("end.png")));
  EXPECT_NE(gif.frames.back(), testing::PngImage(cli.dir.Read("later.png")));
}

// A file that cannot be made ends the line at once; one that fails while it
// is written stops its recording, and the runs go on to the end.
TEST(CliRecordTest, WhatCannotBeWrittenIsAnError) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
    bool state_saved;
  } cases[] = {
      {{"--record-gif", "no/such/folder/face.gif", "--run-ms", "100", "--save-state", "s.sta"},
       "orvane-cli: Could not write no/such/folder/face.gif: no such folder\n",
       false},
      {{"--record-wav", "/dev/full", "--run-ms", "3000", "--save-state", "s.sta"},
       "orvane-cli: Could not write /dev/full: no space left on device\n",
       true},
  };
  for (const Case& c : cases) {
    DemoCli cli;
    EXPECT_EQ(cli.Run(c.args), 1);
    EXPECT_EQ(cli.errors, c.error);
    EXPECT_EQ(std::filesystem::exists(cli.dir.File("s.sta")), c.state_saved) << c.error;
  }
}

}  // namespace
}  // namespace orvane
