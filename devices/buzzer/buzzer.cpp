#include "devices/buzzer/buzzer.h"

#include "core/machine.h"

namespace orvane {

Buzzer::Buzzer(Machine& machine) : machine_(machine), state_(machine.state()) {}

void Buzzer::Reset() {}

}  // namespace orvane
