#include "tools/s88asm/assembler.h"

#include <cstdio>
#include <filesystem>

#include "tools/s88asm/forms.h"
#include "tools/s88asm/pass.h"
#include "tools/s88asm/source.h"

namespace orvane::s88asm {

namespace {

// A chain of constants defined in terms of later ones needs one more walk per
// link; past this many the rest are reported as undefined.
constexpr int kMaxLayoutWalks = 64;

AssemblyResult AssembleSource(const Source& source) {
  const FormTable forms;
  SymbolTable symbols;
  std::vector<LayoutValue> layout(source.lines.size());
  PassContext context{forms, source.lines, symbols, layout};

  int number = 1;
  int defined = -1;
  for (; number <= kMaxLayoutWalks; ++number) {
    Pass walk(context, number, false);
    walk.Run();
    const int now_defined = symbols.DefinedIn(number);
    if (now_defined == defined) break;
    defined = now_defined;
  }
  Pass final_walk(context, number + 1, true);
  final_walk.Run();

  AssemblyResult result;
  result.errors = source.errors;
  for (Diagnostic& d : final_walk.errors()) result.errors.push_back(std::move(d));
  std::vector<PassSection>& sections = final_walk.sections();
  result.origin = sections[0].image.Origin();
  result.image = sections[0].image.Bytes();
  for (size_t i = 1; i < sections.size(); ++i) {
    result.sections.push_back(
        {sections[i].name, sections[i].image.Origin(), sections[i].image.Bytes()});
  }
  result.lines = std::move(final_walk.lines());
  for (const SymbolEntry& e : symbols.entries()) {
    if (e.pass == number + 1)
      result.symbols.push_back({e.name, static_cast<int>(e.value), e.is_label, e.section});
  }
  result.ok = result.errors.empty();
  return result;
}

}  // namespace

std::string Diagnostic::Text() const {
  if (line <= 0) return file + ": " + message;
  return file + ":" + std::to_string(line) + ": " + message;
}

AssemblyResult Assemble(const std::string& source, const std::string& file_name) {
  return AssembleSource(LoadText(source, file_name));
}

AssemblyResult AssembleFile(const std::string& path) { return AssembleSource(LoadFile(path)); }

const SectionImage* AssemblyResult::Section(const std::string& name) const {
  for (const SectionImage& section : sections) {
    if (section.name == name) return &section;
  }
  return nullptr;
}

std::string LabelsCfgText(const AssemblyResult& result) {
  std::string text;
  for (const Symbol& s : result.symbols) {
    if (!s.is_label || s.section != kMainSection || s.value < 0 || s.value > 0xFFFF) continue;
    char address[8];
    std::snprintf(address, sizeof address, "%04X", s.value);
    text += s.name + "=" + address + "\n";
  }
  return text;
}

std::string LineTableText(const AssemblyResult& result) {
  std::string text;
  for (const LineEntry& entry : result.lines) {
    char address[8];
    std::snprintf(address, sizeof address, "%04X", entry.address & 0xFFFF);
    const std::string file = std::filesystem::path(entry.file).lexically_normal().string();
    text += std::string(address) + "=" + file + ":" + std::to_string(entry.line) + "\n";
  }
  return text;
}

}  // namespace orvane::s88asm
