#include "recording/face_recorder.h"

#include <algorithm>
#include <cmath>

#include "machine/machine.h"
#include "recording/gif_library.h"

namespace orvane {

FaceRecorder::FaceRecorder(Machine& machine, RunControl& run, FileSystem& disk, FaceSource& face,
                           GifLibrary* library)
    : Recorder(run, disk),
      machine_(machine),
      face_(face),
      library_(library ? *library : HostGif()),
      writer_(library_) {}

FaceRecorder::~FaceRecorder() { StopSilently(); }

bool FaceRecorder::Load(std::string& reason) {
  if (library_.Load()) return true;
  reason = library_.error();
  return false;
}

bool FaceRecorder::Begin(StreamedFile& stream, std::string& reason) {
  face_.Take(shown_);
  recorded_ms_ = 0;
  last_time_ms_ = machine_.state().time_ms;
  written_hundredths_ = 0;
  return writer_.Open(stream, shown_.width, shown_.height, reason);
}

bool FaceRecorder::Continue(std::string& reason) { return Look(reason); }

bool FaceRecorder::End(std::string& reason) {
  const bool ok = Look(reason) && WriteShown(true, reason) && writer_.Close(reason);
  writer_.Drop();
  return ok;
}

void FaceRecorder::Discard() { writer_.Drop(); }

void FaceRecorder::Advance() {
  const double now = machine_.state().time_ms;
  const double step = now - last_time_ms_;
  if (step > 0 && step <= kLongestStepMs) recorded_ms_ += step;
  last_time_ms_ = now;
}

bool FaceRecorder::Look(std::string& reason) {
  Advance();
  if (!face_.Changed()) return true;
  face_.Take(looked_);
  if (looked_ == shown_) return true;
  if (!WriteShown(false, reason)) return false;
  std::swap(shown_, looked_);
  return true;
}

bool FaceRecorder::WriteShown(bool last, std::string& reason) {
  // The delays written add up to the recorded time, rounded down to a
  // hundredth; what a frame's delay leaves out goes to the next.
  const auto until = static_cast<int64_t>(std::floor(recorded_ms_ / 10));
  int64_t delay = until - written_hundredths_;
  if (delay <= 0) {
    if (!last) return true;  // shown for less than its hundredth: left out
    delay = 1;
  }
  written_hundredths_ += delay;
  // A face shown longer than GIF's longest delay goes on in frames of one
  // pixel as it was.
  if (!writer_.PutFrame(shown_, static_cast<int>(std::min<int64_t>(delay, kGifMaxDelay)), reason)) {
    return false;
  }
  for (delay -= kGifMaxDelay; delay > 0; delay -= kGifMaxDelay) {
    if (!writer_.PutFrame(shown_, static_cast<int>(std::min<int64_t>(delay, kGifMaxDelay)),
                          reason)) {
      return false;
    }
  }
  return true;
}

}  // namespace orvane
