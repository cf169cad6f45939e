/*
 * Connects the buzzer's sound stream to the audio device: OpenSound resets the stream before the
 * device starts, and from then on the device pulls its samples through FillNextBuffer until
 * CloseSound.
 */
#include "devices/buzzer/sound_output.h"

#include "devices/buzzer/buzzer.h"
#include "platform/messages.h"

namespace orvane {

SoundOutput::SoundOutput(Buzzer& buzzer, AudioOut& audio, Messages& messages)
    : buzzer_(buzzer), audio_(audio), messages_(messages) {}

SoundOutput::~SoundOutput() { CloseSound(); }

bool SoundOutput::OpenSound() {
  CloseSound();
  SoundStream& stream = buzzer_.sound();
  // Must come before the load below, so that the stream starts at the time just published.
  buzzer_.PublishTime();
  // No audio thread runs yet, so the list can be emptied from here.
  stream.Restart(buzzer_.events(), stream.emulated_time_ms.load());
  if (!audio_.Open(*this)) {
    messages_.Info(kNoSoundCardText);
    return false;
  }
  stream.open.store(true);
  return true;
}

// Does nothing when not open, so the destructor and OpenSound can call it unconditionally.
void SoundOutput::CloseSound() {
  if (!is_open()) return;
  buzzer_.sound().open.store(false);
  audio_.Close();
}

bool SoundOutput::is_open() const { return buzzer_.sound().open.load(); }

void SoundOutput::FillNextBuffer(std::span<uint8_t, kAudioBufferBytes> buffer) {
  SoundStream& stream = buzzer_.sound();
  FillSoundBuffer(buzzer_.events(), stream, stream.emulated_time_ms.load(std::memory_order_acquire),
                  buffer);
}

}  // namespace orvane
