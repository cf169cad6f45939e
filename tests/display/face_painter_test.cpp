// The painted face, read back pixel by pixel.
#include "devices/display/face_painter.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>

#include "devices/display/lcd.h"
#include "tests/support/test_machine.h"

namespace orvane::testing {
namespace {

// Checks the painted watch face by writing display memory over the bus and reading pixels back
// from the painter's image. The fixture attaches one painter to the LCD; a test writes bytes, then
// calls Panel(), which refreshes the LCD before taking the image, since writes reach the painter
// only through a refresh. Dot and bar positions are relative to the main, upper or segment image,
// whose origin is added to get panel pixels.
constexpr QRgb kGlass = qRgb(217, 226, 215);
constexpr QRgb kOff = qRgb(211, 216, 210);
constexpr QRgb kOn = qRgb(0, 0, 0);
constexpr QRgb kLamp = qRgb(1, 204, 255);

// Panel coordinates of a pixel of each element image.
constexpr int kMainX = 39, kMainY = 56;
constexpr int kUpperX = 39, kUpperY = 7;
constexpr int kSegX = 135, kSegY = 8;

class FacePainterTest : public ::testing::Test {
 protected:
  FacePainterTest() {
    // Bit 3 of 0xFF76 is the lamp, which turns lit elements from kOn to kLamp, so it starts
    // cleared.
    tm_.Sfr(0xFF76) &= ~0x08;
    lcd().RefreshDisplay();
    lcd().AttachSurface(&painter_);
  }
  // Members are destroyed in reverse order, painter_ before tm_, so the LCD must let go of the
  // painter first or it would hold a dangling pointer.
  ~FacePainterTest() override { lcd().AttachSurface(nullptr); }

  Lcd& lcd() { return tm_.machine().lcd(); }
  void Write(int address, uint8_t value) {
    tm_.machine().bus().WriteByte(address, value, kAccessWrite);
  }
  QImage Panel() {
    lcd().RefreshDisplay();
    return painter_.PanelImage();
  }
  // Forces the alpha byte to 0xFF, as qRgb sets it in the constants, so that only the colour is
  // compared.
  static QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }
  // Pixels of the rectangle (inclusive) that are not glass.
  static int NonGlass(const QImage& image, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) n += At(image, x, y) != kGlass;
    }
    return n;
  }

  TestMachine tm_;
  FacePainter painter_;
};

TEST_F(FacePainterTest, MainMatrixDotsSitOnTheirPitch) {
  Write(0xF902, 0x01);  // dot (0, 0)
  Write(0xFA02, 0x20);  // dot (0, 10)
  Write(0xFA2B, 0x20);  // dot (41, 10)
  QImage panel = Panel();
  ASSERT_EQ(panel.size(), QSize(297, 173));

  struct Pixel {
    int x, y;
    QRgb expected;
  };
  // A dot is 5 by 9 pixels on a pitch of 6 by 10, starting one pixel inside the image. Dot (41,10)
  // therefore starts at 1 + 41 * 6 = 247 and 1 + 10 * 10 = 101, and ends at 251 and 109.
  const Pixel pixels[] = {
      {kMainX + 0, kMainY + 0, kGlass},  // the image's border
      {kMainX + 1, kMainY + 1, kOn},     // dot (0,0) corners
      {kMainX + 5, kMainY + 9, kOn},
      {kMainX + 6, kMainY + 5, kGlass},   // gap to the next column
      {kMainX + 3, kMainY + 10, kGlass},  // gap to the next row
      {kMainX + 7, kMainY + 1, kOff},     // dot (1,0) unlit but drawn
      {kMainX + 1, kMainY + 101, kOn},    // dot (0,10)
      {kMainX + 5, kMainY + 109, kOn},
      {kMainX + 3, kMainY + 110, kGlass},
      {kMainX + 247, kMainY + 101, kOn},  // dot (41,10)
      {kMainX + 251, kMainY + 109, kOn},
      {kMainX + 252, kMainY + 109, kGlass},
  };
  for (const Pixel& p : pixels) {
    EXPECT_EQ(At(panel, p.x, p.y), p.expected) << p.x - kMainX << "," << p.y - kMainY;
  }
}

