// The six digits of the face read back as numerals, straight from LCD RAM:
// what a person reading the watch would say it shows.
#pragma once

#include <string>

namespace orvane {

struct StateBlock;

// Six characters: '0'-'9' for a digit whose lit bars make that numeral, ' '
// for a dark digit, '?' for bars that make no numeral. The two centre bars
// are no part of any numeral.
std::string FaceNumerals(const StateBlock& state);

}  // namespace orvane
