// orvane-cli's sound and real-watch options. The program itself with SDL's
// disk driver, which writes the samples to a file and takes them at the pace
// a sound card would; and the runner in-process with a fake sound output and
// a fake watch, on a fake clock.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/cli_options.h"
#include "app/cli_runner.h"
#include "core/state_block.h"
#include "link/watch_link.h"
#include "machine/real_clock.h"
#include "platform/fake_audio_out.h"
#include "tests/support/fake_watch.h"
#include "tests/support/temp_dir.h"

namespace orvane {
namespace {

using testing::FakeWatch;
using testing::TempDir;

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct CliProgram {
  // Runs orvane-cli on the demo firmware in the temp dir, with environment
  // assignments in front; returns the exit status and keeps standard error.
  int Run(const std::string& environment, const std::vector<std::string>& args) {
    std::string command = "cd ";
    command.append(Quoted(dir.path())).append(" && ").append(environment);
    command.append(" ").append(Quoted(ORVANE_CLI)).append(" ").append(Quoted(ORVANE_DEMO_ROM));
    for (const std::string& arg : args) command.append(" ").append(Quoted(arg));
    command.append(" >out.txt 2>err.txt");
    const int status = std::system(command.c_str());
    errors = dir.Read("err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  TempDir dir;
  std::string errors;
};

// The demo firmware's key beep as the disk driver wrote it: the filter turns
// each rise of the buzzer's output into a jump of the samples.
TEST(CliSoundTest, TheKeyBeepSoundsAtItsToneForItsLength) {
  CliProgram cli;
  ASSERT_EQ(cli.Run("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=sound.raw",
                    {"--sound", "--realtime", "--press", "MODE@200", "--run-ms", "500"}),
            0)
      << cli.errors;
  const std::string samples = cli.dir.Read("sound.raw");
  std::vector<int> rises;
  for (size_t n = 1; n < samples.size(); ++n) {
    if (static_cast<uint8_t>(samples[n]) - static_cast<uint8_t>(samples[n - 1]) > 60) {
      rises.push_back(static_cast<int>(n));
    }
  }
  ASSERT_GT(rises.size(), 40u);
  // One beep: no gap of more than a period or two between its rises.
  for (size_t i = 1; i < rises.size(); ++i) ASSERT_LT(rises[i] - rises[i - 1], 40) << i;
  // Frequency code 2 (32,768 Hz / 12) in a one shot of 8 envelope steps
  // (31.25 ms). Each buffer carries the emulated time of one run-loop pass
  // more or less than it plays for, so both are good to about 10 %.
  const double span = rises.back() - rises.front();
  const double frequency = 44100 * (rises.size() - 1) / span;
  EXPECT_NEAR(frequency, 32768 / 12.0, 32768 / 12.0 * 0.1);
  EXPECT_NEAR(span / 44.1, 31.25, 31.25 * 0.1);
}

TEST(CliSoundTest, WithoutASoundCardTheRunGoesOnWithTheMessage) {
  CliProgram cli;
  EXPECT_EQ(cli.Run("SDL_AUDIODRIVER=nosuchdriver", {"--sound", "--run-ms", "10"}), 0);
  EXPECT_EQ(cli.errors, "Could not open sound card\n");
}

// Ctrl+C, or a polite kill, ends a run with the sound open as it ends any
// other: the sound library must leave those signals to the program.
TEST(CliSoundTest, InterruptOrTerminateEndsARunWithTheSoundOpen) {
  for (int signal_number : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal_number);
    TempDir dir;
    const std::string marker = dir.File("running.sta");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::signal(SIGINT, SIG_DFL);
      std::signal(SIGTERM, SIG_DFL);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      // The state saved after a short run says that the sound is open and the
      // long run has begun.
      execl(ORVANE_CLI, ORVANE_CLI, ORVANE_DEMO_ROM, "--sound", "--realtime", "--run-ms", "10",
            "--save-state", marker.c_str(), "--run-ms", "600000", static_cast<char*>(nullptr));
      _exit(127);
    }
    std::error_code error;
    for (int i = 0; i < 1000 && std::filesystem::file_size(marker, error) != kStateBlockSize; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, signal_number);
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 1000 && ended == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ended = waitpid(child, &status, WNOHANG);
    }
    if (ended == 0) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number)
        << "the run went on after the signal";
  }
}

TEST(CliLinkTest, WithoutAWatchTheTransfersAreAnError) {
  CliProgram cli;
  for (const char* option : {"--get-rom", "--get-state"}) {
    EXPECT_EQ(cli.Run("", {option, "--run-ms", "1"}), 1);
    EXPECT_EQ(cli.errors, "orvane-cli: no watch attached\n");
  }
}

