// Records the watch face into an animated GIF (giflib) that loops for ever:
// a first frame when the recording starts, then one at each refresh point
// of the run loop where the face differs from the frame before, and a last
// look when it stops. Each frame's delay is the emulated time until the face
// next changed, in GIF's hundredths of a second with the remainder carried
// to the next frame, so the delays add up to the recorded time; a face shown
// for less than the hundredth that would carry it is left out, its time
// carried on. The last frame shows for at least a hundredth.
//
// A frame is written once the next one (or the end) says how long it
// shows, so a recording holds two pictures whatever its length. Emulated
// time set back (a reset, a loaded state, a step back) adds nothing to a
// frame's time; neither does a step forward of more than kLongestStepMs.
#pragma once

#include <cstdint>

#include "recording/face_source.h"
#include "recording/gif_writer.h"
#include "recording/recorder.h"

namespace orvane {

class GifLibrary;
class Machine;

class FaceRecorder : public Recorder {
 public:
  // library: where giflib comes from; nullptr for the program's own.
  FaceRecorder(Machine& machine, RunControl& run, FileSystem& disk, FaceSource& face,
               GifLibrary* library = nullptr);
  ~FaceRecorder() override;

  // Frames written so far.
  int frames() const { return writer_.frames(); }

 private:
  bool Load(std::string& reason) override;
  bool Begin(StreamedFile& stream, std::string& reason) override;
  bool Continue(std::string& reason) override;
  bool End(std::string& reason) override;
  void Discard() override;

  // Adds the emulated time since the last look to the recorded time.
  void Advance();
  // Looks at the face: a new face ends the frame shown so far.
  bool Look(std::string& reason);
  // Writes the frame shown so far, for the time it has shown.
  bool WriteShown(bool last, std::string& reason);

  Machine& machine_;
  FaceSource& face_;
  GifLibrary& library_;
  GifWriter writer_;
  FacePicture shown_;       // the face shown since the last frame written, not yet written
  FacePicture looked_;      // the face as last looked at
  double recorded_ms_ = 0;  // emulated time recorded so far
  double last_time_ms_ = 0;
  int64_t written_hundredths_ = 0;  // the delays written so far
};

}  // namespace orvane
