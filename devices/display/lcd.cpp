#include "devices/display/lcd.h"

#include "core/machine.h"

namespace orvane {

Lcd::Lcd(Machine& machine) : machine_(machine) {}

void Lcd::Reset() {}

}  // namespace orvane
