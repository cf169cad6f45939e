// The arithmetic of the operation routines, written once for both run paths
// (semantics.cpp, which the clock-by-clock loop and the general routines
// run, and fast_operations.cpp): the binary adder's results and flags for
// bytes and words, the targets of relative branches, and DJR.
#pragma once

#include <cstdint>

#include "core/state_block.h"

namespace orvane {

// The flags an addition or subtraction sets.
inline constexpr uint8_t kArithmeticFlags = kFlagZ | kFlagC | kFlagV | kFlagN;

// A result and its Z, C, V and N, as they stand in SC.
template <typename T>
struct Flagged {
  T value;
  uint8_t flags;
};

// a + b + carry, or a - b - carry, for T = uint8_t or uint16_t: Z when the
// result is 0, C the carry out of the top bit (the borrow into it for a
// subtraction), V when the result taken as signed lies outside the signed
// range (the operands' signs against the result's), N its top bit. The
// 8-bit adder's decimal and unpacked modes are Cpu::AluAddSub's.
template <typename T>
constexpr Flagged<T> AddSub(T a, T b, unsigned carry, bool add) {
  constexpr int kBits = 8 * sizeof(T);
  constexpr unsigned kTop = 1u << (kBits - 1);
  const unsigned u = add ? unsigned{a} + b + carry : unsigned{a} - b - carry;
  const T r = static_cast<T>(u);
  const unsigned overflow = add ? (a ^ r) & (b ^ r) : (a ^ b) & (a ^ r);
  const unsigned flags = (r == 0 ? kFlagZ : 0) | ((u >> kBits) & 1) * kFlagC |
                         ((overflow & kTop) != 0 ? kFlagV : 0) | ((r & kTop) != 0 ? kFlagN : 0);
  return {r, static_cast<uint8_t>(flags)};
}

// SC with the adder's four flags replaced.
constexpr uint8_t WithArithmeticFlags(uint8_t sc, uint8_t flags) {
  return static_cast<uint8_t>((sc & ~kArithmeticFlags) | flags);
}

// Where a relative branch or call goes: PC holds the address after it
// already, so the target is that plus the displacement minus one, modulo
// 65,536. The short forms (JRS, CARS, DJR) take their displacement as a
// signed byte, the long ones (JRL, CARL) as a word.
constexpr uint16_t RelativeTarget(uint16_t next, uint16_t displacement, bool long_form) {
  const int d = long_form ? displacement : static_cast<int8_t>(displacement);
  return static_cast<uint16_t>(next + d - 1);
}

// DJR's count: B := B - 1 and Z := (B = 0). True when the branch is taken
// (B is not 0), to RelativeTarget of its displacement as a short form.
inline bool DjrCount(RegisterFile& r) {
  r.b = static_cast<uint8_t>(r.b - 1);
  r.sc = static_cast<uint8_t>((r.sc & ~kFlagZ) | (r.b == 0 ? kFlagZ : 0));
  return r.b != 0;
}

}  // namespace orvane
