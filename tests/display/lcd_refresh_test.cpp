// The display's refresh against its shadow: which LCD RAM bits reach which
// elements, what a refresh repaints, the lamp, the reset and attaching.
#include <gtest/gtest.h>

#include "devices/display/lcd.h"
#include "tests/display/recording_surface.h"
#include "tests/support/test_machine.h"

namespace orvane::testing {
namespace {

// With 60 upper dots, 54 bars, 4 separator dots and 10 indicators, these 462 dots make 590 draws
// for a full repaint.
constexpr int kAllMainDots = 42 * 11;
constexpr int kAllUpperDots = 12 * 5;
constexpr int kAllBars = 6 * 9;
constexpr int kAllSeparatorDots = 2 * 2;
constexpr int kAllIndicators = 10;

// LCD RAM bit of page p, column c, read straight from the block.
bool LcdBit(const StateBlock& s, int page, int column, int bit) {
  // The block packs 67 columns to a page, while bus addresses put pages 0x100 apart: 0xF902 is
  // page 1, column 2, and so lcd[69].
  return (s.lcd[67 * page + column] >> bit & 1) != 0;
}

// Each test writes LCD RAM, calls Refresh() and checks two things: the colours the recording
// surface now holds and how many elements were drawn to get there. The counts catch needless
// repaints that the colours alone would not show.
class LcdRefreshTest : public ::testing::Test {
 protected:
  LcdRefreshTest() {
    SetLamp(false);
    lcd().RefreshDisplay();
    // Attaching paints the whole face, so the counts are cleared straight after it. The refresh
    // before it brings the shadow up to date with the lamp off, so that a test's first refresh
    // draws just the test's own changes.
    lcd().AttachSurface(&surface_);
    surface_.counts = {};
  }
  // surface_ is destroyed before tm_, so the display has to let go of it first.
  ~LcdRefreshTest() override { lcd().AttachSurface(nullptr); }

  Lcd& lcd() { return tm_.machine().lcd(); }
  StateBlock& state() { return tm_.state(); }
  // Through the bus, as the CPU writes LCD RAM.
  void Write(int address, uint8_t value) {
    tm_.machine().bus().WriteByte(address, value, kAccessWrite);
  }
  // This changes just bit 3 of the register and draws nothing; the new colour appears with the
  // next refresh.
  void SetLamp(bool on) {
    uint8_t& r3 = tm_.Sfr(0xFF76);
    r3 = on ? (r3 | 0x08) : (r3 & ~0x08);
  }
  void Refresh() {
    // Clearing the counts here makes them cover this one refresh.
    surface_.counts = {};
    lcd().RefreshDisplay();
  }

  // Every element the surface holds is in the colour its LCD RAM bit asks for.
  void ExpectSurfaceMatchesLcdRam() {
    const StateBlock& s = state();
    FaceColour on = lcd().on_colour();
    auto colour = [&](bool lit) { return lit ? on : kFaceOff; };
    for (int i = 0; i < 42; ++i) {
      for (int j = 0; j < 11; ++j) {
        // A main column is split over two pages: rows 0 to 4 are bits 0 to 4 on page 1, and rows 5
        // to 10 are bits 0 to 5 on page 2. Row 10 is therefore bit 10 - 5 = 5.
        bool lit = j < 5 ? LcdBit(s, 1, 2 + i, j) : LcdBit(s, 2, 2 + i, j - 5);
        ASSERT_EQ(surface_.main[i][j], colour(lit)) << "main dot " << i << "," << j;
        ASSERT_EQ(lcd().MainDotLit(i, j), lit);
      }
    }
    for (int i = 0; i < 12; ++i) {
      for (int j = 0; j < 5; ++j) {
        ASSERT_EQ(surface_.upper[i][j], colour(LcdBit(s, 0, 2 + i, j)))
            << "upper " << i << "," << j;
      }
    }
    for (int d = 0; d < 6; ++d) {
      for (int b = 0; b < kDigitBarCount; ++b) {
        // Digits are 5 columns apart from column 15, and each uses three bytes, A to C. Byte C of
        // digit 5 is 15 + 25 + 2 = 42, address 0xF82A.
        int column = 15 + 5 * d + kBarBits[b].byte;
        ASSERT_EQ(surface_.bars[d][b], colour(LcdBit(s, 0, column, kBarBits[b].bit)))
            << "digit " << d << " bar " << b;
      }
    }
    // Each separator has a column of its own, with the upper dot in bit 2 and the lower dot in bit
    // 4.
    const int separator_columns[2] = {24, 34};
    for (int sep = 0; sep < 2; ++sep) {
      ASSERT_EQ(surface_.separators[sep][0], colour(LcdBit(s, 0, separator_columns[sep], 2)));
      ASSERT_EQ(surface_.separators[sep][1], colour(LcdBit(s, 0, separator_columns[sep], 4)));
    }
    for (int n = 0; n < kIndicatorCount; ++n) {
      const IndicatorInfo& info = kIndicators[n];
      // Indicators are compared by visibility, not colour, as a hidden one has no off colour to
      // show.
      ASSERT_EQ(surface_.shown[n], LcdBit(s, info.page, info.column, info.bit)) << info.name;
    }
  }

