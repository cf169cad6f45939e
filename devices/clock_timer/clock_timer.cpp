#include "devices/clock_timer/clock_timer.h"

#include "core/machine.h"

namespace orvane {

ClockTimer::ClockTimer(Machine& machine) : machine_(machine), state_(machine.state()) {}

void ClockTimer::Reset() {}

}  // namespace orvane
