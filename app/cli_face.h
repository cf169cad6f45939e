// The watch face for the headless runner: a PNG picture and text art.
#pragma once

#include <string>

namespace orvane {

class Machine;

bool WriteFacePng(Machine& machine, const std::string& file_name);
std::string FaceTextArt(Machine& machine);

}  // namespace orvane
