// From level changes to samples: the synthesizer's filter and sample grid,
// and the buffer fill that maps the emulated time onto the buffers at 44.1
// samples per ms: when a run's sound starts, changes waiting for their
// buffer, the play-out at a stop, the slow drift correction, the squeeze of
// an unpaced run, the time going back, and the list between two threads.
#include "devices/buzzer/sound_buffer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace orvane {
namespace {

using Buffer = std::array<uint8_t, kSoundBufferSize>;

TEST(SoundSynthTest, ARiseAndAFallEachFadeToExactlySilence) {
  struct Case {
    int from, to;
    std::vector<int> first;  // the samples from the change on
  };
  const Case cases[] = {
      {0, 255, {255, 255, 255, 255, 255, 128 + 112}},
      {255, 0, {0, 0, 0, 0, 0, 128 - 112}},
  };
  for (const Case& c : cases) {
    SoundSynth synth;
    synth.SetLevel(c.from);
    std::array<uint8_t, 300> settle;
    synth.Make(settle);
    synth.SetLevel(c.to);
    std::array<uint8_t, 300> out;
    synth.Make(out);
    for (size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(out[i], c.first[i]) << c.to << " " << i;
    // The filter truncates toward zero: no sample is left one short of 128.
    for (size_t i = 100; i < out.size(); ++i) ASSERT_EQ(out[i], 128) << c.to << " " << i;
    EXPECT_EQ(synth.filter(), 0);
  }
}

// Sample k sounds at k / 44.1 ms, however the samples are asked for: a change
// at t sounds from sample ceil(t * 44.1), also ten minutes in.
TEST(SoundSynthTest, ChangesLandOnAGridThatNeverDrifts) {
  SoundSynth synth;
  synth.Restart(0);
  std::vector<uint8_t> chunk(5000);
  int64_t made = 0;
  for (int k = 1; k <= 6000; ++k) {
    const double t = k * 100.0 + k * 0.0137;  // 600 s of changes at odd fractions
    made += synth.MakeUntil(t, chunk);
    ASSERT_EQ(made, static_cast<int64_t>(std::ceil(t * 44.1))) << t;
    synth.SetLevel(k % 2 != 0 ? 255 : 0);
    // Holding makes samples without moving the grid.
    synth.Hold(std::span(chunk).first(7));
  }
}

class SoundBufferTest : public ::testing::Test {
 protected:
  const Buffer& Fill(double now_ms) {
    FillSoundBuffer(events_, stream_, now_ms, buffer_);
    played_.insert(played_.end(), buffer_.begin(), buffer_.end());
    return buffer_;
  }
  // Sample indices (in all that was played) where a rise or a fall begins.
  std::vector<int> Edges() const {
    std::vector<int> edges;
    for (size_t n = 1; n < played_.size(); ++n) {
      if (std::abs(played_[n] - played_[n - 1]) > 100) edges.push_back(static_cast<int>(n));
    }
    return edges;
  }
  // A run paced by the sound, as the run loop does it: each buffer finds the
  // emulated time one buffer further, at the end of a pass of the run loop.
  void PacedFills(int count, double pass_ms = 128 / 32.768) {
    for (int i = 0; i < count; ++i) {
      paced_ms_ += kSoundBufferMs;
      Fill(std::ceil(paced_ms_ / pass_ms) * pass_ms);
    }
  }
  BuzzerEventQueue events_;
  SoundStream stream_;
  Buffer buffer_{};
  std::vector<uint8_t> played_;
  double paced_ms_ = 0;
};

TEST_F(SoundBufferTest, ARunsSoundStartsOnceABufferAndTheStartLeadAreRecorded) {
  events_.Append(10.0, 255);
  events_.Append(20.0, 0);
  events_.Append(60.0, 255);  // in the second buffer's time
  // Less than a buffer and the start lead: the level holds, nothing is taken.
  for (double now : {3.9, 40.0, kSoundBufferMs + kStartLeadMs - 0.1}) {
    EXPECT_EQ(Fill(now)[2047], 128) << now;
    EXPECT_EQ(events_.Size(), 3);
    EXPECT_EQ(stream_.synth.next_time_ms(), 0);
  }
  // Enough: the first buffer plays 0 to 46.44 ms, 441 samples to 10 ms.
  Fill(kSoundBufferMs + kStartLeadMs);
  EXPECT_TRUE(stream_.playing);
  EXPECT_EQ(Edges(), (std::vector<int>{3 * 2048 + 441, 3 * 2048 + 882}));
  // The change from after the buffer's end waits instead of sounding on its
  // last sample.
  EXPECT_EQ(buffer_[2047], 128);
  EXPECT_EQ(events_.Size(), 1);
  Fill(2 * kSoundBufferMs + kStartLeadMs);
  EXPECT_EQ(Edges().back(), 3 * 2048 + static_cast<int>(std::ceil(60 * 44.1)));
  EXPECT_EQ(events_.Size(), 0);
}

TEST_F(SoundBufferTest, APacedRunKeepsEveryChangeOnTheGridWithoutCorrection) {
  // A change every 3.7 ms for ten seconds, the time arriving in passes.
  for (int k = 1; k < 2000; ++k) events_.Append(k * 3.7, k % 2 != 0 ? 255 : 0);
  PacedFills(1);
  ASSERT_FALSE(stream_.playing);
  PacedFills(1);  // the start
  ASSERT_TRUE(stream_.playing);
  const int start = static_cast<int>(played_.size()) - 2048;
  PacedFills(200);
  // The lead moves by up to one pass and is never corrected: every change
  // sounds exactly where the 44.1 samples per ms put it.
  const std::vector<int> edges = Edges();
  ASSERT_EQ(edges.size(), 1999u);
  for (size_t k = 0; k < edges.size(); ++k) {
    ASSERT_EQ(edges[k] - start, static_cast<int>(std::ceil((k + 1) * 3.7 * 44.1))) << k;
  }
}

TEST_F(SoundBufferTest, ALastingDriftIsCorrectedByAtMostHalfAPercentPerBuffer) {
  for (double drift : {0.003, -0.003}) {
    SCOPED_TRACE(drift);
    SoundStream stream;
    double now = kSoundBufferMs + 20;
    Buffer b;
    FillSoundBuffer(events_, stream, now, b);
    ASSERT_TRUE(stream.playing);
    double corrected = 0;
    for (int i = 0; i < 400; ++i) {
      const double before = stream.synth.next_time_ms();
      now += kSoundBufferMs * (1 + drift);
      FillSoundBuffer(events_, stream, now, b);
      ASSERT_TRUE(stream.playing) << i;
      const double span = stream.synth.next_time_ms() - before;
      ASSERT_LE(std::abs(span / kSoundBufferMs - 1), kMaxRateCorrection + 1e-9) << i;
      corrected = span / kSoundBufferMs - 1;
    }
    // The lead stays near where it started, the rate matching the drift.
    EXPECT_NEAR(now - stream.synth.next_time_ms(), 20, kLeadToleranceMs + kFullCorrectionMs);
    EXPECT_NEAR(corrected, drift, 0.001);
  }
}

TEST_F(SoundBufferTest, WhenTheEmulationStopsWhatItRecordedIsPlayedOutAndFades) {
  PacedFills(3);
  ASSERT_TRUE(stream_.playing);
  // The emulation stops at 150 ms, just after a rise and a fall.
  events_.Append(149.0, 255);
  events_.Append(149.5, 0);
  for (int i = 0; i < 4; ++i) Fill(150.0);
  EXPECT_FALSE(stream_.playing);
  EXPECT_EQ(events_.Size(), 0);
  EXPECT_GE(stream_.synth.next_time_ms(), 150.0);
  EXPECT_LT(stream_.synth.next_time_ms(), 150.0 + kSampleStepMs);
  EXPECT_EQ(Edges().size(), 2u);
  EXPECT_EQ(buffer_[2047], 128);
  // A short step while stopped is played out too, once two buffers have
  // found the time standing still.
  events_.Append(150.2, 255);
  for (int i = 0; i < 2; ++i) {
    Fill(150.3);
    EXPECT_EQ(events_.Size(), 1);
  }
  Fill(150.3);
  EXPECT_EQ(events_.Size(), 0);
}

TEST_F(SoundBufferTest, FarAheadOfTheSoundEachBufferSqueezesAllThatWasRecorded) {
  events_.Append(500.0, 255);
  events_.Append(1500.0, 0);
  Fill(1000.0);
  EXPECT_EQ(Edges(), std::vector<int>{1024});
  EXPECT_EQ(events_.Size(), 1);  // from after the buffer's end
  EXPECT_FALSE(stream_.playing);
  EXPECT_NEAR(stream_.synth.next_time_ms(), 1000.0, 1e-9);
  EXPECT_DOUBLE_EQ(stream_.synth.step_ms(), kSampleStepMs);
}

TEST_F(SoundBufferTest, WhenTheTimeGoesBackTheSoundGoesOnFromTheNewTime) {
  paced_ms_ = 5000;
  stream_.Restart(events_, 5000);
  PacedFills(3);
  ASSERT_TRUE(stream_.playing);
  // Changes from before a reset still wait, then the time goes back to 0.
  events_.Append(paced_ms_ + 1, 255);
  events_.Append(0, 255, /*time_jump=*/true);
  events_.Append(2.0, 0);
  paced_ms_ = 0;
  PacedFills(1);
  EXPECT_FALSE(stream_.playing);
  EXPECT_EQ(stream_.synth.level(), 255);  // the level at the jump
  EXPECT_EQ(events_.Size(), 1);
  EXPECT_EQ(stream_.synth.next_time_ms(), 0);
  played_.clear();
  PacedFills(2);
  EXPECT_EQ(Edges(), std::vector<int>{static_cast<int>(std::ceil(2.0 * 44.1))});

  // A jump the full list could not mark: the time behind the sound.
  events_.Append(1.0, 255);
  Fill(1.5);
  EXPECT_EQ(events_.Size(), 0);
  EXPECT_EQ(stream_.synth.next_time_ms(), 1.5);
}

TEST_F(SoundBufferTest, ATimeThatIsNoNumberTakesEverythingAndHolds) {
  events_.Append(std::numeric_limits<double>::quiet_NaN(), 255);
  Fill(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(events_.Size(), 0);
  EXPECT_EQ(stream_.synth.level(), 255);
  EXPECT_EQ(stream_.synth.next_time_ms(), 0);
  Fill(std::numeric_limits<double>::infinity());
  EXPECT_EQ(buffer_[2047], 128);
  EXPECT_EQ(stream_.synth.next_time_ms(), 0);
}

TEST_F(SoundBufferTest, EachFillAdvancesTheAudioClockByOneBuffer) {
  Fill(10.0);
  Fill(20.0);
  EXPECT_DOUBLE_EQ(stream_.audio_clock_ms.load(), 2 * 2048 / 44.1);
}

TEST_F(SoundBufferTest, TheListHolds2047EventsAndRestartEmptiesIt) {
  for (int i = 0; i < 2100; ++i) events_.Append(i, i % 2 != 0 ? 255 : 0);
  EXPECT_EQ(events_.Size(), BuzzerEventQueue::kCapacity);
  EXPECT_FALSE(events_.Append(3000.0, 255));
  Fill(2100.0);  // far ahead: squeezed, all taken
  EXPECT_EQ(events_.Size(), 0);
  EXPECT_TRUE(events_.Append(3000.0, 255));
  stream_.synth.SetLevel(255);
  stream_.playing = true;
  stream_.Restart(events_, 99.0);
  EXPECT_EQ(events_.Size(), 0);
  EXPECT_EQ(stream_.synth.level(), 0);
  EXPECT_FALSE(stream_.playing);
  EXPECT_EQ(stream_.synth.next_time_ms(), 99.0);
}

// The emulation thread appends while the audio thread fills: every change
// arrives once, in order, and nothing is lost while the list has room.
TEST_F(SoundBufferTest, AProducerAndAConsumerOnTwoThreadsLoseNothing) {
  constexpr int kChanges = 200000;
  int consumed = 0;
  double last_time = -1;
  bool in_order = true;
  std::thread producer([&] {
    for (int i = 0; i < kChanges; ++i) {
      while (!events_.Append(i, i % 2 != 0 ? 255 : 0)) std::this_thread::yield();
    }
  });
  while (consumed < kChanges) {
    BuzzerEventQueue::Window w = events_.Pending();
    for (uint32_t i = w.begin; i != w.end; i = BuzzerEventQueue::Next(i)) {
      in_order = in_order && events_.At(i).time_ms == last_time + 1;
      last_time = events_.At(i).time_ms;
      ++consumed;
    }
    events_.Consume(w);
  }
  producer.join();
  EXPECT_TRUE(in_order);
  EXPECT_EQ(consumed, kChanges);
}

}  // namespace
}  // namespace orvane
