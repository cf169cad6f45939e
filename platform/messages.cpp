/*
 * Prints messages to standard error, drops infos while quiet_info is set, and answers each
 * question No without reading any input.
 */
#include "platform/messages.h"

#include <cstdio>

namespace orvane {

void StderrMessages::Error(const std::string& text) {
  error_shown = true;
  std::fprintf(stderr, "%s\n", text.c_str());
}

void StderrMessages::Info(const std::string& text) {
  if (!quiet_info) std::fprintf(stderr, "%s\n", text.c_str());
}

bool StderrMessages::Confirm(const std::string& text) {
  std::fprintf(stderr, "%s [answered No]\n", text.c_str());
  return false;
}

}  // namespace orvane