  TestMachine tm_;
  RecordingSurface surface_;
};

TEST_F(LcdRefreshTest, TopLeftAndBottomLeftDotsOfTheMainMatrix) {
  Write(0xF902, 0x01);  // page 1 column 2 bit 0: row 0
  Write(0xFA02, 0x20);  // page 2 column 2 bit 5: row 10
  Refresh();

  EXPECT_TRUE(lcd().MainDotLit(0, 0));
  EXPECT_TRUE(lcd().MainDotLit(0, 10));
  // Rows 1 to 9 cover the rest of both pages, so a bit landing in the wrong half would show up
  // here.
  for (int row = 1; row < 10; ++row) EXPECT_FALSE(lcd().MainDotLit(0, row)) << row;
  EXPECT_EQ(surface_.main[0][0], kFaceOn);
  EXPECT_EQ(surface_.main[0][10], kFaceOn);
  EXPECT_EQ(surface_.main[0][5], kFaceOff);
  // One column changed: its 11 dots and nothing else.
  EXPECT_EQ(surface_.counts.main_dots, 11);
  EXPECT_EQ(surface_.counts.Total(), 11);
}

TEST_F(LcdRefreshTest, DigitZeroMiddleByteLeavesTheSideBarsOff) {
  Write(0xF810, 0x1F);  // digit 0, byte B
  Refresh();

  // The five bits of 0x1F belong to the bars on the digit's centre line. The side bars come from
  // bytes A and C, which stay 0.
  for (DigitBar bar : {kBarTop, kBarUpperCentre, kBarMiddle, kBarLowerCentre, kBarBottom}) {
    EXPECT_TRUE(lcd().DigitBarLit(0, bar)) << bar;
    EXPECT_EQ(surface_.bars[0][bar], kFaceOn) << bar;
  }
  for (DigitBar bar : {kBarUpperLeft, kBarLowerLeft, kBarUpperRight, kBarLowerRight}) {
    EXPECT_FALSE(lcd().DigitBarLit(0, bar)) << bar;
    EXPECT_EQ(surface_.bars[0][bar], kFaceOff) << bar;
  }
  EXPECT_EQ(surface_.counts.bars, 5);  // only byte B's bars
  EXPECT_EQ(surface_.counts.Total(), 5);
}

TEST_F(LcdRefreshTest, LampRepaintsEverythingInTheLampColour) {
  Write(0xF902, 0x01);
  Write(0xF810, 0x04);  // digit 0 middle bar
  Write(0xF818, 0x04);  // upper separator dot
  Write(0xF801, 0x08);  // "L"
  Refresh();

  SetLamp(true);
  // The lamp changes the colour of lit elements without touching LCD RAM, so comparing RAM with
  // the shadow is not enough: a lamp change has to force a full repaint.
  Refresh();  // LCD RAM unchanged
  EXPECT_EQ(surface_.counts.main_dots, kAllMainDots);
  EXPECT_EQ(surface_.counts.upper_dots, kAllUpperDots);
  EXPECT_EQ(surface_.counts.bars, kAllBars);
  EXPECT_EQ(surface_.counts.separator_dots, kAllSeparatorDots);
  EXPECT_EQ(surface_.counts.indicators, kAllIndicators);
  EXPECT_EQ(lcd().on_colour(), (FaceColour{1, 204, 255}));
  EXPECT_EQ(surface_.main[0][0], kFaceOnLamp);
  // Unlit elements are drawn again as well, but still in the off colour.
  EXPECT_EQ(surface_.main[0][1], kFaceOff);
  EXPECT_EQ(surface_.bars[0][kBarMiddle], kFaceOnLamp);
  EXPECT_EQ(surface_.separators[0][0], kFaceOnLamp);
  EXPECT_EQ(surface_.indicator_colours[kLbLapL], kFaceOnLamp);
  ExpectSurfaceMatchesLcdRam();

  // The lamp is still on. Only a change of its state repaints the face, not the state itself.
  Refresh();  // nothing changed since
  EXPECT_EQ(surface_.counts.Total(), 0);

  SetLamp(false);
  Refresh();
  EXPECT_EQ(surface_.counts.Total(),
            kAllMainDots + kAllUpperDots + kAllBars + kAllSeparatorDots + kAllIndicators);
  EXPECT_EQ(surface_.main[0][0], kFaceOn);
}

TEST_F(LcdRefreshTest, HiddenPagesAndColumnsNeverReachTheFace) {
  // Pages 3-5, columns 45-66 of the shown pages, and shown columns without an
  // element (column 0 of pages 1-2, 14, 18, 19, 44, ...).
  const int addresses[] = {0xFB02, 0xFC10, 0xFD02, 0xFD42, 0xF82D, 0xF842, 0xF92D,
                           0xF942, 0xFA2D, 0xFA42, 0xF900, 0xFA00, 0xF80E, 0xF812,
                           0xF813, 0xF82C, 0xF92C, 0xFA2C, 0xF82B};
  // Writing 0xFF sets every bit, so if any bit of these columns were tied to an element, it would
  // be drawn.
  for (int a : addresses) Write(a, 0xFF);
  Refresh();
  EXPECT_EQ(surface_.counts.Total(), 0);
  ExpectSurfaceMatchesLcdRam();
}

struct ChangeCase {
  const char* what;
  int address;
  uint8_t value;
  SurfaceCounts expected;  // glass, main, upper, bars, separators, indicators
};

// The counts show the unit of repainting: a main column redraws all 11 dots even if one page
// changed, an upper column 5, a digit byte its own bars, and a separator both dots. Indicators go
// bit by bit, so 0x0D in 0xF801 draws three and the unused bit 1 draws none.
TEST_F(LcdRefreshTest, OnlyChangedElementsAreRepainted) {
  const ChangeCase cases[] = {
      {"main column 3", 0xF905, 0x10, {0, 11, 0, 0, 0, 0}},
      {"main column 41, lower rows", 0xFA2B, 0x01, {0, 11, 0, 0, 0, 0}},
      {"upper column 0", 0xF802, 0x1F, {0, 0, 5, 0, 0, 0}},
      {"upper column 11", 0xF80D, 0x10, {0, 0, 5, 0, 0, 0}},
      {"digit 0 byte A", 0xF80F, 0x0A, {0, 0, 0, 2, 0, 0}},
      {"digit 0 byte C", 0xF811, 0x02, {0, 0, 0, 2, 0, 0}},
      {"digit 5 byte C", 0xF82A, 0x08, {0, 0, 0, 2, 0, 0}},
      {"separator at 24", 0xF818, 0x10, {0, 0, 0, 0, 2, 0}},
      {"separator at 34", 0xF822, 0x04, {0, 0, 0, 0, 2, 0}},
      {"label L", 0xF801, 0x08, {0, 0, 0, 0, 0, 1}},
      {"labels L A P", 0xF801, 0x0D, {0, 0, 0, 0, 0, 3}},
      {"unused bit beside the labels", 0xF801, 0x02, {0, 0, 0, 0, 0, 0}},
      {"repeat and chrono", 0xF901, 0x09, {0, 0, 0, 0, 0, 2}},
      {"alarm", 0xFA01, 0x20, {0, 0, 0, 0, 0, 1}},
      {"chime", 0xF800, 0x02, {0, 0, 0, 0, 0, 1}},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a reset machine, so the byte written by the case before does not count
    // as a change. The refresh before the write takes up what the reset and the lamp setting left
    // to draw.
    tm_.machine().ResetMachine();
    SetLamp(false);
    Refresh();
    Write(c.address, c.value);
    Refresh();
    EXPECT_EQ(surface_.counts.main_dots, c.expected.main_dots);
    EXPECT_EQ(surface_.counts.upper_dots, c.expected.upper_dots);
    EXPECT_EQ(surface_.counts.bars, c.expected.bars);
    EXPECT_EQ(surface_.counts.separator_dots, c.expected.separator_dots);
    EXPECT_EQ(surface_.counts.indicators, c.expected.indicators);
    ExpectSurfaceMatchesLcdRam();
  }
}

TEST_F(LcdRefreshTest, IndicatorsFollowTheirBits) {
  Write(0xF901, 0x0F);  // repeat, timer, arrow, chrono
  Write(0xFA01, 0x22);  // moon, alarm
  Refresh();
  for (Indicator n : {kImRepeat, kImTimer, kImArrow, kImChrono, kImMoon, kImAlarm}) {
    EXPECT_TRUE(lcd().IndicatorShown(n)) << kIndicators[n].name;
    EXPECT_TRUE(surface_.shown[n]);
  }
  EXPECT_FALSE(lcd().IndicatorShown(kImChime));

  // Going from 0x0F to 0x0E changes bit 0 alone. The other three indicators of the byte stay shown
  // and are not drawn again, hence a count of 1.
  Write(0xF901, 0x0E);  // repeat hidden again
  Refresh();
  EXPECT_FALSE(surface_.shown[kImRepeat]);
  EXPECT_EQ(surface_.counts.indicators, 1);
}

TEST_F(LcdRefreshTest, ResetDrawsEveryElementWhateverLcdRamHolds) {
  // LCD RAM as a running program might leave it; the display reset alone.
  for (int i = 0; i < 402; ++i) state().lcd[i] = static_cast<uint8_t>(i * 37 + 11);
  SetLamp(false);
  RecordingSurface fresh;
  lcd().AttachSurface(&fresh);
  // Attaching has just painted everything. Assigning a new value wipes that record back to kNever,
  // while the object keeps its address and so stays attached. What it holds afterwards was drawn
  // by Reset().
  fresh = RecordingSurface();
  lcd().Reset();

  EXPECT_EQ(fresh.counts.glass, 1);
  EXPECT_FALSE(fresh.drawn_before_glass);
  for (int i = 0; i < 42; ++i) {
    for (int j = 0; j < 11; ++j) ASSERT_NE(fresh.main[i][j], RecordingSurface::kNever);
  }
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 5; ++j) ASSERT_NE(fresh.upper[i][j], RecordingSurface::kNever);
  }
  for (int d = 0; d < 6; ++d) {
    for (int b = 0; b < kDigitBarCount; ++b) ASSERT_NE(fresh.bars[d][b], RecordingSurface::kNever);
  }
  for (int s = 0; s < 2; ++s) {
    for (int dot = 0; dot < 2; ++dot) {
      ASSERT_NE(fresh.separators[s][dot], RecordingSurface::kNever);
    }
  }
  // At least one draw is required, not exactly one: Reset() may draw an indicator more than once.
  for (int n = 0; n < kIndicatorCount; ++n) EXPECT_GE(fresh.indicator_draws[n], 1);

