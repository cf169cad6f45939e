// giflib, the GIF writer of face recordings, opened when the first one starts
// (platform/shared_library.h). Its header gives the types and constants only;
// nothing of it is linked.
#pragma once

#include <gif_lib.h>

#include <string>

#include "platform/shared_library.h"

namespace orvane {

inline constexpr const char* kGifName = "libgif.so.7";

class GifLibrary {
 public:
  // soname: the library to open (tests name one that is not there).
  explicit GifLibrary(const char* soname = kGifName) : soname_(soname) {}

  // Opens the library and fills the table, the first time; false, with
  // error() saying why, when it cannot.
  bool Load();
  const std::string& error() const { return error_; }

  decltype(&EGifOpen) open = nullptr;
  decltype(&EGifSetGifVersion) set_gif_version = nullptr;
  decltype(&EGifPutScreenDesc) put_screen_desc = nullptr;
  decltype(&EGifPutExtensionLeader) put_extension_leader = nullptr;
  decltype(&EGifPutExtensionBlock) put_extension_block = nullptr;
  decltype(&EGifPutExtensionTrailer) put_extension_trailer = nullptr;
  decltype(&EGifPutExtension) put_extension = nullptr;
  decltype(&EGifPutImageDesc) put_image_desc = nullptr;
  decltype(&EGifPutLine) put_line = nullptr;
  decltype(&EGifCloseFile) close_file = nullptr;
  decltype(&GifMakeMapObject) make_map_object = nullptr;
  decltype(&GifFreeMapObject) free_map_object = nullptr;
  decltype(&GifErrorString) error_string = nullptr;

 private:
  const char* soname_;
  SharedLibrary library_;
  bool loaded_ = false;
  std::string error_;
};

// The program's one copy, opened on first use and kept until it ends.
GifLibrary& HostGif();

}  // namespace orvane
