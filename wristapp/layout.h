// Where each wristapp goes: code packed down from the end of the EEPROM's
// user area (the periodic task's first), databases packed up from its start,
// and the RAM areas of their data up from 0xF69E, in list order, unaligned.
#pragma once

#include <span>

#include "wristapp/wristapp_records.h"

namespace orvane {

// Assigns every address. Run it only on a list that passed the limits check:
// an overflowing layout throws rather than hand out addresses outside the
// user area or past the end of RAM.
void LayOutWristapps(std::span<TWristapp> list, TPeriodicTaskInfo& task);

}  // namespace orvane
