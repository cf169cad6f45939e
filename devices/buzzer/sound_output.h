// The sound output of the program: opens the host's audio for the buzzer and
// fills each buffer the device asks for with FillSoundBuffer, from the level
// changes recorded and the published emulated time. The audio clock it
// advances paces real time while the output is open.
#pragma once

#include "platform/audio_out.h"

namespace orvane {

class Buzzer;
class Messages;

inline constexpr const char* kNoSoundCardText = "Could not open sound card";

class SoundOutput : public AudioFeed {
 public:
  SoundOutput(Buzzer& buzzer, AudioOut& audio, Messages& messages);
  ~SoundOutput() override;
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  // Empties the event list, starts the stream afresh and opens the device.
  // When it cannot be opened, says "Could not open sound card"; the buzzer
  // still runs and pacing keeps to the steady clock.
  bool OpenSound();
  void CloseSound();
  bool is_open() const;

  // Audio thread: one buffer for the device.
  void FillNextBuffer(std::span<uint8_t, kAudioBufferBytes> buffer) override;

 private:
  Buzzer& buzzer_;
  AudioOut& audio_;
  Messages& messages_;
};

}  // namespace orvane
