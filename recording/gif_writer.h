// An animated GIF written frame by frame through giflib, as the frames come:
// a screen of the pictures' size that loops for ever, and each frame the
// rectangle of the picture that changed since the frame before, left in
// place for the next one, with its own colour table and its delay. Only the
// last frame written is held, so a file of thousands of frames costs the
// memory of two pictures.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "recording/face_source.h"

struct GifFileType;

namespace orvane {

class GifLibrary;
class StreamedFile;

// GIF's delays count hundredths of a second in 16 bits.
inline constexpr int kGifMaxDelay = 65535;

class GifWriter {
 public:
  explicit GifWriter(GifLibrary& library) : library_(library) {}
  ~GifWriter() { Drop(); }
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  // Each returns false with the reason. Writes the screen of width x height
  // and the loop.
  bool Open(StreamedFile& stream, int width, int height, std::string& reason);
  // The picture (of the screen's size) shown for delay hundredths of a
  // second (at most kGifMaxDelay).
  bool PutFrame(const FacePicture& picture, int delay, std::string& reason);
  // Writes the end of the file.
  bool Close(std::string& reason);
  // Lets go of the file without writing anything more to it.
  void Drop();

  int frames() const { return frames_; }

 private:
  struct Rect {
    int left, top, width, height;
  };
  // The rectangle around the pixels that differ from the last frame (the
  // whole picture for the first; one pixel when none differs).
  Rect Changed(const FacePicture& picture) const;
  // The colour table of the rectangle and its pixels as indexes into it.
  void Index(const FacePicture& picture, const Rect& rect);
  bool Failed(std::string& reason, int error) const;
  static int Output(GifFileType* gif, const uint8_t* bytes, int size);

  GifLibrary& library_;
  GifFileType* gif_ = nullptr;
  StreamedFile* stream_ = nullptr;
  FacePicture shown_;  // what the frames written so far show
  int frames_ = 0;
  std::vector<uint32_t> colours_;
  std::unordered_map<uint32_t, uint8_t> colour_index_;
  std::vector<uint8_t> indexes_;
};

}  // namespace orvane
