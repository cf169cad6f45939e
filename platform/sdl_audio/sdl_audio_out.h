// The sound output through SDL2's audio: the default device, opened for
// unsigned 8-bit mono at 44,100 Hz in periods of 2,048 samples. SDL's
// callback on its audio thread asks for each buffer; SDL's own buffer plays
// meanwhile, so two buffers are in flight.
#pragma once

#include <cstdint>

#include "platform/audio_out.h"

namespace orvane {

class SdlAudioOut : public AudioOut {
 public:
  SdlAudioOut() = default;
  ~SdlAudioOut() override;
  SdlAudioOut(const SdlAudioOut&) = delete;
  SdlAudioOut& operator=(const SdlAudioOut&) = delete;

  bool Open(AudioFeed& feed) override;
  void Close() override;

 private:
  static void Callback(void* self, uint8_t* stream, int length);
  void Fill(uint8_t* stream, int length);

  uint32_t device_ = 0;  // SDL_AudioDeviceID, 0 when closed
  bool subsystem_ = false;
  AudioFeed* feed_ = nullptr;
  // Should SDL ask for another length than a whole buffer, the buffers are
  // handed over piece by piece from here.
  uint8_t staged_[kAudioBufferBytes] = {};
  int staged_used_ = kAudioBufferBytes;
};

}  // namespace orvane
