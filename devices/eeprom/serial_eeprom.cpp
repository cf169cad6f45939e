#include "devices/eeprom/serial_eeprom.h"

#include "core/machine.h"

namespace orvane {

SerialEeprom::SerialEeprom(Machine& machine) : machine_(machine), state_(machine.state()) {}

void SerialEeprom::Reset() {}

}  // namespace orvane
