#include "devices/display/face_output.h"

#include "devices/display/face_painter.h"
#include "devices/display/face_text.h"
#include "machine/machine.h"

namespace orvane {

// Both bring the face up to date first, as a refresh of the display window does.
std::string FacePng(Machine& machine) {
  machine.lcd().RefreshDisplay();
  return FacePngBytes(machine.lcd());
}

std::string FaceTextArt(Machine& machine) {
  machine.lcd().RefreshDisplay();
  return FaceText(machine.lcd());
}

}  // namespace orvane
