/*
 * Decides whether a new picture of the face is due and copies the painted panel into packed RGB
 * bytes. Take notes the shadow and lamp it drew, and Changed compares against them.
 */
#include "recording/lcd_face_source.h"

#include "devices/display/lcd.h"

namespace orvane {

// The face is drawn from the shadow of LCD RAM and the lamp alone.
bool LcdFaceSource::Changed() {
  lcd_.RefreshDisplay();
  return !taken_ || lcd_.shadow() != taken_shadow_ || lcd_.lamp_drawn() != taken_lamp_;
}

void LcdFaceSource::Take(FacePicture& picture) {
  lcd_.RefreshDisplay();
  lcd_.DrawAll(painter_);
  const QImage image = painter_.PanelImage().convertToFormat(QImage::Format_RGB888);
  picture.width = image.width();
  picture.height = image.height();
  const size_t row_bytes = static_cast<size_t>(picture.width) * 3;
  picture.rgb.resize(row_bytes * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    // QImage pads each line to a multiple of four bytes (5 pixels: 15 bytes, stored in 16), so
    // lines are copied one by one.
    const uchar* line = image.constScanLine(y);
    std::copy(line, line + row_bytes, picture.rgb.begin() + static_cast<ptrdiff_t>(row_bytes * y));
  }
  taken_ = true;
  taken_shadow_ = lcd_.shadow();
  taken_lamp_ = lcd_.lamp_drawn();
}

}  // namespace orvane
