// Records the watch's sound into a WAV file: 44,100 samples a second,
// unsigned 8 bits, mono, written by libsndfile. The samples are made as the
// sound output makes them (SoundSynth, the same filter), but from a copy of
// the buzzer's level changes of its own, without the sound output's bound,
// and at exactly 44.1 samples per millisecond of emulated time: the sound
// played is unchanged, no sound device is needed, and an unpaced run records
// as much sound as it runs, in the time it takes.
//
// The samples are made up to the emulated time of each refresh point of the
// run loop and of the end. A time set back (a reset, a loaded state, a step
// back) goes on from the new time: the samples from the last level change or
// refresh point before it to the jump are left out; so is a step forward of
// more than kLongestStepMs.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "devices/buzzer/buzzer_events.h"
#include "devices/buzzer/sound_synth.h"
#include "recording/recorder.h"

struct sf_private_tag;

namespace orvane {

class Machine;
class SndfileLibrary;

class SoundRecorder : public Recorder {
 public:
  // library: where libsndfile comes from; nullptr for the program's own.
  SoundRecorder(Machine& machine, RunControl& run, FileSystem& disk,
                SndfileLibrary* library = nullptr);
  ~SoundRecorder() override;

  // Samples written so far (each is one byte of the file's data).
  int64_t samples() const { return samples_; }

 private:
  bool Load(std::string& reason) override;
  bool Begin(StreamedFile& stream, std::string& reason) override;
  bool Continue(std::string& reason) override;
  bool End(std::string& reason) override;
  void Discard() override;

  // Makes the samples of the changes recorded so far and up to the emulated
  // time now; false on a write error.
  bool CatchUp(std::string& reason);
  bool MakeUntil(double time_ms, std::string& reason);
  bool WriteBuffer(std::string& reason);

  Machine& machine_;
  SndfileLibrary& library_;
  sf_private_tag* sound_file_ = nullptr;
  std::vector<BuzzerEvent> changes_;
  SoundSynth synth_;
  std::array<uint8_t, 4096> buffer_{};
  int buffered_ = 0;
  int64_t samples_ = 0;
};

}  // namespace orvane
