// The fields of the register windows: bits of one byte, written without
// touching their neighbours, and the texts of their boxes.
#include "ui/register_field.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using F = FieldFormat;

constexpr int kByte = SfrByte(0x20);

TEST(RegisterFieldTest, WritingKeepsTheOtherBitsAndCutsTheValueToTheField) {
  struct Case {
    int shift, width, value;
    uint8_t before, after;
  };
  const Case cases[] = {
      {0, 8, 0x80, 0x12, 0x80},   // a whole byte
      {0, 8, 0x1FF, 0x00, 0xFF},  // too wide for a byte: its low eight bits
      {0, 2, 2, 0xC1, 0xC2},      // bits 1-0, the priority of 0xFF20 kept in 7-6
      {0, 2, 6, 0xFF, 0xFE},      // 6 does not fit two bits: 2, bit 2 untouched
      {2, 2, 3, 0x00, 0x0C},      // bits 3-2
      {2, 2, -1, 0x00, 0x0C},     // a negative number: its low bits
      {4, 4, 9, 0x07, 0x97},      // the tenths digit beside the hundredths
      {3, 1, 0, 0xFF, 0xF7},      // one flag cleared
      {3, 1, 1, 0x00, 0x08},      // and set
  };
  for (const Case& c : cases) {
    StateBlock state{};
    state.sfr[0x20] = c.before;
    const RegisterField field{"Edit", "", kByte, c.shift, c.width, F::kHex, 0, 0};
    WriteField(state, field, c.value);
    EXPECT_EQ(state.sfr[0x20], c.after) << c.shift << "/" << c.width << " " << c.value;
    EXPECT_EQ(ReadField(state, field), c.value & FieldMax(field));
  }
}

TEST(RegisterFieldTest, TextsOfTheEditBoxes) {
  const RegisterField byte{"E", "", kByte, 0, 8, F::kHex, 0, 0};
  const RegisterField level{"E", "", kByte, 0, 4, F::kLevel, 0, 0};
  const RegisterField digit{"E", "", kByte, 4, 4, F::kDecimal, 0, 0};
  EXPECT_EQ(FieldText(byte, 0x0A), "0A");
  EXPECT_EQ(FieldText(byte, 0xFF), "FF");
  EXPECT_EQ(FieldText(level, 0xB), "B");
  EXPECT_EQ(FieldText(digit, 12), "12");

  struct Case {
    const RegisterField* field;
    const char* text;
    int value;
  };
  const Case cases[] = {
      {&byte, "80", 0x80}, {&byte, "7f", 0x7F},        {&byte, " 1F ", 0x1F}, {&byte, "", 0},
      {&byte, "zz", 0},    {&byte, "$10", 0},          {&byte, "1FF", 0x1FF}, {&digit, "9", 9},
      {&digit, " 12", 12}, {&digit, "-1", -1},         {&digit, "A", 0},      {&digit, "", 0},
      {&digit, "1.5", 0},  {&digit, "99999999999", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseFieldText(*c.field, c.text), c.value) << c.text;
}

}  // namespace
}  // namespace orvane
