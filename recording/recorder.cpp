/*
 * Carries one recording from start to end while the derived class does the encoding. Start opens
 * the stream, has the beginning written and joins the run's listeners last; refresh points call
 * Continue; Stop writes the rest and finishes the file. A failure once the stream is open goes
 * through Fail, which abandons it and so makes recording() false.
 */
#include "recording/recorder.h"

#include "machine/run_control.h"
#include "platform/file_system.h"

namespace orvane {

Recorder::~Recorder() = default;

std::string Recorder::Start(const std::string& file) {
  std::string error = Stop();
  if (!error.empty()) return error;
  file_ = file;
  std::string reason;
  if (!Load(reason)) return ErrorText(reason);
  stream_ = disk_.OpenStreamed(file, reason);
  if (stream_ == nullptr) return ErrorText(reason);
  if (!Begin(*stream_, reason)) return Fail(reason);
  run_.AddListener(this);
  return "";
}

std::string Recorder::Stop() {
  if (!recording()) return "";
  run_.RemoveListener(this);
  std::string reason;
  if (!End(reason)) return Fail(reason);
  if (!stream_->Finish()) return Fail(stream_->reason());
  stream_.reset();
  return "";
}

void Recorder::AtRefreshPoint() {
  std::string reason;
  if (Continue(reason)) return;
  run_.RemoveListener(this);
  const std::string text = Fail(reason);
  if (on_error_) on_error_(text);
}

std::string Recorder::ErrorText(const std::string& reason) const {
  return "Could not write " + file_ + ": " + reason;
}

std::string Recorder::Fail(const std::string& reason) {
  // The encoder goes first, because closing it can still write through the stream.
  Discard();
  std::string text =
      ErrorText(stream_ != nullptr && stream_->failed() ? stream_->reason() : reason);
  if (stream_ != nullptr) stream_->Abandon();
  stream_.reset();
  return text;
}

}  // namespace orvane
