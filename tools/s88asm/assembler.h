// s88asm: an S1C88 assembler driven by the emulator's own instruction table,
// so every form of the table can be written by name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvane::s88asm {

struct Diagnostic {
  std::string file;
  int line = 0;
  std::string message;
  // "file:line: message"; "file: message" for the file as a whole (line 0).
  std::string Text() const;
};

struct Symbol {
  std::string name;
  int value = 0;
  bool is_label = true;  // false for .equ constants
};

struct AssemblyResult {
  bool ok = false;
  // The ROM image from address 0 up to the highest byte written.
  std::vector<uint8_t> image;
  std::vector<Diagnostic> errors;
  std::vector<Symbol> symbols;
};

// Assembles source text; file_name is used in diagnostics.
AssemblyResult Assemble(const std::string& source, const std::string& file_name = "<source>");
// Reads and assembles a file; `.include` paths are relative to the file
// that names them. Diagnostics name files by the paths used to open them.
AssemblyResult AssembleFile(const std::string& path);
// The program's labels (not .equ constants) as labels.cfg lines: name=ADDR,
// four upper-case hex digits, in the order they were defined.
std::string LabelsCfgText(const AssemblyResult& result);

}  // namespace orvane::s88asm
