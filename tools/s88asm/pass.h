// One walk over the source. The first walks only lay out addresses and
// collect symbols; the last one, with every symbol known, writes the image
// and reports the errors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/s88asm/assembler.h"
#include "tools/s88asm/expression.h"
#include "tools/s88asm/forms.h"
#include "tools/s88asm/image.h"
#include "tools/s88asm/source.h"
#include "tools/s88asm/symbols.h"

namespace orvane::s88asm {

// What decides the layout (.org and .ds values) is evaluated once, in the
// first walk, from symbols defined above it; every later walk reuses it, so
// addresses cannot shift between walks.
struct LayoutValue {
  bool evaluated = false;
  Value value;
};

struct PassContext {
  const FormTable& forms;
  const std::vector<SourceLine>& lines;
  SymbolTable& symbols;
  std::vector<LayoutValue>& layout;  // one per line
};

// One image of the source and where its next byte goes.
struct PassSection {
  std::string name;
  Image image;
  int64_t location = 0;
};

class Pass : public SymbolLookup {
 public:
  Pass(PassContext& context, int number, bool final_pass);

  void Run();

  // The main image first, then the others in the order they first appear.
  std::vector<PassSection>& sections() { return sections_; }
  std::vector<Diagnostic>& errors() { return errors_; }
  std::vector<LineEntry>& lines() { return lines_; }

  bool Lookup(const std::string& name, int64_t& value) override;
  int64_t Location() override { return statement_address_; }

 private:
  void Statement(Tokens tokens);
  void Instruction(Tokens tokens);
  void Directive(const Token& name, Tokens arguments);
  void Org(Tokens arguments);
  void Data(Tokens arguments, bool words);
  void Space(Tokens arguments);
  void Equ(Tokens arguments);
  void Section(Tokens arguments);

  // Labels get the current address; `is_label` false for .equ constants.
  void Define(const Token& name, int64_t value, bool is_label);
  std::string FullName(const std::string& name) const;

  // Final walk: evaluates, reporting a syntax error or undefined symbol.
  bool FinalValue(Tokens expression, int64_t& value);
  // The cached layout value of this line.
  bool LayoutNumber(Tokens expression, const char* directive, int64_t& value);
  void Emit(const uint8_t* bytes, int64_t count);
  void Error(const std::string& message);
  std::string Where(int line_index) const;

  PassContext& context_;
  const int number_;
  const bool final_;
  std::vector<PassSection> sections_;
  size_t section_ = 0;  // the one being written; its location is location_
  std::vector<Diagnostic> errors_;
  std::vector<LineEntry> lines_;

  int line_index_ = 0;
  int64_t location_ = 0;
  int64_t statement_address_ = 0;
  std::string scope_;  // the last label without '@', owner of the '@' labels after it
  bool backward_only_ = false;
};

// Splits at the commas outside parentheses and brackets.
std::vector<Tokens> SplitArguments(Tokens tokens);

}  // namespace orvane::s88asm
