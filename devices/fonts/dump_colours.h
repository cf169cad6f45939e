// The colours of the hexadecimal dumps. A dump line carries its colours inline:
// a byte 8-15 in the text is not printed but switches the colour of what
// follows. The code of a dumped byte tells how the CPU touched it.
#pragma once

#include <cstdint>

namespace orvane {

struct DumpColour {
  uint8_t red;
  uint8_t green;
  uint8_t blue;

  friend constexpr bool operator==(DumpColour, DumpColour) = default;
};

inline constexpr int kFirstColourCode = 8;
inline constexpr int kLastColourCode = 15;
inline constexpr int kBlackCode = 8;
// Never-accessed bytes: the one colour painted thin.
inline constexpr int kGreyCode = 15;

inline constexpr bool IsColourCode(int code) {
  return code >= kFirstColourCode && code <= kLastColourCode;
}

// Colour of codes 8-15: black, navy, green, teal, maroon, purple, olive, grey.
inline constexpr DumpColour kDumpColours[8] = {
    {0, 0, 0},   {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
    {128, 0, 0}, {128, 0, 128}, {128, 128, 0}, {128, 128, 128},
};

// The colour of a code; codes outside 8-15 give black.
inline constexpr DumpColour DumpColourOf(int code) {
  return IsColourCode(code) ? kDumpColours[code - kFirstColourCode] : kDumpColours[0];
}

// Access flags (bit 0 read, bit 1 fetched, bit 2 written) to the code: read
// green, fetched navy, written maroon, the mixtures the mixed colours,
// untouched grey, all three black.
inline constexpr uint8_t kAccessColourCodes[8] = {15, 10, 9, 11, 12, 14, 13, 8};

inline constexpr uint8_t ColourCodeOfAccess(uint8_t flags) { return kAccessColourCodes[flags & 7]; }

}  // namespace orvane
