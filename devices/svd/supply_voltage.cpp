/*
 * Lets a CPU write change only the sampling bits of its register.
 */
#include "devices/svd/supply_voltage.h"

#include "machine/machine.h"

namespace orvane {

SupplyVoltage::SupplyVoltage(Machine& machine) : machine_(machine) {}

void SupplyVoltage::Reset() {
  machine_.bus().AddCallback(kCallbackWrite, kSfrSupplyVoltage, WriteSupplyVoltage);
}

uint8_t WriteSupplyVoltage(Machine& machine, int offset, uint8_t value) {
  // The SFR still holds its old byte here, so the level bits survive the write.
  uint8_t level = machine.state().sfr[offset] & kSvdLevelBits;
  return static_cast<uint8_t>(level | (value & kSvdSamplingBits));
}

}  // namespace orvane
