// Supply voltage detection: a level 0-15 that only the user sets (there is no
// battery to measure), and sampling modes the firmware sets, stored and shown.
#pragma once

#include <cstdint>

namespace orvane {

class Machine;

inline constexpr int kSfrSupplyVoltage = 0x12;  // 0xFF12: 5 1/4 Hz, 4 continuous, 3-0 level
inline constexpr uint8_t kSvdLevelBits = 0x0F;
inline constexpr uint8_t kSvdSamplingBits = 0x30;

class SupplyVoltage {
 public:
  explicit SupplyVoltage(Machine& machine);
  // Installs the callback of 0xFF12; the level itself comes from the memory reset.
  void Reset();

 private:
  Machine& machine_;
};

// The write callback of 0xFF12: the CPU sets the sampling bits and keeps the level.
uint8_t WriteSupplyVoltage(Machine& machine, int offset, uint8_t value);

}  // namespace orvane
