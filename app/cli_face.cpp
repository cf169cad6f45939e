#include "app/cli_face.h"

#include <cstdio>

namespace orvane {

// TODO: draw with the face painter once it lands.
bool WriteFacePng(Machine&, const std::string&) {
  std::fprintf(stderr, "--lcd-png is not available in this build\n");
  return false;
}

std::string FaceTextArt(Machine&) { return ""; }

}  // namespace orvane
