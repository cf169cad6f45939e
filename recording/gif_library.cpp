/*
 * Opens giflib on demand and fills a table of pointers to its functions. Callers need a true
 * result from Load before they call through the table.
 */
#include "recording/gif_library.h"

namespace orvane {

bool GifLibrary::Load() {
  if (loaded_) return true;
  if (!library_.Open({soname_})) {
    error_ = library_.error();
    return false;
  }
  // The chain stops at the first function not found, so error() names that one and the entries
  // after it stay null; a later Load goes through the table again.
  loaded_ = library_.Get("EGifOpen", open) && library_.Get("EGifSetGifVersion", set_gif_version) &&
            library_.Get("EGifPutScreenDesc", put_screen_desc) &&
            library_.Get("EGifPutExtensionLeader", put_extension_leader) &&
            library_.Get("EGifPutExtensionBlock", put_extension_block) &&
            library_.Get("EGifPutExtensionTrailer", put_extension_trailer) &&
            library_.Get("EGifPutExtension", put_extension) &&
            library_.Get("EGifPutImageDesc", put_image_desc) &&
            library_.Get("EGifPutLine", put_line) && library_.Get("EGifCloseFile", close_file) &&
            library_.Get("GifMakeMapObject", make_map_object) &&
            library_.Get("GifFreeMapObject", free_map_object) &&
            library_.Get("GifErrorString", error_string);
  if (!loaded_) error_ = library_.error();
  return loaded_;
}

GifLibrary& HostGif() {
  static GifLibrary library;
  return library;
}

}  // namespace orvane
