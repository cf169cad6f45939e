// Real-time pacing by the audio clock: the real clock follows the sound the
// device has taken while it plays, and the steady clock while there is no
// sound or the device has stopped asking for buffers.
#include "machine/real_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "devices/buzzer/sound_output.h"
#include "machine/machine.h"
#include "machine/run_control.h"
#include "machine/run_host.h"
#include "platform/fake_audio_out.h"
#include "tests/support/test_machine.h"

namespace orvane {
namespace {

using testing::TestMachine;

constexpr double kBufferMs = 2048 / 44.1;

TEST(RealClockTest, FollowsTheSteadyClockWithoutSound) {
  FakeClock steady;
  steady.now_ms = 5000;
  RealClock clock(steady);
  SoundStream stream;
  clock.FollowAudio(&stream);  // not open
  const double start = clock.NowMs();
  steady.now_ms += 40;
  EXPECT_DOUBLE_EQ(clock.NowMs() - start, 40);
  clock.WaitUntil(start + 100);
  EXPECT_DOUBLE_EQ(steady.now_ms, 5100);
  EXPECT_EQ(steady.sleeps, 1);  // one sleep for the whole wait
}

// A target a hair ahead of the clock, as the emulated time's sum can leave
// it: the sleep it asks for does not move a steady clock that reads seconds,
// and the wait still ends.
TEST(RealClockTest, AWaitForLessThanANanosecondEnds) {
  FakeClock steady;
  steady.now_ms = 390.782227;
  steady.on_sleep = [&] {
    if (steady.sleeps == 1000) steady.now_ms += 1;  // ends a wait that would not
  };
  RealClock clock(steady);
  clock.WaitUntil(clock.NowMs() + 1e-13);
  EXPECT_EQ(steady.sleeps, 0);
}

TEST(RealClockTest, FollowsTheAudioClockAndTheSteadyClockWhileItStalls) {
  FakeClock steady;
  RealClock clock(steady);
  SoundStream stream;
  stream.open = true;
  clock.FollowAudio(&stream);
  const double start = clock.NowMs();

  // Before the first buffer the steady clock paces; from then on each buffer
  // the device takes moves the clock by its length, whatever the steady
  // clock did.
  steady.now_ms += 10;
  EXPECT_DOUBLE_EQ(clock.NowMs() - start, 10);
  stream.audio_clock_ms = kBufferMs;
  steady.now_ms += 3;
  EXPECT_DOUBLE_EQ(clock.NowMs() - start, 13);
  EXPECT_TRUE(clock.following_audio());
  stream.audio_clock_ms = 2 * kBufferMs;
  steady.now_ms += 100;
  EXPECT_DOUBLE_EQ(clock.NowMs() - start, 13 + kBufferMs);
  steady.now_ms += 200;
  EXPECT_DOUBLE_EQ(clock.NowMs() - start, 13 + kBufferMs);  // 200 ms without a buffer

  // 250 ms without a buffer: the steady clock takes over, without a jump.
  steady.now_ms += 70;
  EXPECT_DOUBLE_EQ(clock.NowMs() - start, 33 + kBufferMs);
  EXPECT_FALSE(clock.following_audio());
  steady.now_ms += 30;
  EXPECT_DOUBLE_EQ(clock.NowMs() - start, 63 + kBufferMs);

  // The device asks again: back on the audio clock, again without a jump.
  stream.audio_clock_ms = 3 * kBufferMs;
  steady.now_ms += 5;
  EXPECT_DOUBLE_EQ(clock.NowMs() - start, 68 + kBufferMs);
  EXPECT_TRUE(clock.following_audio());
  stream.audio_clock_ms = 4 * kBufferMs;
  EXPECT_DOUBLE_EQ(clock.NowMs() - start, 68 + 2 * kBufferMs);

  // Closed: the steady clock again.
  stream.open = false;
  steady.now_ms += 7;
  EXPECT_DOUBLE_EQ(clock.NowMs() - start, 75 + 2 * kBufferMs);
}

// A paced run with the sound open: the fake device takes a buffer every
// 46.44 ms of fake steady time, or stops taking them.
struct PacedRig {
  explicit PacedRig(int buffers_before_stall,
                    const char* source = ".org 0\n.dw start\n.org 0x100\nstart: JRS start\n")
      : t(source),
        sound(t.machine().buzzer(), audio, t.messages()),
        host(steady),
        run(t.machine(), host, t.messages()) {
    host.real_clock().FollowAudio(&t.machine().buzzer().sound());
    run.SetRealTime(true);
    steady.now_ms = 1000;
    next_buffer_ms = steady.now_ms;
    steady.on_sleep = [this, buffers_before_stall] {
      while (steady.now_ms >= next_buffer_ms &&
             static_cast<int>(audio.played.size()) < buffers_before_stall) {
        audio.PlayBuffer();
        next_buffer_ms += kBufferMs;
      }
    };
    EXPECT_TRUE(sound.OpenSound());
  }
  // The emulation stands still while the device takes this many buffers.
  void Idle(int buffers) {
    for (int i = 0; i < buffers; ++i) steady.SleepMs(kBufferMs);
  }
  // Steady time a run of the given emulated time took.
  double Run(double ms) {
    const double start = steady.now_ms;
    run.SetTimeLimit(t.state().time_ms + ms);
    run.RunUntil(RunMode::kUntil, kNoStopAddress);
    return steady.now_ms - start;
  }
  TestMachine t;
  FakeClock steady;
  FakeAudioOut audio;
  SoundOutput sound;
  HeadlessRunHost host;
  RunControl run;
  double next_buffer_ms = 0;
};

TEST(SoundPacingTest, APacedRunKeepsStepWithTheBuffersTheDeviceTakes) {
  PacedRig r(1 << 30);
  const double took = r.Run(1000);
  EXPECT_NEAR(took, 1000, kBufferMs);
  EXPECT_NEAR(static_cast<double>(r.audio.played.size()), 1000 / kBufferMs, 2);
  // The sound trails the emulated time by what was recorded before it
  // started: one buffer and the start lead, and up to one buffer more.
  const double trail = r.t.state().time_ms - r.t.machine().buzzer().sound().synth.next_time_ms();
  EXPECT_GE(trail, kStartLeadMs);
  EXPECT_LE(trail, 2 * kBufferMs + kStartLeadMs + 4);
}

// A steady tone of 2,730.67 Hz (code 2: 12 OSC1 ticks) played by four paced
// runs with pauses between: every buffer that sounds has the tone's pitch
// within 1 % and no gap or squeeze inside it, a run's first one too.
TEST(SoundPacingTest, ASteadyToneKeepsItsPitchInEveryBufferAcrossRuns) {
  PacedRig r(1 << 30,
             ".org 0\n.dw start\n.org 0x100\n"
             "start: LD BR, 0xFF\n LD [BR:0x45], 2\n LD [BR:0x44], 1\nloop: JRS loop\n");
  for (int run = 0; run < 4; ++run) {
    r.Run(900);
    r.Idle(5);
  }
  const double period = 12 * 44100 / 32768.0;  // in samples
  int sounding = 0;
  for (size_t b = 0; b < r.audio.played.size(); ++b) {
    const FakeAudioOut::Buffer& buffer = r.audio.played[b];
    std::vector<int> rises;
    for (int n = 1; n < kSoundBufferSize; ++n) {
      if (buffer[n] - buffer[n - 1] > 60) rises.push_back(n);
    }
    if (rises.empty()) continue;  // waiting for a run's sound, or paused
    // A buffer that plays out the end of a run sounds for a part of it.
    if (rises.size() < 8) {
      ADD_FAILURE() << "buffer " << b << ": " << rises.size() << " periods";
      continue;
    }
    ++sounding;
    const double measured = static_cast<double>(rises.back() - rises.front()) / (rises.size() - 1);
    EXPECT_NEAR(measured, period, period * 0.01) << "buffer " << b;
    for (size_t i = 1; i < rises.size(); ++i) {
      ASSERT_LE(rises[i] - rises[i - 1], std::ceil(period)) << "buffer " << b << " at " << rises[i];
    }
  }
  EXPECT_GE(sounding, 60);
}

TEST(SoundPacingTest, ADeviceThatStopsCallingBackDoesNotFreezeTheRun) {
  struct Case {
    int buffers;   // taken before the device stops
    double stall;  // steady time lost waiting for the next one
  };
  // One that never starts leaves the pacing to the steady clock from the
  // first; one that stops hands it over 250 ms after its last buffer.
  for (const Case c : {Case{0, 0}, Case{5, kAudioStallMs}}) {
    PacedRig r(c.buffers);
    const double took = r.Run(1000);
    EXPECT_GE(r.t.state().time_ms, 1000);
    EXPECT_NEAR(took, 1000 + c.stall, kBufferMs) << c.buffers;
    EXPECT_EQ(static_cast<int>(r.audio.played.size()), c.buffers);
  }
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// The audio thread never reads the state block: it takes the emulated time
// that the emulation publishes whenever the time can have changed.
TEST(SoundPacingTest, TheEmulatedTimeIsPublishedAfterRunsResetsLoadsAndStepsBack) {
  TestMachine t(".org 0\n.dw start\n.org 0x100\nstart: NOP\n JRS start\n");
  HeadlessRunHost host;
  RunControl run(t.machine(), host, t.messages());
  run.SetRealTime(false);
  const std::atomic<double>& published = t.machine().buzzer().sound().emulated_time_ms;
  ASSERT_TRUE(t.machine().SaveState(t.dir().File("zero.sta")));
  run.SetLogActive(true);
  run.SetTimeLimit(20);
  run.RunUntil(RunMode::kUntil, kNoStopAddress);
  EXPECT_EQ(published.load(), t.state().time_ms);
  run.StepBackwards();
  EXPECT_EQ(published.load(), t.state().time_ms);
  run.ClockStep();
  EXPECT_EQ(published.load(), t.state().time_ms);
  ASSERT_TRUE(t.machine().LoadState(t.dir().File("zero.sta")));
  EXPECT_EQ(published.load(), 0);
  run.SetTimeLimit(20);
  run.RunUntil(RunMode::kUntil, kNoStopAddress);
  t.machine().ResetMachine();
  EXPECT_EQ(published.load(), 0);
}

}  // namespace
}  // namespace orvane
