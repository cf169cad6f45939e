#include "devices/svd/supply_voltage.h"

#include "core/machine.h"

namespace orvane {

SupplyVoltage::SupplyVoltage(Machine& machine) : machine_(machine) {}

void SupplyVoltage::Reset() {}

}  // namespace orvane
