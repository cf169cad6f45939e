/*
 * Turns one line of source into tokens by looking at the first character of each and reading as
 * far as that kind goes. Tokenize drives the helpers: ParseNumber and ParseDigits convert numbers,
 * ReadQuoted and Unescape handle strings and character constants. The first problem ends the line
 * with an error text, and the tokens read before it stay in the result.
 */
#include "tools/s88asm/lexer.h"

#include <cctype>

namespace orvane::s88asm {

namespace {

bool IsNameStart(char c) {
  // The cast matters here and in the other character tests: the <cctype> functions are undefined
  // for negative values, which a plain char above 0x7F can have.
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '@';
}
bool IsNameChar(char c) { return IsNameStart(c) || std::isdigit(static_cast<unsigned char>(c)); }

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // 99 is above any base used here, so the comparison with the base rejects the character.
  return 99;
}

// Digits in the given base; false when empty, a digit is out of range or the
// value passes 32 bits (nothing in a 16-bit machine needs more).
bool ParseDigits(const std::string& digits, int base, int64_t& value) {
  if (digits.empty()) return false;
  value = 0;
  for (char c : digits) {
    const int d = DigitValue(c);
    if (d >= base) return false;
    value = value * base + d;
    // Checking after each digit keeps the next multiplication far from overflowing 64 bits,
    // however long the number is.
    if (value > 0xFFFFFFFFLL) return false;
  }
  return true;
}

// Numbers: 0x1F, 1Fh, 0b101 and decimal. The h suffix is tried first, so
// 0B1h is the hexadecimal B1 rather than a malformed binary number.
bool ParseNumber(const std::string& text, int64_t& value) {
  // The text must not be empty; Tokenize calls this with at least the leading digit.
  const char last = text.back();
  // Since h settles the base, 0x1Fh is an error: its x is no hexadecimal digit. A number such as
  // FFh needs a leading 0, or it is read as a name.
  if (last == 'h' || last == 'H') return ParseDigits(text.substr(0, text.size() - 1), 16, value);
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return ParseDigits(text.substr(2), 16, value);
  }
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'b' || text[1] == 'B')) {
    return ParseDigits(text.substr(2), 2, value);
  }
  return ParseDigits(text, 10, value);
}

// One character after a backslash; false for an escape we do not know.
bool Unescape(char c, char& out) {
  switch (c) {
    case 'n':
      out = '\n';
      return true;
    case 'r':
      out = '\r';
      return true;
    case 't':
      out = '\t';
      return true;
    case '0':
      out = '\0';
      return true;
    case '\\':
      out = '\\';
      return true;
    case '"':
      out = '"';
      return true;
    case '\'':
      out = '\'';
      return true;
    default:
      return false;
  }
}

// Reads a quoted run starting at line[i] (the opening quote); on success
// leaves i past the closing quote.
bool ReadQuoted(const std::string& line, size_t& i, std::string& out, std::string& error) {
  const char quote = line[i++];
  // Only the quote that opened the run closes it, so "it's" needs no escape.
  while (i < line.size() && line[i] != quote) {
    char c = line[i++];
    if (c == '\\') {
      // A backslash as the last character leaves i at the end, which is reported below as a
      // missing closing quote.
      if (i >= line.size()) break;
      // Overwrites the backslash in c with the character it stands for; an unknown escape leaves i
      // on the offending character for the message.
      if (!Unescape(line[i], c)) {
        error = std::string("unknown escape '\\") + line[i] + "'";
        return false;
      }
      ++i;
    }
    out += c;
  }
  if (i >= line.size()) {
    error = quote == '"' ? "missing closing '\"'" : "missing closing \"'\"";
    return false;
  }
  ++i;
  return true;
}

}  // namespace

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool IsWord(const Token& token, const char* name) {
  return token.kind == TokenKind::kIdentifier && Upper(token.text) == Upper(name);
}

LexResult Tokenize(const std::string& line) {
  LexResult result;
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    // Semicolons inside quotes never get here, because ReadQuoted has already consumed them.
    if (c == ';') break;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++i;
      continue;
    }
    Token token{TokenKind::kPunct, "", 0, static_cast<int>(i), 0};
    if (std::isdigit(static_cast<unsigned char>(c))) {
      while (i < line.size() && IsNameChar(line[i])) token.text += line[i++];
      token.kind = TokenKind::kNumber;
      // The loop above also takes letters, so 12xy is one bad number rather than 12 followed by a
      // name.
      if (!ParseNumber(token.text, token.value)) {
        result.error = "bad number '" + token.text + "'";
        return result;
      }
    } else if (c == '$' && i + 1 < line.size() && DigitValue(line[i + 1]) < 16) {
      // A hex digit right after the dollar sign makes it a number: $A0 is 160, while $+2 and a
      // lone $ yield the current-address token. Writing "$ + 2" works too.
      ++i;
      while (i < line.size() && IsNameChar(line[i])) token.text += line[i++];
      token.kind = TokenKind::kNumber;
      if (!ParseDigits(token.text, 16, token.value)) {
        result.error = "bad number '$" + token.text + "'";
        return result;
      }
      token.text = "$" + token.text;
    } else if (IsNameStart(c)) {
      while (i < line.size() && IsNameChar(line[i])) token.text += line[i++];
      token.kind = TokenKind::kIdentifier;
    } else if (c == '"') {
      token.kind = TokenKind::kString;
      if (!ReadQuoted(line, i, token.text, result.error)) return result;
    } else if (c == '\'') {
      std::string chars;
      if (!ReadQuoted(line, i, chars, result.error)) return result;
      // Counted after unescaping, so '\n' is one character; '' and 'ab' are refused.
      if (chars.size() != 1) {
        result.error = "a character constant holds exactly one character";
        return result;
      }
      token.kind = TokenKind::kNumber;
      // Keeps the quotes as written, since this text appears in messages.
      token.text = line.substr(token.begin, i - token.begin);
      // Going through unsigned char gives bytes above 0x7F the values 128 to 255 instead of
      // negative ones.
      token.value = static_cast<unsigned char>(chars[0]);
    } else if ((c == '<' || c == '>') && i + 1 < line.size() && line[i + 1] == c) {
      // Doubled angle brackets become one shift token. A single one matches none of the branches
      // and ends as an unexpected character.
      token.text = std::string(2, c);
      i += 2;
    } else if (std::string(",:[]()+-*/&|^~=$").find(c) != std::string::npos) {
      token.text = std::string(1, c);
      ++i;
    } else {
      result.error = std::string("unexpected character '") + c + "'";
      return result;
    }
    token.end = static_cast<int>(i);
    result.tokens.push_back(std::move(token));
  }
  return result;
}

}  // namespace orvane::s88asm
