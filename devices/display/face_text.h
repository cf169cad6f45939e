// The watch face as plain text, for the headless runner's --lcd-text and for
// tests: no toolkit needed. Every function shows the face as last drawn, so
// call Lcd::RefreshDisplay first to catch up with LCD RAM.
#pragma once

#include <string>

namespace orvane {

class Lcd;

// The main matrix: 11 lines of 42 characters, '#' lit and '.' unlit, each
// line ending in '\n'.
std::string MainMatrixText(const Lcd& lcd);

// The upper matrix: 5 lines of 12 characters, as above.
std::string UpperMatrixText(const Lcd& lcd);

// The six digits in seven-segment style, 5 lines of 39 characters: each digit
// a 5 x 5 cell ('-' across for the top, middle and bottom bars, '|' for the
// side and centre bars), a space between digits and a column of 'o' for each
// separator between digits 1 and 2 and between 3 and 4. Unlit bars are blank.
std::string DigitsText(const Lcd& lcd);

// The words of the shown indicators ("L", "A", "P", "looped arrow",
// "crescent moon", "hourglass", "small triangle", "stopwatch", "alarm clock",
// "musical note"), comma separated, then "lamp" when the face is lit; empty
// when neither.
std::string IndicatorsText(const Lcd& lcd);

// The whole face: the upper matrix beside the digits (as on the watch), the
// main matrix, and a last line "indicators: ..." ("none" when nothing shows).
std::string FaceText(const Lcd& lcd);

// FaceText after bringing the face up to date with LCD RAM, as a refresh
// of the display window does: what orvane-cli's --lcd-text prints.
std::string FaceTextArt(Lcd& lcd);

}  // namespace orvane
