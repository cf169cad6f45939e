// The sound output between the buzzer and a fake audio device: opening it,
// the message when there is no sound card, and what the buffers the device
// takes sound like for each tone and under the envelope.
#include "devices/buzzer/sound_output.h"

#include <gtest/gtest.h>

#include <vector>

#include "devices/buzzer/buzzer.h"
#include "platform/fake_audio_out.h"
#include "tests/devices/device_test_util.h"

namespace orvane {
namespace {

using testing::CpuWrite;
using testing::TestMachine;

const char* const kLoop = ".org 0\n.dw start\n.org 0x100\nstart: JRS start\n";

// OSC1 ticks in the emulated time one buffer plays for at 44,100 Hz.
constexpr double kTicksPerBuffer = kSoundBufferSize / 44.1 / kLowSpeedTickMs;

struct Rig {
  Rig() : t(kLoop), sound(t.machine().buzzer(), audio, t.messages()) {}
  // Runs the watch for as long as one buffer plays, then the device takes
  // that buffer, as a paced run would do.
  void PlayBuffers(int count) {
    for (int i = 0; i < count; ++i) {
      ticks_due += kTicksPerBuffer;
      while (ticks_run < ticks_due) {
        t.machine().SchedulerTick();
        ++ticks_run;
      }
      t.machine().PublishTime();
      audio.PlayBuffer();
    }
  }
  // The samples the device played, all buffers after the first `skip`.
  std::vector<int> Samples(int skip = 0) const {
    std::vector<int> samples;
    for (size_t b = skip; b < audio.played.size(); ++b) {
      samples.insert(samples.end(), audio.played[b].begin(), audio.played[b].end());
    }
    return samples;
  }
  TestMachine t;
  FakeAudioOut audio;
  SoundOutput sound;
  double ticks_due = 0;
  long ticks_run = 0;
};

// The filter turns each rise of the output into a jump above the silence
// level and each fall into one below it.
std::vector<int> Rises(const std::vector<int>& s) {
  std::vector<int> rises;
  for (size_t n = 1; n < s.size(); ++n) {
    if (s[n] - s[n - 1] > 60) rises.push_back(static_cast<int>(n));
  }
  return rises;
}

TEST(SoundOutputTest, WithoutASoundCardTheMessageShowsAndNothingIsOpen) {
  Rig r;
  r.audio.refuse_open = true;
  EXPECT_FALSE(r.sound.OpenSound());
  EXPECT_EQ(r.t.messages().infos, std::vector<std::string>{"Could not open sound card"});
  EXPECT_FALSE(r.t.machine().buzzer().sound().open.load());
  // The buzzer still runs; its changes just go nowhere.
  CpuWrite(r.t, 0xFF44, kBuzzerOn);
  r.PlayBuffers(2);
  EXPECT_TRUE(r.audio.played.empty());
}

TEST(SoundOutputTest, OpeningStartsTheStreamAfreshAndEachBufferAdvancesTheAudioClock) {
  Rig r;
  SoundStream& stream = r.t.machine().buzzer().sound();
  r.t.machine().buzzer().events().Append(5.0, 255);
  stream.synth.SetLevel(255);
  r.t.state().time_ms = 900;
  ASSERT_TRUE(r.sound.OpenSound());
  EXPECT_TRUE(stream.open.load());
  EXPECT_EQ(r.t.machine().buzzer().events().Size(), 0);
  EXPECT_EQ(stream.synth.level(), 0);
  // The sound starts at the emulated time it was opened at.
  EXPECT_EQ(stream.synth.next_time_ms(), 900);

  r.PlayBuffers(3);
  EXPECT_DOUBLE_EQ(stream.audio_clock_ms.load(), 3 * 2048 / 44.1);
  // The buffers play 44.1 samples per emulated ms, one buffer behind.
  EXPECT_NEAR(stream.synth.next_time_ms(), r.t.state().time_ms - kSoundBufferMs, 0.1);
  for (const auto& buffer : r.audio.played) EXPECT_EQ(buffer[2047], 128);  // silence

  r.sound.CloseSound();
  EXPECT_FALSE(stream.open.load());
  EXPECT_FALSE(r.audio.is_open());
}

TEST(SoundOutputTest, EveryToneSoundsAtItsFrequency) {
  for (int code = 0; code < 8; ++code) {
    Rig r;
    ASSERT_TRUE(r.sound.OpenSound());
    CpuWrite(r.t, 0xFF45, static_cast<uint8_t>(code));
    CpuWrite(r.t, 0xFF44, kBuzzerOn);
    r.PlayBuffers(11);
    const std::vector<int> rises = Rises(r.Samples(1));
    ASSERT_GT(rises.size(), 100u) << code;
    const double samples_per_period =
        static_cast<double>(rises.back() - rises.front()) / (rises.size() - 1);
    const double period_ticks = WaveOf(static_cast<uint8_t>(code)).period;
    EXPECT_NEAR(44100 / samples_per_period, 32768 / period_ticks, 32768 / period_ticks * 0.005)
        << "code " << code;
  }
}

TEST(SoundOutputTest, TheEnvelopeNarrowsThePulsesUntilDuty7) {
  Rig r;
  ASSERT_TRUE(r.sound.OpenSound());
  CpuWrite(r.t, 0xFF45, 0x04);  // period 16 ticks, high 8 - duty
  CpuWrite(r.t, 0xFF44, kBuzzerOn | kEnvelopeOn);
  // The first buffer waits for the second one's time to be recorded too;
  // the second plays the first 46 ms.
  r.PlayBuffers(2);
  // How long the output stays high after a rise, in samples: the filter's
  // output stays above the silence level until the fall.
  const std::vector<int> s = r.Samples(1);
  auto high_samples = [&s](int rise) {
    int n = rise;
    while (n < static_cast<int>(s.size()) && s[n] > 128) ++n;
    return n - rise;
  };
  const std::vector<int> rises = Rises(s);
  ASSERT_GT(rises.size(), 50u);
  const double samples_per_tick = 44100 / 32768.0;
  EXPECT_NEAR(high_samples(rises[1]), 8 * samples_per_tick, 1.0);
  // 896 ticks in (28 ms, sample 1,205), the duty has reached 7 and stays.
  for (int rise : rises) {
    if (rise > 1300) {
      EXPECT_NEAR(high_samples(rise), 1 * samples_per_tick, 1.0) << rise;
    }
  }
}

}  // namespace
}  // namespace orvane
