// One instruction run on a fresh machine with chosen registers.
#pragma once

#include <string>

#include "tests/support/test_machine.h"

namespace orvane::testing {

// The instruction placed at 0x0100 (the reset vector points there), followed
// by more source if given.
inline std::string ProgramAt100(const std::string& body) {
  return "        .org 0\n        .dw 0x100\n        .org 0x100\n" + body + "\n        NOP\n";
}

}  // namespace orvane::testing