TEST_F(FacePainterTest, UpperMatrixDots) {
  Write(0xF80D, 0x10);  // column 11 row 4
  QImage panel = Panel();
  // Dots here are 5 by 8 on a pitch of 6 by 9: column 11 starts at 1 + 11 * 6 = 67 and row 4 at 1
  // + 4 * 9 = 37.
  EXPECT_EQ(At(panel, kUpperX + 67, kUpperY + 37), kOn);
  EXPECT_EQ(At(panel, kUpperX + 71, kUpperY + 44), kOn);
  EXPECT_EQ(At(panel, kUpperX + 71, kUpperY + 45), kGlass);
  EXPECT_EQ(At(panel, kUpperX + 67, kUpperY + 36), kGlass);  // between rows 3 and 4
  EXPECT_EQ(At(panel, kUpperX + 71, kUpperY + 35), kOff);    // row 3, unlit
  EXPECT_EQ(At(panel, kUpperX + 1, kUpperY + 1), kOff);
}

TEST_F(FacePainterTest, DigitBarsAndSeparatorDots) {
  Write(0xF810, 0x1F);  // digit 0: top, centres, middle, bottom
  Write(0xF816, 0x02);  // digit 1: upper-right only
  Write(0xF818, 0x04);  // upper separator dot
  QImage panel = Panel();
  // Digits start 27 pixels apart, so digit 5, the last, starts at 5 * 27 = 135.
  const int b1 = 27;
  struct Pixel {
    const char* what;
    int x, y;
    QRgb expected;
  };
  const Pixel pixels[] = {
      {"top, outer line", 2, 0, kOn},
      {"top, inner line", 5, 3, kOn},
      {"top's slanted end", 1, 0, kGlass},
      {"top, last pixel", 18, 0, kOn},
      {"upper-left", 0, 10, kOff},
      {"upper-left inner", 3, 17, kOff},
      {"upper centre", 8, 5, kOn},
      {"upper centre", 12, 17, kOn},
      {"between centre and middle", 10, 18, kGlass},
      {"middle, widest line", 1, 21, kOn},
      {"middle", 18, 21, kOn},
      {"middle's end", 2, 19, kGlass},
      {"lower centre", 10, 38, kOn},
      {"bottom", 1, 43, kOn},
      {"bottom inner", 15, 40, kOn},
      {"lower-left", 0, 42, kOff},
      {"lower-right", 20, 43, kOff},
      {"digit 1 upper-right", b1 + 20, 0, kOn},
      {"digit 1 upper-right", b1 + 17, 18, kOn},
      // The one pixel the right bars share goes to the lower one, drawn last.
      {"digit 1 shared pixel", b1 + 20, 21, kOff},
      {"digit 1 top", b1 + 10, 0, kOff},
      {"separator upper dot", 49, 20, kOn},
      {"separator upper dot", 52, 23, kOn},
      {"beside the dot", 53, 20, kGlass},
      {"separator lower dot", 50, 41, kOff},
      {"second separator", 103, 20, kOff},
      {"last digit's lower-right", 135 + 20, 43, kOff},
  };
  for (const Pixel& p : pixels) {
    EXPECT_EQ(At(panel, kSegX + p.x, kSegY + p.y), p.expected)
        << p.what << " " << p.x << "," << p.y;
  }
  // Past the 156-pixel segment image the panel is plain glass.
  EXPECT_EQ(NonGlass(panel, kSegX + 156, 0, 296, 60), 0);
}

TEST_F(FacePainterTest, LampPaintsLitElementsBlue) {
  Write(0xF902, 0x01);
  Write(0xF810, 0x01);
  Write(0xF801, 0x08);
  tm_.Sfr(0xFF76) |= 0x08;
  QImage panel = Panel();
  EXPECT_EQ(At(panel, kMainX + 1, kMainY + 1), kLamp);
  EXPECT_EQ(At(panel, kMainX + 7, kMainY + 1), kOff);
  EXPECT_EQ(At(panel, kSegX + 2, kSegY + 0), kLamp);
  // The "L" is drawn in the lamp colour too.
  int blue = 0;
  // The scan stops at column 15 because the A's box starts at 16. The letter's shape comes from a
  // font, so a count of lamp-coloured pixels is tested, not fixed positions.
  for (int y = 4; y < 26; ++y) {
    for (int x = 6; x < 16; ++x) blue += At(panel, x, y) == kLamp;
  }
  EXPECT_GT(blue, 10);
}

