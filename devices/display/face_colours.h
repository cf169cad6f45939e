// The colours of the watch face.
#pragma once

#include <cstdint>

namespace orvane {

struct FaceColour {
  uint8_t red;
  uint8_t green;
  uint8_t blue;

  friend constexpr bool operator==(FaceColour, FaceColour) = default;
};

// Lit elements: black, or the lamp's blue while output R33 is on.
inline constexpr FaceColour kFaceOn = {0, 0, 0};
inline constexpr FaceColour kFaceOnLamp = {1, 204, 255};
// Unlit elements are drawn too, so the whole face stays faintly visible.
inline constexpr FaceColour kFaceOff = {211, 216, 210};
// Panel background and the background of the element images.
inline constexpr FaceColour kFaceGlass = {217, 226, 215};

}  // namespace orvane
