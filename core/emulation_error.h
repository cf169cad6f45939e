// Failures inside the emulation: an address outside the CPU space, an invalid
// opcode, an operand used with the wrong width, a ninth callback for one SFR.
// They end the command in progress and their text goes to an error box.
#pragma once

#include <stdexcept>
#include <string>

namespace orvane {

class EmulationError : public std::runtime_error {
 public:
  explicit EmulationError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace orvane
