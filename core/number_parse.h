// Numbers written as text on orvane-cli's command line and in the debugger's
// specs (machine/debug/debug_specs.h): whole decimal numbers, hexadecimal
// addresses, milliseconds (a fraction allowed) and START..END ranges in
// hexadecimal, each checked against the range it may take. Every parser
// returns an empty string when the text is good, otherwise the reason it is
// refused, ready to follow the option's name in a usage error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane {

// The numbers a text may give, both ends included. hex: shown and read in
// hexadecimal.
struct NumberRange {
  int64_t min = 0;
  int64_t max = 0;
  bool hex = false;
};

// Digits only: no sign, no spaces.
std::string ParseDecimal(std::string_view text, NumberRange range, int64_t& value);
// Hexadecimal digits, with or without a leading 0x.
std::string ParseHex(std::string_view text, NumberRange range, int64_t& value);
// A decimal number of milliseconds, with or without a fraction ("1.5", "2e3").
std::string ParseMilliseconds(std::string_view text, NumberRange range, double& value);
// START..END, both hexadecimal in the range, START not past END.
std::string ParseHexRange(std::string_view text, NumberRange range, int64_t& start, int64_t& end);

// "0 to 1000" or, for a hexadecimal range, "0000 to FFFF".
std::string RangeText(NumberRange range);

}  // namespace orvane
