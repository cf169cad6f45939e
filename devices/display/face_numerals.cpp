/*
 * Turns the bars of each digit into a bit mask and looks for the numeral with exactly that mask.
 * It reads LCD RAM itself and not the Lcd's shadow copy, so the result is current even when
 * RefreshDisplay has not run.
 */
#include "devices/display/face_numerals.h"

#include <initializer_list>

#include "core/state_block.h"
#include "devices/display/lcd_map.h"

namespace orvane {

namespace {

struct Numeral {
  char text;
  std::initializer_list<DigitBar> bars;
};

const Numeral kNumerals[] = {
    {'0', {kBarTop, kBarUpperLeft, kBarUpperRight, kBarLowerLeft, kBarLowerRight, kBarBottom}},
    {'1', {kBarUpperRight, kBarLowerRight}},
    {'2', {kBarTop, kBarUpperRight, kBarMiddle, kBarLowerLeft, kBarBottom}},
    {'3', {kBarTop, kBarUpperRight, kBarMiddle, kBarLowerRight, kBarBottom}},
    {'4', {kBarUpperLeft, kBarUpperRight, kBarMiddle, kBarLowerRight}},
    {'5', {kBarTop, kBarUpperLeft, kBarMiddle, kBarLowerRight, kBarBottom}},
    {'6', {kBarTop, kBarUpperLeft, kBarMiddle, kBarLowerLeft, kBarLowerRight, kBarBottom}},
    {'7', {kBarTop, kBarUpperRight, kBarLowerRight}},
    {'8',
     {kBarTop, kBarUpperLeft, kBarUpperRight, kBarMiddle, kBarLowerLeft, kBarLowerRight,
      kBarBottom}},
    {'9', {kBarTop, kBarUpperLeft, kBarUpperRight, kBarMiddle, kBarLowerRight, kBarBottom}},
};

// Bit n stands for the bar whose DigitBar value is n, the layout FaceNumerals also builds in lit,
// so the two compare as whole numbers.
int BarMask(std::initializer_list<DigitBar> bars) {
  int mask = 0;
  for (DigitBar bar : bars) mask |= 1 << bar;
  return mask;
}

}  // namespace

std::string FaceNumerals(const StateBlock& state) {
  std::string text;
  for (int d = 0; d < kDigits; ++d) {
    int lit = 0;
    for (int bar = 0; bar < kDigitBarCount; ++bar) {
      const BarBit& where = kBarBits[bar];
      // Page 0 of LCD RAM, where the digits are.
      if (state.lcd[DigitColumn(d, where.byte)] >> where.bit & 1) lit |= 1 << bar;
    }
    // No numeral has an empty mask, so a dark digit keeps its space. A lit centre bar sets a bit
    // no table entry has, which leaves '?'.
    char c = lit == 0 ? ' ' : '?';
    for (const Numeral& n : kNumerals) {
      if (BarMask(n.bars) == lit) c = n.text;
    }
    text += c;
  }
  return text;
}

}  // namespace orvane