  // The helper looks at surface_, so the recording is copied there to be compared with LCD RAM.
  surface_ = fresh;
  ExpectSurfaceMatchesLcdRam();
  // fresh is a local that ends with this test, so the display is moved back to the fixture's
  // surface first.
  lcd().AttachSurface(&surface_);
}

TEST_F(LcdRefreshTest, AfterMachineResetEverythingIsOff) {
  Write(0xF902, 0xFF);
  Write(0xF810, 0x1F);
  Write(0xF801, 0x0D);
  Refresh();
  tm_.machine().ResetMachine();
  Refresh();
  // The surface matches LCD RAM and the elements below are off, so the reset has cleared their RAM
  // bits as well as the picture.
  ExpectSurfaceMatchesLcdRam();
  EXPECT_EQ(surface_.main[0][0], kFaceOff);
  EXPECT_EQ(surface_.bars[0][kBarTop], kFaceOff);
  EXPECT_FALSE(surface_.shown[kLbLapL]);
}

// A new surface is painted from the shadow, not from LCD RAM. Column 1 was refreshed and shows its
// two dots; the write to column 2 is still waiting, so main[2][0] comes out off.
TEST_F(LcdRefreshTest, AttachingDrawsEveryElementOnceAsLastDrawn) {
  Write(0xF903, 0x03);
  Write(0xF811, 0x0A);
  Refresh();
  Write(0xF904, 0x01);  // not refreshed yet: the new surface must not show it

  RecordingSurface other;
  lcd().AttachSurface(&other);
  EXPECT_EQ(other.counts.glass, 1);
  EXPECT_EQ(other.counts.main_dots, kAllMainDots);
  EXPECT_EQ(other.counts.upper_dots, kAllUpperDots);
  EXPECT_EQ(other.counts.bars, kAllBars);
  EXPECT_EQ(other.counts.separator_dots, kAllSeparatorDots);
  EXPECT_EQ(other.counts.indicators, kAllIndicators);
  EXPECT_EQ(other.main[1][0], kFaceOn);
  EXPECT_EQ(other.main[1][1], kFaceOn);
  EXPECT_EQ(other.main[2][0], kFaceOff);
  // 0x0A in byte C of digit 0 sets bits 1 and 3, which are the two right bars.
  EXPECT_EQ(other.bars[0][kBarUpperRight], kFaceOn);
  EXPECT_EQ(other.bars[0][kBarLowerRight], kFaceOn);
  // The local surface is replaced before it goes out of scope.
  lcd().AttachSurface(&surface_);
}

