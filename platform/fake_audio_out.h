// A sound output for tests: it opens (or refuses to, when told) and asks for
// a buffer only when the test plays one, on the test's own thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/audio_out.h"

namespace orvane {

class FakeAudioOut : public AudioOut {
 public:
  using Buffer = std::array<uint8_t, kAudioBufferBytes>;

  bool Open(AudioFeed& feed) override {
    ++opens;
    if (refuse_open) return false;
    feed_ = &feed;
    return true;
  }
  void Close() override { feed_ = nullptr; }

  bool is_open() const { return feed_ != nullptr; }
  // The device finished a buffer and takes the next one; kept in played.
  void PlayBuffer() {
    if (!feed_) return;
    Buffer buffer;
    buffer.fill(0);
    feed_->FillNextBuffer(buffer);
    played.push_back(buffer);
  }

  bool refuse_open = false;
  int opens = 0;
  std::vector<Buffer> played;

 private:
  AudioFeed* feed_ = nullptr;
};

}  // namespace orvane
