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

// The image of the statements before any `.section`, or after
// `.section main`.
inline constexpr const char* kMainSection = "main";

struct Symbol {
  std::string name;
  int value = 0;
  bool is_label = true;                // false for .equ constants
  std::string section = kMainSection;  // where a label stands
};

// The bytes of one image, from its lowest byte written (at `origin`) to its
// highest; the gaps read 0xFF.
struct SectionImage {
  std::string name;
  int origin = 0;
  std::vector<uint8_t> bytes;
};

// An instruction of the main image and the source line that wrote it.
struct LineEntry {
  int address = 0;
  std::string file;
  int line = 0;
};

struct AssemblyResult {
  bool ok = false;
  // The main image: a ROM image that starts at address 0 when the source
  // puts its vectors there, a wristapp's code block at the address it runs.
  int origin = 0;
  std::vector<uint8_t> image;
  // The other `.section`s, in the order they first appear.
  std::vector<SectionImage> sections;
  std::vector<Diagnostic> errors;
  std::vector<Symbol> symbols;
  // Every instruction of the main image, in the order assembled.
  std::vector<LineEntry> lines;

  const SectionImage* Section(const std::string& name) const;
};

// Assembles source text; file_name is used in diagnostics.
AssemblyResult Assemble(const std::string& source, const std::string& file_name = "<source>");
// Reads and assembles a file; `.include` paths are relative to the file
// that names them. Diagnostics name files by the paths used to open them.
AssemblyResult AssembleFile(const std::string& path);
// The program's labels (not .equ constants, nor the labels of other sections)
// as labels.cfg lines: name=ADDR, four upper-case hex digits, in the order
// they were defined.
std::string LabelsCfgText(const AssemblyResult& result);
// The line table: ADDR=FILE:LINE for each instruction of the main image,
// ADDR four upper-case hex digits, FILE as the assembler opened it.
std::string LineTableText(const AssemblyResult& result);

}  // namespace orvane::s88asm
