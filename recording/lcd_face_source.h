// The face recorder's pictures of the watch face, painted by the same
// painter as the Display window and --lcd-png (as FacePanelImage paints it),
// lamp colour included. It paints only when LCD RAM or the lamp changed since the last
// picture. Needs Qt's GUI module; a QGuiApplication is made for its lifetime
// when there is none (the headless runner).
#pragma once

#include <array>
#include <cstdint>

#include "devices/display/face_painter.h"
#include "devices/display/lcd_map.h"
#include "recording/face_source.h"

namespace orvane {

class Lcd;

class LcdFaceSource : public FaceSource {
 public:
  explicit LcdFaceSource(Lcd& lcd) : lcd_(lcd) {}

  bool Changed() override;
  void Take(FacePicture& picture) override;

 private:
  Lcd& lcd_;
  FaceGuiScope gui_;
  // Kept from picture to picture: each is drawn whole, as FacePanelImage
  // draws one, without making the painter's images anew.
  FacePainter painter_;
  bool taken_ = false;
  std::array<uint8_t, kShadowSize> taken_shadow_{};
  bool taken_lamp_ = false;
};

}  // namespace orvane
