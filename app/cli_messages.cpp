/*
 * Writes each text to standard error at once and answers questions itself; an error also sets a
 * flag that nothing here clears, so it stays set for later callers.
 */
#include "app/cli_messages.h"

#include <cstdio>

namespace orvane {

void CliMessages::Error(const std::string& text) {
  error_shown_ = true;
  std::string line = "orvane-cli: " + text;
  if (!file_.empty() && text.find(file_) == std::string::npos) line += ": " + file_;
  std::fprintf(stderr, "%s\n", line.c_str());
}

void CliMessages::Info(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

bool CliMessages::Confirm(const std::string& text) {
  std::fprintf(stderr, "%s [answered No]\n", text.c_str());
  return false;
}

}  // namespace orvane
