#include "devices/ports/ports.h"

#include "core/machine.h"

namespace orvane {

Ports::Ports(Machine& machine) : machine_(machine), state_(machine.state()) {}

void Ports::Reset() {}

void Ports::SetInputLine(int, int) {}

}  // namespace orvane
