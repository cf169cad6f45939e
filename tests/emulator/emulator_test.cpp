// The composition root: the run loop's host the front end lends, and what
// the runs do without one.
#include "emulator/emulator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/fake_audio_out.h"
#include "platform/file_chooser.h"
#include "platform/hid.h"
#include "platform/messages.h"
#include "tests/support/fake_run_host.h"
#include "tests/support/temp_dir.h"
#include "tools/s88asm/assembler.h"

namespace orvane {
namespace {

struct Rig {
  Rig() {
    const s88asm::AssemblyResult program =
        s88asm::Assemble(".org 0\n.dw start\n.org 0x100\nstart: NOP\n       JRS start\n", "t.s");
    EXPECT_TRUE(program.errors.empty());
    dir.Write("romdump.bin", std::string(program.image.begin(), program.image.end()));
    HostFiles files;
    files.program_dir = dir.path();
    emulator = std::make_unique<Emulator>(files, messages, chooser, HostDevices{clock, audio, hid});
    emulator->machine().LoadRomImages();
    emulator->machine().ResetMachine();
  }
  // A paced run of `ms` of emulated time.
  void RunFor(double ms) {
    RunControl& run = emulator->run();
    run.SetRealTime(true);
    run.SetTimeLimit(emulator->machine().state().time_ms + ms);
    run.Run();
  }

  testing::TempDir dir;
  RecordingMessages messages;
  ScriptedFileChooser chooser;
  FakeClock clock;
  FakeAudioOut audio;
  NoHidService hid;
  std::unique_ptr<Emulator> emulator;
};

TEST(EmulatorTest, RunsGoThroughTheLentHostAndPaceOnTheRealClockWithoutOne) {
  Rig r;
  r.RunFor(50);
  // No host: nothing to refresh, and the wait sleeps on the host's clock.
  EXPECT_GE(r.clock.now_ms, 50 - kRefreshIntervalMs);
  EXPECT_GT(r.clock.sleeps, 0);

  testing::FakeRunHost host;
  r.emulator->LendRunHost(&host);
  const double clock_before = r.clock.now_ms;
  r.RunFor(50);
  EXPECT_EQ(host.commits, 1);
  EXPECT_GT(host.window_updates, 0);
  EXPECT_GT(host.waits, 0);
  EXPECT_EQ(r.clock.now_ms, clock_before);  // the host paced this run

  r.emulator->LendRunHost(nullptr);
  const int updates = host.window_updates;
  r.RunFor(50);
  EXPECT_EQ(host.window_updates, updates);
  EXPECT_GT(r.clock.now_ms, clock_before);
  EXPECT_TRUE(r.messages.errors.empty());
}

}  // namespace
}  // namespace orvane
