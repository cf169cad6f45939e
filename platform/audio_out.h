// The host's sound output: unsigned 8-bit mono PCM at 44,100 Hz, handed over
// in buffers of 2,048 bytes. The device asks for each buffer on a thread of
// its own, once the one before it has been taken to be played.
#pragma once

#include <cstdint>
#include <span>

namespace orvane {

inline constexpr int kAudioSampleRate = 44100;
inline constexpr int kAudioBufferBytes = 2048;
inline constexpr uint8_t kAudioSilence = 128;

// What fills the buffers; called on the audio thread.
class AudioFeed {
 public:
  virtual ~AudioFeed() = default;
  virtual void FillNextBuffer(std::span<uint8_t, kAudioBufferBytes> buffer) = 0;
};

class AudioOut {
 public:
  virtual ~AudioOut() = default;
  // Opens the default output in the format above and starts asking the feed
  // for buffers. False when there is no output to open.
  virtual bool Open(AudioFeed& feed) = 0;
  // Stops asking and releases the output; nothing when it is not open.
  virtual void Close() = 0;
};

// No sound output at all: opening it always fails.
class NoAudioOut : public AudioOut {
 public:
  bool Open(AudioFeed&) override { return false; }
  void Close() override {}
};

}  // namespace orvane
