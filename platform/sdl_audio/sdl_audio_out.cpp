#include "platform/sdl_audio/sdl_audio_out.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace orvane {

SdlAudioOut::~SdlAudioOut() { Close(); }

bool SdlAudioOut::Open(AudioFeed& feed) {
  Close();
  // SDL's audio brings up its event system, which by default takes SIGINT
  // and SIGTERM for a quit event nobody here reads: Ctrl+C and kill would no
  // longer end the program.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  subsystem_ = true;
  feed_ = &feed;
  staged_used_ = kAudioBufferBytes;

  SDL_AudioSpec want{};
  want.freq = kAudioSampleRate;
  want.format = AUDIO_U8;
  want.channels = 1;
  want.samples = kAudioBufferBytes;
  want.callback = &SdlAudioOut::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device plays.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Close();
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioOut::Close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
  feed_ = nullptr;
}

void SdlAudioOut::Callback(void* self, uint8_t* stream, int length) {
  static_cast<SdlAudioOut*>(self)->Fill(stream, length);
}

void SdlAudioOut::Fill(uint8_t* stream, int length) {
  if (length == kAudioBufferBytes && staged_used_ == kAudioBufferBytes) {
    feed_->FillNextBuffer(std::span<uint8_t, kAudioBufferBytes>(stream, kAudioBufferBytes));
    return;
  }
  while (length > 0) {
    if (staged_used_ == kAudioBufferBytes) {
      feed_->FillNextBuffer(staged_);
      staged_used_ = 0;
    }
    const int n = std::min(length, kAudioBufferBytes - staged_used_);
    std::memcpy(stream, staged_ + staged_used_, n);
    staged_used_ += n;
    stream += n;
    length -= n;
  }
}

}  // namespace orvane
