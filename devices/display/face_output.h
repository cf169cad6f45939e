// The watch face as orvane-cli and a script give it as a PNG picture (what
// --lcd-png writes); its text art is FaceTextArt (face_text.h), which needs
// no toolkit.
#pragma once

#include <string>

namespace orvane {

class Machine;

// The face as the bytes of a PNG picture.
std::string FacePng(Machine& machine);

}  // namespace orvane