struct IndicatorBox {
  Indicator indicator;
  int left, top, width, height;
};

// The labels size themselves to their letter; these boxes hold a 19-pixel one.
constexpr IndicatorBox kBoxes[] = {
    {kLbLapL, 6, 4, 11, 22},    {kLbLapA, 16, 4, 12, 22},    {kLbLapP, 26, 4, 12, 22},
    {kImRepeat, 8, 32, 28, 14}, {kImMoon, 14, 105, 13, 18},  {kImTimer, 14, 40, 15, 19},
    {kImArrow, 16, 68, 9, 6},   {kImChrono, 14, 80, 13, 17}, {kImAlarm, 14, 132, 13, 18},
    {kImChime, 116, 8, 15, 17},
};

TEST_F(FacePainterTest, EachIndicatorShowsInItsBoxAndHidesCleanly) {
  QImage empty = Panel();
  for (const IndicatorBox& box : kBoxes) {
    SCOPED_TRACE(kIndicators[box.indicator].name);
    const IndicatorInfo& info = kIndicators[box.indicator];
    // Each page is 0x100 addresses apart: page 0, column 1, bit 3 would give address 0xF801 and
    // value 0x08.
    const int address = 0xF800 + 0x100 * info.page + info.column;
    Write(address, static_cast<uint8_t>(1 << info.bit));
    QImage shown = Panel();
    const int right = box.left + box.width - 1;
    const int bottom = box.top + box.height - 1;
    // The boxes hold only glass while empty, so this counts the indicator's own pixels. An 11 by
    // 22 box needs at least 242 / 6 = 40 of them.
    const int inside = NonGlass(shown, box.left, box.top, right, bottom);
    // Small but unmistakable: a good part of the box is inked...
    EXPECT_GE(inside, box.width * box.height / 6);
    // ...and nothing spills outside it.
    EXPECT_EQ(NonGlass(shown, 0, 0, 296, 172) - NonGlass(empty, 0, 0, 296, 172), inside);

    // Hiding must bring back every pixel, and it also leaves the panel empty for the next box's
    // comparison.
    Write(address, 0);
    EXPECT_EQ(Panel(), empty);
  }
}

TEST_F(FacePainterTest, LabelFontIsLoaded) {
  // Qt quietly substitutes another family for a missing one, which would change the labels' shapes
  // without an error.
  EXPECT_TRUE(QFontDatabase::hasFamily("Liberation Sans Narrow"));
}

TEST_F(FacePainterTest, PictureOnTheSideMatchesTheAttachedPainter) {
  Write(0xF905, 0x15);
  Write(0xF81B, 0x1F);
  Write(0xF901, 0x04);
  QImage attached = Panel();
  // Panel() has already refreshed the LCD, so both pictures show the same three writes.
  EXPECT_EQ(FacePanelImage(lcd()), attached);

  const std::string png = FacePngBytes(lcd());
  QImage read;
  ASSERT_TRUE(read.loadFromData(reinterpret_cast<const uchar*>(png.data()),
                                static_cast<int>(png.size()), "PNG"));
  // The PNG reader chooses its own pixel format, and images of different formats compare unequal,
  // so the format is converted first.
  EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), attached);
}

TEST_F(FacePainterTest, ResetFillsGlassAndDrawsEverythingOff) {
  Write(0xF902, 0xFF);
  Write(0xF810, 0x1F);
  Write(0xF801, 0x0D);
  // Paints the lit state before the reset, so that there is something on the panel for the reset
  // to undo.
  Panel();
  tm_.machine().ResetMachine();
  QImage panel = Panel();
  EXPECT_EQ(At(panel, kMainX + 1, kMainY + 1), kOff);
  EXPECT_EQ(At(panel, kSegX + 2, kSegY + 0), kOff);
  // Columns 0 to 38 contain the boxes of the L, A and P lit above, the last ending at column 37.
  EXPECT_EQ(NonGlass(panel, 0, 0, 38, 172), 0);  // no indicator left of the images
}

}  // namespace
}  // namespace orvane::testing
