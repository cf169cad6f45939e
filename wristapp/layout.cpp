#include "wristapp/layout.h"

#include "core/emulation_error.h"
#include "wristapp/limits.h"

namespace orvane {

void LayOutWristapps(std::span<TWristapp> list, TPeriodicTaskInfo& task) {
  // Wide integers, so that a layout that does not fit shows as one instead
  // of wrapping round 16 bits into someone else's bytes.
  int64_t code_top = kUserAreaEnd;
  int64_t database = kUserAreaStart;
  int64_t ram = kAsdAreaStart;
  if (task.Chosen()) {
    code_top -= task.CodeSize;
    task.CodeAddress = static_cast<uint16_t>(code_top);
  }
  for (TWristapp& app : list) {
    code_top -= app.CodeSize;
    app.CodeAddress = static_cast<uint16_t>(code_top);
    // A wristapp without a database gets the address where the next begins.
    app.DatabaseAddress = static_cast<uint16_t>(database);
    database += app.DatabaseSize;
    app.AsdAddress = static_cast<uint16_t>(ram);
    ram += app.AsdSize;
  }
  if (code_top < database || ram > kAsdAreaEnd) {
    throw EmulationError("The wristapps do not fit the EEPROM or the RAM");
  }
}

}  // namespace orvane
