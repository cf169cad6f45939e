/*
 * Walks the source lines once, turning each into symbol definitions, a directive or an
 * instruction. Early walks only advance location_ and record symbols in the table shared through
 * the context; the final walk also evaluates operands, places bytes and keeps errors. Walks over
 * one context need different numbers above 0, since an entry's number tells whether it is defined
 * at all and whether this walk defined it. Each statement should advance location_ equally in
 * every walk, or labels would no longer match the bytes.
 */
#include "tools/s88asm/pass.h"

#include <cstdio>

#include "tools/s88asm/encoder.h"
#include "tools/s88asm/expression.h"
#include "tools/s88asm/operand.h"

namespace orvane::s88asm {

namespace {

std::string SourceText(Tokens tokens, const std::string& line) {
  if (tokens.empty()) return "";
  return line.substr(tokens.front().begin, tokens.back().end - tokens.front().begin);
}

}  // namespace

// No tokens give no parts, but a trailing comma gives an empty last one: "A," yields two. The
// parts are views into the caller's tokens and must not outlive them.
std::vector<Tokens> SplitArguments(Tokens tokens) {
  std::vector<Tokens> parts;
  if (tokens.empty()) return parts;
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (t.Is("(") || t.Is("[")) ++depth;
    if (t.Is(")") || t.Is("]")) --depth;
    if (t.Is(",") && depth == 0) {
      parts.push_back(tokens.subspan(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(tokens.subspan(start));
  return parts;
}

Pass::Pass(PassContext& context, int number, bool final_pass)
    : context_(context), number_(number), final_(final_pass) {
  // Section 0 is thus the main image, which Instruction relies on when it records line entries.
  sections_.push_back({kMainSection, Image{}, 0});
}

void Pass::Run() {
  for (line_index_ = 0; line_index_ < static_cast<int>(context_.lines.size()); ++line_index_) {
    const SourceLine& line = context_.lines[line_index_];
    // Skipped but still counted, since line_index_ is also the key into the layout cache.
    if (line.is_include) continue;
    LexResult lexed = Tokenize(line.text);
    statement_address_ = location_;
    if (!lexed.error.empty()) {
      Error(lexed.error);
      continue;
    }
    Statement(lexed.tokens);
  }
}

bool Pass::Lookup(const std::string& name, int64_t& value) {
  const SymbolEntry* entry = context_.symbols.Find(FullName(name));
  if (!entry || entry->pass == 0) return false;
  // Without this test a later walk would see values left by an earlier one, including those of
  // symbols defined further down.
  if (backward_only_ && entry->pass != number_) return false;
  value = entry->value;
  return true;
}

std::string Pass::FullName(const std::string& name) const {
  // After the label "main", "@loop" is stored as "main@loop", so the same local name can be used
  // under another label.
  return name[0] == '@' ? scope_ + name : name;
}

void Pass::Statement(Tokens tokens) {
  // Labels first: any number of "name:" in front of the statement.
  while (tokens.size() >= 2 && tokens[0].kind == TokenKind::kIdentifier &&
         tokens[0].text[0] != '.' && tokens[1].Is(":")) {
    statement_address_ = location_;
    Define(tokens[0], location_, true);
    tokens = tokens.subspan(2);
  }
  statement_address_ = location_;
  if (tokens.empty()) return;
  const Token& head = tokens[0];
  if (head.kind != TokenKind::kIdentifier) {
    Error("expected a label, an instruction or a directive, not '" + head.text + "'");
    return;
  }
  // NAME .equ EXPR and NAME = EXPR
  if (tokens.size() >= 2 && head.text[0] != '.' &&
      (IsWord(tokens[1], ".equ") || tokens[1].Is("="))) {
    if (!final_) {
      // Left undefined until a later walk knows what it refers to.
      const Value v = Evaluate(tokens.subspan(2), *this);
      if (v.ok && v.known) Define(head, v.value, false);
      return;
    }
    int64_t value = 0;
    if (FinalValue(tokens.subspan(2), value)) Define(head, value, false);
    return;
  }
  if (head.text[0] == '.') {
    Directive(head, tokens.subspan(1));
  } else {
    Instruction(tokens);
  }
}

void Pass::Define(const Token& name_token, int64_t value, bool is_label) {
  const std::string& name = name_token.text;
  if (RegisterOperandType(name) >= 0) {
    Error("'" + name + "' is a register name and cannot be a symbol");
    return;
  }
  if (Upper(name) == "LOW" || Upper(name) == "HIGH") {
    Error("'" + name + "' is the name of a function and cannot be a symbol");
    return;
  }
  // Set before the duplicate check, so '@' labels after a repeated label still belong to it.
  if (is_label && name[0] != '@') scope_ = name;
  const std::string full = FullName(name);
  SymbolEntry& entry = context_.symbols.Entry(full);
  if (entry.pass == number_) {
    Error("symbol '" + full + "' is already defined at " + Where(entry.line));
    return;
  }
  if (is_label && (value < 0 || value > 0xFFFF)) {
    Error("label '" + full + "' at " + AddressText(value) + " is outside the address space");
  }
  if (value < INT32_MIN || value > INT32_MAX) {
    Error("value " + std::to_string(value) + " of '" + full + "' is too large");
    // The symbol is still defined after the error, so its uses are not reported as undefined too.
    value = 0;
  }
  entry.value = value;
  entry.is_label = is_label;
  entry.pass = number_;
  entry.line = line_index_;
  entry.section = sections_[section_].name;
}

void Pass::Instruction(Tokens tokens) {
  const Token& mnemonic = tokens[0];
  const std::string& line = context_.lines[line_index_].text;
  const std::vector<Form> candidates = context_.forms.Candidates(Upper(mnemonic.text));
  if (candidates.empty()) {
    Error("unknown instruction '" + SourceText(tokens, line) + "'");
    return;
  }
  std::vector<Operand> operands;
  for (Tokens part : SplitArguments(tokens.subspan(1)))
    operands.push_back(ParseOperand(part, line));

  const Form* chosen = nullptr;
  // The first fitting form wins, with forms of the mnemonic's own name ahead of the "W" ones.
  // Operands are matched without symbol values, so each walk picks the same form and size.
  for (const Form& form : candidates) {
    const int types[2] = {form.entry->operand_type1, form.entry->operand_type2};
    const size_t count = (types[0] != kNoOperand) + (types[1] != kNoOperand);
    if (count != operands.size()) continue;
    bool fits = true;
    for (size_t i = 0; i < count; ++i) fits = fits && OperandFits(operands[i], types[i]);
    if (fits) {
      chosen = &form;
      break;
    }
  }
  if (!chosen) {
    std::string listed;
    for (const Operand& operand : operands) {
      listed += (listed.empty() ? "" : ", ") + (operand.text.empty() ? "(nothing)" : operand.text);
    }
    if (listed.empty()) listed = "no operands";
    Error("no form of " + context_.forms.TableName(Upper(mnemonic.text)) + " takes " + listed);
    return;
  }
  if (!final_) {
    location_ += chosen->entry->size;
    return;
  }
  int64_t values[2] = {0, 0};
  const int types[2] = {chosen->entry->operand_type1, chosen->entry->operand_type2};
  bool ok = true;
  for (int i = 0; i < 2; ++i) {
    // FinalValue stands left of && so that a bad first operand does not keep the second from being
    // checked and reported.
    if (OperandHasValue(types[i])) ok = FinalValue(operands[i].expression, values[i]) && ok;
  }
  // Encoded even if an operand failed, because the else branch below needs the size to move on.
  const Encoded encoded = EncodeInstruction(*chosen, statement_address_, values);
  if (ok && !encoded.error.empty()) Error(encoded.error);
  if (ok && encoded.error.empty()) {
    if (section_ == 0) {
      const SourceLine& source = context_.lines[line_index_];
      lines_.push_back({static_cast<int>(statement_address_), source.file, source.line});
    }
    Emit(encoded.bytes, encoded.size);
  } else {
    location_ += encoded.size;
  }
}

bool Pass::FinalValue(Tokens expression, int64_t& value) {
  const Value v = Evaluate(expression, *this);
  if (!v.ok) {
    Error(v.error);
    return false;
  }
  if (!v.known) {
    Error("undefined symbol '" + FullName(v.undefined) + "'");
    return false;
  }
  value = v.value;
  return true;
}

// The first call for a line fixes its result, failures included. Errors are dropped in early
// walks, so the final walk reports them from the cached value.
bool Pass::LayoutNumber(Tokens expression, const char* directive, int64_t& value) {
  LayoutValue& cached = context_.layout[line_index_];
  if (!cached.evaluated) {
    backward_only_ = true;
    cached.value = Evaluate(expression, *this);
    backward_only_ = false;
    cached.evaluated = true;
  }
  const Value& v = cached.value;
  if (!v.ok) {
    Error(v.error);
    return false;
  }
  if (!v.known) {
    const SymbolEntry* later = context_.symbols.Find(FullName(v.undefined));
    // The name has a definition somewhere, but it had no value when this line was first evaluated:
    // it stands further down or depends on something that does.
    if (later && later->pass > 0) {
      Error(std::string("'") + directive + "' needs '" + v.undefined +
            "' defined above it, from values known there");
    } else {
      Error("undefined symbol '" + FullName(v.undefined) + "'");
    }
    return false;
  }
  value = v.value;
  return true;
}

void Pass::Emit(const uint8_t* bytes, int64_t count) {
  if (final_) {
    int overlapped = -1;
    std::string error =
        sections_[section_].image.Place(location_, bytes, count, line_index_, overlapped);
    if (overlapped >= 0) error += " by " + Where(overlapped);
    if (!error.empty()) Error(error);
  }
  // Advances even when Place refused the bytes, so one error does not shift the addresses after
  // it.
  location_ += count;
}

void Pass::Error(const std::string& message) {
  // Early walks stay silent: a forward reference is normal there, and lasting errors would be
  // listed once per walk.
  if (!final_) return;
  const SourceLine& line = context_.lines[line_index_];
  errors_.push_back({line.file, line.line, message});
}

std::string Pass::Where(int line_index) const {
  if (line_index < 0) return "?";
  const SourceLine& line = context_.lines[line_index];
  return line.file + ":" + std::to_string(line.line);
}

}  // namespace orvane::s88asm
