// Source text as the assembler walks it: every line of the main file with the
// lines of included files spliced in where `.include` names them.
#pragma once

#include <string>
#include <vector>

#include "tools/s88asm/assembler.h"

namespace orvane::s88asm {

struct SourceLine {
  std::string file;
  int line = 0;
  std::string text;
  bool is_include = false;  // an `.include` already spliced in (or refused)
};

struct Source {
  std::vector<SourceLine> lines;
  std::vector<Diagnostic> errors;
};

// Text given directly has no folder to look for included files in.
Source LoadText(const std::string& text, const std::string& file_name);
Source LoadFile(const std::string& path);

}  // namespace orvane::s88asm
