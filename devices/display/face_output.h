// The watch face as orvane-cli and a script give it: a PNG picture (what
// --lcd-png writes) and text art (what --lcd-text prints).
#pragma once

#include <string>

namespace orvane {

class Machine;

// The face as the bytes of a PNG picture.
std::string FacePng(Machine& machine);
std::string FaceTextArt(Machine& machine);

}  // namespace orvane
