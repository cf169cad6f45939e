// The watch face for the headless runner: a PNG picture and text art.
#pragma once

#include <string>

namespace orvane {

class Machine;

// The face as the bytes of a PNG picture.
std::string FacePng(Machine& machine);
std::string FaceTextArt(Machine& machine);

}  // namespace orvane
