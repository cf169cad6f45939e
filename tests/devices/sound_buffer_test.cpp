#include "devices/buzzer/sound_buffer.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>

namespace orvane {
namespace {

using Buffer = std::array<uint8_t, kSoundBufferSize>;

class SoundBufferTest : public ::testing::Test {
 protected:
  // One fill at the given emulated time.
  const Buffer& Fill(double now_ms) {
    FillSoundBuffer(events_, stream_, now_ms, buffer_);
    return buffer_;
  }
  BuzzerEventQueue events_;
  SoundStream stream_;
  Buffer buffer_{};
};

TEST_F(SoundBufferTest, AStepSoundsAtItsPlaceAndFadesBackToSilence) {
  // 2,048 ms since the last fill: one sample per millisecond.
  events_.Append(1000.0, 255);
  const Buffer& b = Fill(2048.0);
  EXPECT_EQ(b[0], 128);
  EXPECT_EQ(b[999], 128);
  EXPECT_EQ(b[1000], 255);  // 128 + 255 * 14 / 16, limited
  EXPECT_EQ(b[1005], 128 + 112);
  EXPECT_EQ(b[1010], 128 + 56);
  EXPECT_EQ(b[2047], 128);
  EXPECT_EQ(stream_.carried_level, 255);
  EXPECT_EQ(events_.Size(), 0);
  EXPECT_EQ(stream_.last_end_ms, 2048.0);
}

TEST_F(SoundBufferTest, ASteadyHighOutputWithoutEventsStaysSilent) {
  stream_.carried_level = 255;
  stream_.filter = 100;
  const Buffer& b = Fill(46.0);
  EXPECT_EQ(b[0], 128 + 87);  // the carried filter value decays
  EXPECT_EQ(b[2047], 128);
}

TEST_F(SoundBufferTest, EventIndicesRoundHalvesToEvenAndStayInsideTheBuffer) {
  struct Case {
    double time_ms;
    int first_loud;  // first sample that is not silence
  };
  const Case cases[] = {{2.5, 2}, {3.5, 4}, {-50.0, 0}, {5000.0, 2047}, {2047.4, 2047}};
  for (const Case& c : cases) {
    BuzzerEventQueue events;
    SoundStream stream;
    Buffer b{};
    events.Append(c.time_ms, 255);
    FillSoundBuffer(events, stream, 2048.0, b);
    int first = 0;
    while (first < kSoundBufferSize && b[first] == 128) ++first;
    EXPECT_EQ(first, c.first_loud) << c.time_ms;
  }
}

TEST_F(SoundBufferTest, AFillAtTheSameTimeAsTheLastNeedsNoDivisionByZero) {
  Fill(100.0);
  events_.Append(100.0, 255);
  const Buffer& b = Fill(100.0);
  EXPECT_EQ(b[2047], 255);  // the event lies at the end of the 0.001 ms interval
  EXPECT_EQ(b[2046], 128);
}

// A reset or a loaded state can move the emulated time back past the last
// fill: the next buffer then starts afresh at the current time.
TEST_F(SoundBufferTest, TimeMovingBackStartsTheIntervalAfresh) {
  Fill(5000.0);
  events_.Append(1.0, 255);
  const Buffer& b = Fill(2.0);
  EXPECT_EQ(b[0], 255);
  EXPECT_EQ(stream_.last_end_ms, 2.0);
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
  Fill(2100.0);
  EXPECT_EQ(events_.Size(), 0);
  EXPECT_TRUE(events_.Append(3000.0, 255));
  stream_.carried_level = 255;
  stream_.last_end_ms = 99.0;
  stream_.Restart(events_);
  EXPECT_EQ(events_.Size(), 0);
  EXPECT_EQ(stream_.carried_level, 0);
  EXPECT_EQ(stream_.last_end_ms, 0.0);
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
