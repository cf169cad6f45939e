// The face as text art for the headless runner.
#include "devices/display/face_text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "devices/display/lcd.h"
#include "tests/support/test_machine.h"

namespace orvane::testing {
namespace {

class FaceTextTest : public ::testing::Test {
 protected:
  FaceTextTest() { tm_.Sfr(0xFF76) &= ~0x08; }
  void Write(int address, uint8_t value) {
    tm_.machine().bus().WriteByte(address, value, kAccessWrite);
  }
  const Lcd& Refreshed() {
    tm_.machine().lcd().RefreshDisplay();
    return tm_.machine().lcd();
  }
  TestMachine tm_;
};

TEST_F(FaceTextTest, MainMatrixCornersAndAnUnrefreshedChange) {
  Write(0xF902, 0x01);  // column 0 row 0
  Write(0xFA02, 0x20);  // column 0 row 10
  Write(0xFA2B, 0x01);  // column 41 row 5
  std::string text = MainMatrixText(Refreshed());
  std::string expected;
  for (int row = 0; row < 11; ++row) {
    std::string line(42, '.');
    if (row == 0 || row == 10) line.front() = '#';
    if (row == 5) line.back() = '#';
    expected += line;
    expected += '\n';
  }
  EXPECT_EQ(text, expected);

  // The text is the face as drawn: a write shows only after the next refresh.
  Write(0xF903, 0x01);
  EXPECT_EQ(MainMatrixText(tm_.machine().lcd()), expected);
}

TEST_F(FaceTextTest, DigitsAndSeparatorsInSevenSegmentStyle) {
  // Digit 0 an eight with its centre bars, digit 1 a one on the right bars,
  // digit 5 only a middle bar; both dots of the first separator.
  Write(0xF80F, 0x0A);
  Write(0xF810, 0x1F);
  Write(0xF811, 0x0A);
  Write(0xF816, 0x0A);
  Write(0xF829, 0x04);  // digit 5 byte B
  Write(0xF818, 0x14);
  std::string text = DigitsText(Refreshed());
  const std::string expected =
      " ---                                   \n"
      "| | |     |                            \n"
      " ---        o                      --- \n"
      "| | |     |                            \n"
      " ---        o                          \n";
  EXPECT_EQ(text, expected);
}

TEST_F(FaceTextTest, WholeFaceListsTheShownIndicators) {
  EXPECT_NE(FaceText(Refreshed()).find("indicators: none\n"), std::string::npos);
  Write(0xF801, 0x0D);
  Write(0xF800, 0x02);
  Write(0xF802, 0x01);  // upper matrix column 0 row 0
  tm_.Sfr(0xFF76) |= 0x08;
  std::string text = FaceText(Refreshed());
  EXPECT_NE(text.find("indicators: L, A, P, musical note, lamp\n"), std::string::npos);
  EXPECT_EQ(text.substr(0, 15), "#...........   ");
  // 5 lines of upper matrix and digits, 11 of main matrix, 1 of indicators.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 17);
}

}  // namespace
}  // namespace orvane::testing
