// libsndfile, the WAV writer of sound recordings, opened when the first one
// starts (platform/shared_library.h): a run that records nothing neither
// loads it nor the codec libraries it pulls in. Its header gives the types
// and constants only; nothing of it is linked.
#pragma once

#include <sndfile.h>

#include <string>

#include "platform/shared_library.h"

namespace orvane {

inline constexpr const char* kSndfileName = "libsndfile.so.1";

class SndfileLibrary {
 public:
  // soname: the library to open (tests name one that is not there).
  explicit SndfileLibrary(const char* soname = kSndfileName) : soname_(soname) {}

  // Opens the library and fills the table, the first time; false, with
  // error() saying why, when it cannot.
  bool Load();
  const std::string& error() const { return error_; }

  decltype(&sf_open_virtual) open_virtual = nullptr;
  decltype(&sf_write_raw) write_raw = nullptr;
  decltype(&sf_close) close = nullptr;
  decltype(&sf_strerror) strerror = nullptr;

 private:
  const char* soname_;
  SharedLibrary library_;
  bool loaded_ = false;
  std::string error_;
};

// The program's one copy, opened on first use and kept until it ends.
SndfileLibrary& HostSndfile();

}  // namespace orvane
