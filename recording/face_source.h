// Where the face recorder gets the watch face from, as RGB pixels: the face
// as the Display window paints it, lamp colour included. The painting is Qt's
// (lcd_face_source.h); the recorder only compares and encodes pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace orvane {

struct FacePicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // row by row, three bytes a pixel: red, green, blue

  friend bool operator==(const FacePicture&, const FacePicture&) = default;
};

class FaceSource {
 public:
  virtual ~FaceSource() = default;
  // Brings the face up to date with the machine; false when it is surely the
  // same as in the last picture taken, true when it may differ.
  virtual bool Changed() = 0;
  // The face as it is now.
  virtual void Take(FacePicture& picture) = 0;
};

}  // namespace orvane
