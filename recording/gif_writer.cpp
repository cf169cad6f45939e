/*
 * Encodes pictures into an animated GIF with giflib, whose output comes back through a callback
 * and goes to a StreamedFile. Open writes the screen description and the loop extension, each
 * PutFrame writes only the rectangle that differs from the frame before, with a colour table of
 * its own, and Close writes the trailer. The library's table must be loaded before Open. Drop
 * frees giflib's structures at any point without writing more to the stream.
 */
#include "recording/gif_writer.h"

#include <algorithm>
#include <climits>

#include "platform/file_system.h"
#include "recording/gif_library.h"

namespace orvane {

namespace {

constexpr int kMaxColours = 256;

// Packs a pixel as 0xRRGGBB: 255, 128, 0 becomes 0xFF8000.
uint32_t Key(const uint8_t* rgb) {
  return static_cast<uint32_t>(rgb[0]) << 16 | static_cast<uint32_t>(rgb[1]) << 8 | rgb[2];
}

// Sum of the squared channel differences, at most 3 * 255 * 255 = 195075, so an int holds it.
int Distance(uint32_t a, uint32_t b) {
  int sum = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    sum += d * d;
  }
  return sum;
}

}  // namespace

// giflib calls this for its output and takes a count short of size as a failed write, hence the 0.
int GifWriter::Output(GifFileType* gif, const uint8_t* bytes, int size) {
  auto* writer = static_cast<GifWriter*>(gif->UserData);
  // A file let go of takes nothing more.
  if (writer->stream_ == nullptr) return size;
  return writer->stream_->Write(bytes, static_cast<size_t>(size)) ? size : 0;
}

// The stream's own reason goes first, since giflib knows only that a write fell short. The result
// is always false, so callers can return it directly.
bool GifWriter::Failed(std::string& reason, int error) const {
  if (stream_ != nullptr && stream_->failed()) {
    reason = stream_->reason();
  } else {
    const char* text = library_.error_string(error);
    reason = text != nullptr ? text : "the picture library could not write the file";
  }
  return false;
}

bool GifWriter::Open(StreamedFile& stream, int width, int height, std::string& reason) {
  // Must come before stream_ is set: closing an earlier GIF writes its trailer, which would
  // otherwise land in the new stream.
  Drop();
  stream_ = &stream;
  int error = 0;
  gif_ = library_.open(this, Output, &error);
  if (gif_ == nullptr) return Failed(reason, error);
  // Delays and the loop need GIF89a.
  library_.set_gif_version(gif_, true);
  if (library_.put_screen_desc(gif_, width, height, 8, 0, nullptr) == GIF_ERROR) {
    return Failed(reason, gif_->Error);
  }
  // The application extension that makes viewers loop: count 0, for ever.
  static const uint8_t kNetscape[] = "NETSCAPE2.0";
  static const uint8_t kLoopForEver[] = {1, 0, 0};
  if (library_.put_extension_leader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      library_.put_extension_block(gif_, 11, kNetscape) == GIF_ERROR ||
      library_.put_extension_block(gif_, 3, kLoopForEver) == GIF_ERROR ||
      library_.put_extension_trailer(gif_) == GIF_ERROR) {
    return Failed(reason, gif_->Error);
  }
  // No pixels yet, so the size test in Changed makes the first frame cover the whole picture.
  shown_ = FacePicture{width, height, {}};
  frames_ = 0;
  return true;
}

