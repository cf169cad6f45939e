// Splits one source line into tokens. Comments (from ';' outside quotes) are
// dropped; strings and character constants arrive already unescaped.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvane::s88asm {

enum class TokenKind {
  kIdentifier,  // names, mnemonics, registers, directives (".org")
  kNumber,      // numbers and character constants
  kString,      // "text", unescaped into `text`
  kPunct,       // , : [ ] ( ) + - * / & | ^ ~ = $ << >>
};

struct Token {
  TokenKind kind;
  std::string text;  // as written; unescaped bytes for strings; "<<" for shifts
  int64_t value = 0;
  int begin = 0;  // columns in the line, for quoting the source in messages
  int end = 0;

  bool Is(const char* punct) const { return kind == TokenKind::kPunct && text == punct; }
};

using Tokens = std::span<const Token>;

struct LexResult {
  std::vector<Token> tokens;
  std::string error;  // empty when the line is well formed
};

LexResult Tokenize(const std::string& line);

// Upper-case copy, for the case-insensitive names (mnemonics, registers).
std::string Upper(std::string text);
// True when the identifier is `name`, ignoring case.
bool IsWord(const Token& token, const char* name);

}  // namespace orvane::s88asm