TEST_F(LcdRefreshTest, HeadlessShadowFollowsLcdRam) {
  // With no surface attached a refresh still has to update the shadow, because the Lit queries
  // answer from it.
  lcd().AttachSurface(nullptr);
  Write(0xF902, 0x01);
  Write(0xF812, 0xFF);  // byte column 18: no element
  lcd().RefreshDisplay();
  EXPECT_TRUE(lcd().MainDotLit(0, 0));
  // The shadow keeps 45 columns a page, not the 67 of LCD RAM, so page 1, column 2 is at index 47.
  // Columns without an element are copied too, as index 18 shows.
  EXPECT_EQ(lcd().shadow()[45 * 1 + 2], 0x01);
  EXPECT_EQ(lcd().shadow()[18], 0xFF);
  EXPECT_EQ(surface_.counts.Total(), 0);
  // Out-of-range questions are answered "not lit" rather than read past the shadow.
  EXPECT_FALSE(lcd().MainDotLit(42, 0));
  EXPECT_FALSE(lcd().MainDotLit(0, 11));
  EXPECT_FALSE(lcd().UpperDotLit(-1, 0));
  EXPECT_FALSE(lcd().DigitBarLit(6, kBarTop));
  EXPECT_FALSE(lcd().SeparatorDotLit(2, 0));
  lcd().AttachSurface(&surface_);
}

TEST_F(LcdRefreshTest, ResetReleasesLightModeStopAndStart) {
  tm_.Sfr(0xFF54) = 0x00;  // every K0 pin held down
  lcd().Reset();
  // 0x78 is bits 3 to 6. Bits 1 and 2, the lines of SET and HOME, stay low although they belong to
  // buttons too.
  EXPECT_EQ(tm_.Sfr(0xFF54), 0x78);  // K03-K06 released, the others untouched
}

}  // namespace
}  // namespace orvane::testing
