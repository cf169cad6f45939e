// What the sound and face recordings share: a file written as the watch runs
// (through the save path's streamed file, so it takes its target's place
// only once it is finished), the refresh points of the run loop at which the
// recording catches up, and how its errors are told.
//
// A recording costs nothing while none runs: it joins the run control's
// listeners at its start and leaves them at its end.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "machine/run_listener.h"
#include "platform/file_system.h"

namespace orvane {

// A step of emulated time longer than this between two refresh points is
// taken for a jump (a state loaded from a later time), not for time that
// passed: a recording goes on from the new time instead of filling it.
// Runs have a refresh point every kRefreshIntervalMs of emulated time.
inline constexpr double kLongestStepMs = 60000;

class RunControl;

class Recorder : private RunListener {
 public:
  // The text of an error that stopped the recording at a refresh point; the
  // run goes on, and the file is left as it was before the recording.
  using ErrorHandler = std::function<void(const std::string& text)>;

  ~Recorder() override;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Starts recording into the file from the emulated time now, ending a
  // recording in progress first. "" or the error text: "Could not write " +
  // the file + ": " + why (the encoder's library cannot be loaded, the file
  // cannot be made).
  std::string Start(const std::string& file);
  // Writes what is left up to the emulated time now and puts the file in
  // place; "" or the error text. Nothing to do when no recording runs.
  std::string Stop();

  bool recording() const { return stream_ != nullptr; }
  const std::string& file() const { return file_; }
  void SetErrorHandler(ErrorHandler handler) { on_error_ = std::move(handler); }

 protected:
  Recorder(RunControl& run, FileSystem& disk) : run_(run), disk_(disk) {}

  // Each returns false with the reason (a failed write of the stream gives
  // its own, which wins). Load opens the encoder's library, before any file
  // is made; Begin writes the start of the file; Continue catches up at a
  // refresh point; End writes the rest.
  virtual bool Load(std::string& reason) = 0;
  virtual bool Begin(StreamedFile& stream, std::string& reason) = 0;
  virtual bool Continue(std::string& reason) = 0;
  virtual bool End(std::string& reason) = 0;
  // Lets go of the encoder after a failure without writing anything more.
  virtual void Discard() = 0;

  // The derived recorder's destructor calls this, since this one's cannot
  // reach its hooks any more: the recording is finished, errors unsaid.
  void StopSilently() { Stop(); }

 private:
  bool WantsRefreshPoints() const override { return true; }
  void AtRefreshPoint() override;
  void RunEnded() override {}
  std::string ErrorText(const std::string& reason) const;
  // Ends the recording after a failure: the file is thrown away.
  std::string Fail(const std::string& reason);

  RunControl& run_;
  FileSystem& disk_;
  std::unique_ptr<StreamedFile> stream_;
  std::string file_;
  ErrorHandler on_error_;
};

}  // namespace orvane
