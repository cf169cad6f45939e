#include "devices/stopwatch/stopwatch.h"

#include "core/machine.h"

namespace orvane {

Stopwatch::Stopwatch(Machine& machine) : machine_(machine), state_(machine.state()) {}

void Stopwatch::RegisterCallbacks() {}

}  // namespace orvane
