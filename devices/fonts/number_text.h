// Small number helpers shared by the windows and the commands.
#pragma once

#include <cstdint>

namespace orvane {

// Packed BCD of 0-99: tens in the high digit.
inline constexpr uint8_t ToBcd(int n) { return static_cast<uint8_t>((n / 10) * 16 + n % 10); }

}  // namespace orvane
