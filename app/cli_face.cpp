#include "app/cli_face.h"

#include "machine/machine.h"
#include "devices/display/face_painter.h"
#include "devices/display/face_text.h"

namespace orvane {

// Both bring the face up to date first, as a refresh of the display window does.
bool WriteFacePng(Machine& machine, const std::string& file_name) {
  machine.lcd().RefreshDisplay();
  return orvane::WriteFacePng(machine.lcd(), file_name);
}

std::string FaceTextArt(Machine& machine) {
  machine.lcd().RefreshDisplay();
  return FaceText(machine.lcd());
}

}  // namespace orvane