// The runner in-process, on fakes, with the temp dir as its program
// directory; keeps what it printed.
struct CliOnFakes {
  CliOnFakes() : watch(clock) {}
  int Run(const std::vector<std::string>& args) {
    CliOptions options = ParseCliOptions(args);
    EXPECT_EQ(options.error, "");
    HostDevices devices{clock, audio, watch};
    std::FILE* out = std::tmpfile();
    ::testing::internal::CaptureStderr();
    const int status = RunCli(options, dir.path(), out, devices);
    errors = ::testing::internal::GetCapturedStderr();
    output.assign(static_cast<size_t>(std::ftell(out)), '\0');
    std::rewind(out);
    output.resize(std::fread(output.data(), 1, output.size(), out));
    std::fclose(out);
    return status;
  }
  TempDir dir;
  FakeClock clock;
  FakeAudioOut audio;
  FakeWatch watch;
  std::string output, errors;
};

// Without a ROM, nothing may run or look at a machine of zeros; only
// --get-rom, which gets a first ROM, and the settings before it may come.
TEST(CliLinkTest, WithoutARomOnlyGetRomAndSettingsComeBeforeIt) {
  CliOnFakes cli;
  std::string folder = cli.dir.path();
  folder.pop_back();
  const std::string no_rom =
      "orvane-cli: no ROM image: give one, or put romdump.bin (or romdump_p1.bin and "
      "romdump_p2.bin) in " +
      folder + "\n";
  const std::vector<std::string> refused[] = {
      {},
      {"--regs"},
      {"--run-ms", "1", "--get-rom"},
      {"--limit-ms", "5", "--save-state", "a.sta"},
  };
  for (const std::vector<std::string>& args : refused) {
    EXPECT_EQ(cli.Run(args), 1) << ::testing::PrintToString(args);
    EXPECT_EQ(cli.errors, no_rom);
    EXPECT_EQ(cli.output, "");
  }
  EXPECT_FALSE(std::filesystem::exists(cli.dir.File("romdump.bin")));

  for (int i = 0; i < kWatchRomBytes; ++i) cli.watch.rom[i] = static_cast<uint8_t>(i % 251);
  EXPECT_EQ(cli.Run({"--limit-ms", "5", "--get-rom", "--run-ms", "1", "--regs"}), 0) << cli.errors;
  EXPECT_EQ(cli.errors, "");
  EXPECT_NE(cli.output, "");
  EXPECT_EQ(cli.dir.Read("romdump.bin").size(), static_cast<size_t>(kWatchRomBytes));
  EXPECT_EQ(cli.Run({"--regs"}), 0);  // the romdump.bin just got
}

// A sound output that takes a few buffers and then stops calling back: the
// paced run goes on by the steady clock 250 ms after the last one.
TEST(CliSoundTest, APacedRunSurvivesASoundOutputThatStopsCallingBack) {
  CliOnFakes cli;
  double next_buffer = 0;
  cli.clock.on_sleep = [&] {
    while (cli.clock.now_ms >= next_buffer && cli.audio.played.size() < 4) {
      cli.audio.PlayBuffer();
      next_buffer += 2048 / 44.1;
    }
  };
  EXPECT_EQ(cli.Run({ORVANE_DEMO_ROM, "--sound", "--realtime", "--run-ms", "1000"}), 0);
  EXPECT_EQ(cli.audio.opens, 1);
  EXPECT_EQ(cli.audio.played.size(), 4u);
  EXPECT_NEAR(cli.clock.now_ms, 1000 + kAudioStallMs, 2048 / 44.1);
}

TEST(CliLinkTest, GetRomAndGetStateReadTheWatch) {
  CliOnFakes cli;
  for (int i = 0; i < kWatchRomBytes; ++i) cli.watch.rom[i] = static_cast<uint8_t>(i % 251);
  for (int i = 0; i < kWatchEepromBytes; ++i) cli.watch.eeprom[i] = static_cast<uint8_t>(i % 253);
  cli.watch.ram[0x123] = 0x77;
  ASSERT_EQ(
      cli.Run({ORVANE_DEMO_ROM, "--get-rom", "--get-state", "--save-state", cli.dir.File("w.sta")}),
      0);
  const std::string dump = cli.dir.Read("romdump.bin");
  ASSERT_EQ(dump.size(), static_cast<size_t>(kWatchRomBytes));
  EXPECT_EQ(std::string(cli.watch.rom.begin(), cli.watch.rom.end()), dump);
  const std::string state = cli.dir.Read("w.sta");
  ASSERT_EQ(state.size(), static_cast<size_t>(kStateBlockSize));
  EXPECT_EQ(state.substr(offsetof(StateBlock, eeprom), kWatchEepromBytes),
            std::string(cli.watch.eeprom.begin(), cli.watch.eeprom.end()));
  EXPECT_EQ(state[offsetof(StateBlock, ram) + 0x123], 0x77);
  EXPECT_EQ(cli.watch.start_requests, 2);

  // A watch that goes quiet: the error box's text, status 1, after the
  // timeout on the fake clock.
  cli.watch.silent_after = 10;
  EXPECT_EQ(cli.Run({ORVANE_DEMO_ROM, "--get-rom"}), 1);
}

}  // namespace
}  // namespace orvane
