// The emulation side of the watch face: which LCD RAM bit lights which
// element, and the shadow of what was last drawn. The display only reads the
// machine; it redraws the face element by element against the shadow, so a
// refresh during a run costs only the elements that changed.
#pragma once

#include <array>
#include <cstdint>

#include "devices/display/face_colours.h"
#include "devices/display/face_surface.h"
#include "devices/display/lcd_map.h"

namespace orvane {

class Machine;

class Lcd {
 public:
  explicit Lcd(Machine& machine);
  Lcd(const Lcd&) = delete;
  Lcd& operator=(const Lcd&) = delete;

  // Part of the machine reset: default colours, glass-filled images, every
  // element drawn at least once whatever LCD RAM holds, then the light, mode,
  // stop and start buttons released.
  void Reset();

  // Brings the face up to date with LCD RAM and the lamp. Only elements whose
  // bits changed since the last refresh are repainted, all of them when the
  // lamp changed. Without a surface the shadow still follows.
  void RefreshDisplay();

  // The surface the face is drawn on, or nullptr. Attaching draws every element
  // once as last drawn; the caller keeps the surface alive while attached.
  void AttachSurface(FaceSurface* surface);
  FaceSurface* surface() const { return surface_; }

  // Draws every element as last drawn onto any surface, attached or not (a
  // picture of the face taken on the side).
  void DrawAll(FaceSurface& surface) const;

  // The face as last drawn; call RefreshDisplay first to catch up with LCD RAM.
  bool MainDotLit(int column, int row) const;
  bool UpperDotLit(int column, int row) const;
  bool DigitBarLit(int digit, DigitBar bar) const;
  bool SeparatorDotLit(int separator, int dot) const;
  bool IndicatorShown(Indicator indicator) const;
  bool lamp_drawn() const { return lamp_drawn_; }

  FaceColour on_colour() const { return on_colour_; }
  FaceColour off_colour() const { return off_colour_; }
  FaceColour glass_colour() const { return glass_colour_; }
  const std::array<uint8_t, kShadowSize>& shadow() const { return shadow_; }

 private:
  bool ShadowBit(int page, int column, int bit) const {
    return (shadow_[ShadowIndex(page, column)] >> bit & 1) != 0;
  }
  FaceColour ColourOf(bool lit) const { return lit ? on_colour_ : off_colour_; }

  // Each draws one group of elements from the shadow.
  void DrawMainColumn(FaceSurface& surface, int column) const;
  void DrawUpperColumn(FaceSurface& surface, int column) const;
  void DrawDigitByte(FaceSurface& surface, int digit, int byte) const;
  void DrawSeparator(FaceSurface& surface, int separator) const;
  void DrawIndicator(FaceSurface& surface, int indicator) const;

  Machine& machine_;
  FaceColour on_colour_ = kFaceOn;
  FaceColour off_colour_ = kFaceOff;
  FaceColour glass_colour_ = kFaceGlass;
  std::array<uint8_t, kShadowSize> shadow_{};
  bool lamp_drawn_ = false;
  FaceSurface* surface_ = nullptr;
};

}  // namespace orvane
