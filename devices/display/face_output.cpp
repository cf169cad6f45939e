#include "devices/display/face_output.h"

#include "devices/display/face_painter.h"
#include "machine/machine.h"

namespace orvane {

// The face brought up to date first, as a refresh of the display window does.
std::string FacePng(Machine& machine) {
  machine.lcd().RefreshDisplay();
  return FacePngBytes(machine.lcd());
}

}  // namespace orvane
