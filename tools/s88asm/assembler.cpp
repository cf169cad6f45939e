// Placeholder until the assembler lands.
#include "tools/s88asm/assembler.h"

namespace orvane::s88asm {

std::string Diagnostic::Text() const { return file + ":" + std::to_string(line) + ": " + message; }
AssemblyResult Assemble(const std::string&, const std::string&) { return {}; }
AssemblyResult AssembleFile(const std::string&) { return {}; }
std::string LabelsCfgText(const AssemblyResult&) { return ""; }

}  // namespace orvane::s88asm
