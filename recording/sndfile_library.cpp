/*
 * Opens libsndfile at run time and looks up the four functions the recorder calls, remembering
 * success only, so that a failed load is tried again.
 */
#include "recording/sndfile_library.h"

namespace orvane {

bool SndfileLibrary::Load() {
  if (loaded_) return true;
  if (!library_.Open({soname_})) {
    error_ = library_.error();
    return false;
  }
  loaded_ = library_.Get("sf_open_virtual", open_virtual) &&
            library_.Get("sf_write_raw", write_raw) && library_.Get("sf_close", close) &&
            library_.Get("sf_strerror", strerror);
  if (!loaded_) error_ = library_.error();
  return loaded_;
}

SndfileLibrary& HostSndfile() {
  static SndfileLibrary library;
  return library;
}

}  // namespace orvane