// Finds the smallest rectangle around the pixels that differ from shown_. Changes at (3, 2) and
// (7, 5) give left 3, top 2, width 5, height 4.
GifWriter::Rect GifWriter::Changed(const FacePicture& picture) const {
  const int width = picture.width;
  if (shown_.rgb.size() != picture.rgb.size()) return {0, 0, width, picture.height};
  int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* now = &picture.rgb[static_cast<size_t>(y) * width * 3];
    const uint8_t* before = &shown_.rgb[static_cast<size_t>(y) * width * 3];
    if (std::equal(now, now + width * 3, before)) continue;
    top = std::min(top, y);
    bottom = y;
    for (int x = 0; x < width; ++x) {
      if (!std::equal(now + x * 3, now + x * 3 + 3, before + x * 3)) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  if (bottom < 0) return {0, 0, 1, 1};  // nothing changed: a pixel as it was
  return {left, top, right - left + 1, bottom - top + 1};
}

// Numbers the colours inside the rectangle in the order they are met, and leaves one index for
// each pixel in indexes_, row by row.
void GifWriter::Index(const FacePicture& picture, const Rect& rect) {
  colours_.clear();
  colour_index_.clear();
  indexes_.resize(static_cast<size_t>(rect.width) * rect.height);
  size_t n = 0;
  for (int y = rect.top; y < rect.top + rect.height; ++y) {
    for (int x = rect.left; x < rect.left + rect.width; ++x) {
      const uint32_t key = Key(&picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3]);
      auto found = colour_index_.find(key);
      if (found == colour_index_.end()) {
        uint8_t index;
        if (colours_.size() < kMaxColours) {
          index = static_cast<uint8_t>(colours_.size());
          colours_.push_back(key);
        } else {
          // The face has some seventy colours; should a picture ever have
          // more than a GIF frame holds, the rest take the nearest one.
          index = 0;
          // On equal distances the lower index stays.
          for (size_t i = 1; i < colours_.size(); ++i) {
            if (Distance(colours_[i], key) < Distance(colours_[index], key)) {
              index = static_cast<uint8_t>(i);
            }
          }
        }
        // A nearest match is remembered too, so the search runs once for each surplus colour.
        found = colour_index_.emplace(key, index).first;
      }
      indexes_[n++] = found->second;
    }
  }
}

bool GifWriter::PutFrame(const FacePicture& picture, int delay, std::string& reason) {
  if (gif_ == nullptr) {
    reason = "the file is not open";
    return false;
  }
  const Rect rect = Changed(picture);
  Index(picture, rect);

  // Graphic control: the frame stays in place under the next one
  // (disposal 1), for its delay, with no transparent colour.
  delay = std::clamp(delay, 0, kGifMaxDelay);
  // The delay is stored low byte first: 300 hundredths is 0x012C, written as 0x2C, 0x01.
  const uint8_t control[4] = {1 << 2, static_cast<uint8_t>(delay & 0xFF),
                              static_cast<uint8_t>(delay >> 8), 0};
  if (library_.put_extension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_ERROR) {
    return Failed(reason, gif_->Error);
  }

  // A table of a power of two entries, at least two.
  int bits = 1;
  while ((1u << bits) < colours_.size()) ++bits;
  // Five colours give bits = 3 and eight entries, the last three black; giflib makes no map for a
  // count that is not a power of two.
  std::vector<GifColorType> table(size_t{1} << bits, GifColorType{0, 0, 0});
  for (size_t i = 0; i < colours_.size(); ++i) {
    table[i] =
        GifColorType{static_cast<uint8_t>(colours_[i] >> 16),
                     static_cast<uint8_t>(colours_[i] >> 8), static_cast<uint8_t>(colours_[i])};
  }
  ColorMapObject* map = library_.make_map_object(static_cast<int>(table.size()), table.data());
  if (map == nullptr) {
    reason = "out of memory";
    return false;
  }
  // giflib keeps its own copy of the map, so ours is freed before the result is tested, on success
  // and failure alike.
  const int described =
      library_.put_image_desc(gif_, rect.left, rect.top, rect.width, rect.height, false, map);
  library_.free_map_object(map);
  if (described == GIF_ERROR ||
      library_.put_line(gif_, indexes_.data(), static_cast<int>(indexes_.size())) == GIF_ERROR) {
    return Failed(reason, gif_->Error);
  }
  // Set only once the frame is written, as the next frame is cut down against it.
  shown_ = picture;
  ++frames_;
  return true;
}

bool GifWriter::Close(std::string& reason) {
  if (gif_ == nullptr) return true;
  int error = 0;
  // Writes the trailer and frees the file's structures, whatever happens.
  const bool closed = library_.close_file(gif_, &error) != GIF_ERROR;
  gif_ = nullptr;
  // Failed still asks the stream for its reason, so stream_ is cleared after this.
  const bool ok = closed || Failed(reason, error);
  stream_ = nullptr;
  return ok;
}

void GifWriter::Drop() {
  // Cleared first, so that Output discards what close_file writes.
  stream_ = nullptr;
  if (gif_ == nullptr) return;
  int error = 0;
  library_.close_file(gif_, &error);
  gif_ = nullptr;
}

}  // namespace orvane
