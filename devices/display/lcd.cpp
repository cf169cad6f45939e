/*
 * Keeps a shadow copy of the shown LCD RAM bytes and redraws the elements affected when those
 * bytes change. RefreshDisplay is the step that reads RAM; the lit queries and DrawAll work from
 * the shadow, so text and pictures agree on the face as of the last refresh. Without a surface the
 * shadow is still kept up to date, and attaching one later draws the whole face from it.
 */
#include "devices/display/lcd.h"

#include "machine/machine.h"

namespace orvane {

namespace {

constexpr int kLampSfr = 0xFF76;
constexpr uint8_t kLampBit = 0x08;  // R33

// Light, mode, stop and start: released by the display reset.
constexpr int kReleasedAtReset[] = {0x543, 0x544, 0x545, 0x546};

}  // namespace

Lcd::Lcd(Machine& machine) : machine_(machine) {}

void Lcd::Reset() {
  on_colour_ = kFaceOn;
  off_colour_ = kFaceOff;
  glass_colour_ = kFaceGlass;
  if (surface_ != nullptr) surface_->FillGlass(glass_colour_);
  // Two refreshes against opposite shadows: every byte differs from one of
  // them, so every element is drawn at least once.
  shadow_.fill(0x00);
  // With the lamp unchanged, a byte of 0x00 is skipped here and drawn by the second pass, 0xFF the
  // other way round, and 0x41 is drawn by both.
  RefreshDisplay();
  shadow_.fill(0xFF);
  RefreshDisplay();
  for (int line : kReleasedAtReset) machine_.ports().SetInputLine(line, 1);
}

void Lcd::RefreshDisplay() {
  const StateBlock& state = machine_.state();
  bool lamp = (state.Sfr(kLampSfr) & kLampBit) != 0;
  on_colour_ = lamp ? kFaceOnLamp : kFaceOn;
  // A lamp change alters the colour of lit elements whose bytes stayed the same, so everything is
  // drawn again.
  bool force = lamp != lamp_drawn_;

  // The draw methods read shadow_, so it is updated before any drawing and the old bytes are kept
  // aside for the comparison.
  const std::array<uint8_t, kShadowSize> before = shadow_;
  for (int page = 0; page < kShownPages; ++page) {
    for (int column = 0; column < kShownColumns; ++column) {
      shadow_[ShadowIndex(page, column)] = state.lcd[page * kLcdColumns + column];
    }
  }
  lamp_drawn_ = lamp;
  if (surface_ == nullptr) return;

  FaceSurface& surface = *surface_;
  auto changed = [&](int page, int column) {
    int index = ShadowIndex(page, column);
    return force || before[index] != shadow_[index];
  };

  for (int i = 0; i < kMainColumns; ++i) {
    int column = kMainFirstColumn + i;
    // A column's dots are split over pages 1 and 2, and a change in either redraws the whole
    // column.
    if (changed(1, column) || changed(2, column)) DrawMainColumn(surface, i);
  }
  for (int i = 0; i < kUpperColumns; ++i) {
    if (changed(0, kUpperFirstColumn + i)) DrawUpperColumn(surface, i);
  }
  for (int n = 0; n < kIndicatorCount; ++n) {
    const IndicatorInfo& info = kIndicators[n];
    int index = ShadowIndex(info.page, info.column);
    uint8_t mask = static_cast<uint8_t>(1u << info.bit);
    // Just the indicator's own bit counts. For bit 3 the mask is 0x08: a byte going from 0x18 to
    // 0x10 draws it, one going from 0x18 to 0x08 does not, unless the lamp changed.
    if (force || ((before[index] ^ shadow_[index]) & mask) != 0) DrawIndicator(surface, n);
  }
  for (int d = 0; d < kDigits; ++d) {
    for (int byte = 0; byte < kDigitBytes; ++byte) {
      if (changed(0, DigitColumn(d, byte))) DrawDigitByte(surface, d, byte);
    }
  }
  for (int s = 0; s < kSeparators; ++s) {
    if (changed(0, kSeparatorColumns[s])) DrawSeparator(surface, s);
  }
}

// Later refreshes send only changes, so a new surface first gets the whole face. It must stay
// alive until it is replaced or detached with null.
void Lcd::AttachSurface(FaceSurface* surface) {
  surface_ = surface;
  if (surface_ != nullptr) DrawAll(*surface_);
}

void Lcd::DrawAll(FaceSurface& surface) const {
  // The glass goes first because filling it later would wipe out the elements.
  surface.FillGlass(glass_colour_);
  for (int i = 0; i < kMainColumns; ++i) DrawMainColumn(surface, i);
  for (int i = 0; i < kUpperColumns; ++i) DrawUpperColumn(surface, i);
  for (int n = 0; n < kIndicatorCount; ++n) DrawIndicator(surface, n);
  for (int d = 0; d < kDigits; ++d) {
    for (int byte = 0; byte < kDigitBytes; ++byte) DrawDigitByte(surface, d, byte);
  }
  for (int s = 0; s < kSeparators; ++s) DrawSeparator(surface, s);
}

bool Lcd::MainDotLit(int column, int row) const {
  if (column < 0 || column >= kMainColumns || row < 0 || row >= kMainRows) return false;
  if (row < kMainUpperRows) return ShadowBit(1, kMainFirstColumn + column, row);
  // Row kMainUpperRows is bit 0 of the page 2 byte in the same column.
  return ShadowBit(2, kMainFirstColumn + column, row - kMainUpperRows);
}

bool Lcd::UpperDotLit(int column, int row) const {
  if (column < 0 || column >= kUpperColumns || row < 0 || row >= kUpperRows) return false;
  return ShadowBit(0, kUpperFirstColumn + column, row);
}

bool Lcd::DigitBarLit(int digit, DigitBar bar) const {
  if (digit < 0 || digit >= kDigits || bar >= kDigitBarCount) return false;
  return ShadowBit(0, DigitColumn(digit, kBarBits[bar].byte), kBarBits[bar].bit);
}

bool Lcd::SeparatorDotLit(int separator, int dot) const {
  if (separator < 0 || separator >= kSeparators || dot < 0 || dot >= kSeparatorDots) return false;
  return ShadowBit(0, kSeparatorColumns[separator], kSeparatorBits[dot]);
}

bool Lcd::IndicatorShown(Indicator indicator) const {
  if (indicator >= kIndicatorCount) return false;
  const IndicatorInfo& info = kIndicators[indicator];
  return ShadowBit(info.page, info.column, info.bit);
}

void Lcd::DrawMainColumn(FaceSurface& surface, int column) const {
  for (int row = 0; row < kMainRows; ++row) {
    surface.DrawMainDot(column, row, ColourOf(MainDotLit(column, row)));
  }
}

void Lcd::DrawUpperColumn(FaceSurface& surface, int column) const {
  for (int row = 0; row < kUpperRows; ++row) {
    surface.DrawUpperDot(column, row, ColourOf(UpperDotLit(column, row)));
  }
}

void Lcd::DrawDigitByte(FaceSurface& surface, int digit, int byte) const {
  for (int b = 0; b < kDigitBarCount; ++b) {
    DigitBar bar = static_cast<DigitBar>(b);
    // A digit's bars are spread over several bytes, so bars held in the other bytes are left
    // alone.
    if (kBarBits[bar].byte == byte) {
      surface.DrawDigitBar(digit, bar, ColourOf(DigitBarLit(digit, bar)));
    }
  }
}

void Lcd::DrawSeparator(FaceSurface& surface, int separator) const {
  for (int dot = 0; dot < kSeparatorDots; ++dot) {
    surface.DrawSeparatorDot(separator, dot, ColourOf(SeparatorDotLit(separator, dot)));
  }
}

void Lcd::DrawIndicator(FaceSurface& surface, int indicator) const {
  Indicator n = static_cast<Indicator>(indicator);
  // Hidden indicators are reported too, so the surface can take them away; they are given no unlit
  // colour.
  surface.ShowIndicator(n, IndicatorShown(n), on_colour_);
}

}  // namespace orvane
