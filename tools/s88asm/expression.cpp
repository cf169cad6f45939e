/*
 * Computes the value of a token sequence in one left-to-right walk, without building a tree.
 * Binary climbs through the precedence levels down to Unary and Primary, and names and the current
 * address come from the SymbolLookup passed in. Syntax errors and symbols without a value are kept
 * apart in the shared result_: the first stops the walk, the second lets it go on so that later
 * syntax errors are still found.
 */
#include "tools/s88asm/expression.h"

#include <cstdio>

#include "tools/s88asm/operand.h"

namespace orvane::s88asm {

std::string AddressText(int64_t value) {
  // A negative value prints as 16 hex digits, which with the prefix and the terminator takes 19
  // characters.
  char text[24];
  std::snprintf(text, sizeof text, "0x%04llX", static_cast<long long>(value));
  return text;
}

namespace {

// Recursive descent with C's precedence, lowest first: | ^ & (<< >>) (+ -) (* /).
// Arithmetic wraps in 64 bits (done unsigned, so it is defined); fields check
// their own ranges afterwards.
class Parser {
 public:
  // Keeps a view of the tokens and a reference to the lookup, so both must outlive the parser.
  Parser(Tokens tokens, SymbolLookup& symbols) : tokens_(tokens), symbols_(symbols) {}

  Value Run() {
    result_.value = Binary(0);
    // Binary(0) stops at the first token it cannot use; in "1 2" that is the 2, which is reported
    // here.
    if (result_.ok && pos_ < tokens_.size()) Fail("unexpected '" + tokens_[pos_].text + "'");
    return result_;
  }

 private:
  static constexpr const char* kLevels[][2] = {
      {"|", nullptr}, {"^", nullptr}, {"&", nullptr}, {"<<", ">>"}, {"+", "-"}, {"*", "/"},
  };
  static constexpr int kLevelCount = 6;
  // Every nesting (parentheses, unary operators, LOW( and HIGH() passes
  // through Unary() and costs a few stack frames; past this depth a source
  // line would run the host's stack out before it ran out of parentheses.
  static constexpr int kMaxDepth = 256;

  bool Peek(const char* punct) const { return pos_ < tokens_.size() && tokens_[pos_].Is(punct); }

  void Fail(const std::string& message) {
    // Only the first message is kept. Callers return 0 after failing, and the errors that follow
    // while the recursion unwinds must not replace the real cause.
    if (result_.ok) result_.error = message;
    result_.ok = false;
  }

  int64_t Binary(int level) {
    if (level == kLevelCount) return Unary();
    int64_t left = Binary(level + 1);
    // The right side is read one level higher, which makes operators of equal rank group to the
    // left: 10-3-2 goes 10, 7, 5.
    while (result_.ok) {
      const char* op = nullptr;
      for (const char* candidate : kLevels[level]) {
        if (candidate && Peek(candidate)) op = candidate;
      }
      if (!op) break;
      ++pos_;
      const int64_t right = Binary(level + 1);
      left = Apply(op, left, right);
    }
    return left;
  }

  int64_t Apply(const std::string& op, int64_t a, int64_t b) {
    const uint64_t ua = static_cast<uint64_t>(a), ub = static_cast<uint64_t>(b);
    if (op == "|") return a | b;
    if (op == "^") return a ^ b;
    if (op == "&") return a & b;
    if (op == "+") return static_cast<int64_t>(ua + ub);
    if (op == "-") return static_cast<int64_t>(ua - ub);
    if (op == "*") return static_cast<int64_t>(ua * ub);
    if (op == "<<" || op == ">>") {
      // C++ leaves shifts of a 64-bit value by a negative count or by 64 and more undefined, so
      // they are refused before either shift is done.
      if (b < 0 || b > 63) {
        Fail("shift count " + std::to_string(b) + " is out of range");
        return 0;
      }
      return op == "<<" ? static_cast<int64_t>(ua << b) : a >> b;
    }
    // Division: an unknown divisor counts as 1, so forward references in the
    // first pass do not look like division by zero.
    if (!result_.known) return 0;
    if (b == 0) {
      Fail("division by zero");
      return 0;
    }
    // Dividing the smallest 64-bit value by -1 overflows and can trap, so this case is done as an
    // unsigned negation that wraps.
    if (b == -1) return static_cast<int64_t>(0 - ua);
    return a / b;
  }

  int64_t Unary() {
    if (depth_ == kMaxDepth) {
      Fail("expression nested too deeply");
      return 0;
    }
    ++depth_;
    const int64_t v = UnaryOperand();
    --depth_;
    return v;
  }

  int64_t UnaryOperand() {
    if (Peek("-") || Peek("+") || Peek("~")) {
      const std::string op = tokens_[pos_++].text;
      // Recursing into Unary() allows stacked signs such as -~1 and counts each one towards the
      // depth limit.
      const int64_t v = Unary();
      if (op == "-") return static_cast<int64_t>(0 - static_cast<uint64_t>(v));
      if (op == "~") return ~v;
      return v;
    }
    return Primary();
  }

  int64_t Primary() {
    if (pos_ >= tokens_.size()) {
      Fail(tokens_.empty() ? "missing value" : "expression ends too early");
      return 0;
    }
    const Token& t = tokens_[pos_++];
    switch (t.kind) {
      case TokenKind::kNumber:
        return t.value;
      case TokenKind::kString:
        Fail("a string is not a value here");
        return 0;
      case TokenKind::kIdentifier:
        return Name(t);
      case TokenKind::kPunct:
        break;
    }
    if (t.Is("$")) return symbols_.Location();
    if (t.Is("(")) {
      const int64_t v = Binary(0);
      if (!Peek(")")) {
        Fail("missing ')'");
        return 0;
      }
      ++pos_;
      return v;
    }
    Fail("unexpected '" + t.text + "'");
    return 0;
  }

  int64_t Name(const Token& t) {
    const bool low = IsWord(t, "LOW"), high = IsWord(t, "HIGH");
    // Without a following parenthesis, LOW and HIGH are looked up like other names. Primary()
    // reads just the parenthesised part, so LOW(0x1234)+1 is 0x34+1 = 0x35.
    if ((low || high) && Peek("(")) {
      const int64_t v = Primary();
      return low ? (v & 0xFF) : ((v >> 8) & 0xFF);
    }
    if (RegisterOperandType(t.text) >= 0) {
      Fail("'" + t.text + "' is a register, not a value");
      return 0;
    }
    if (t.text[0] == '.') {
      Fail("unexpected '" + t.text + "'");
      return 0;
    }
    int64_t v = 0;
    if (symbols_.Lookup(t.text, v)) return v;
    // Only the first name without a value is remembered for the message; evaluation continues with
    // 0 in its place.
    if (result_.known) result_.undefined = t.text;
    result_.known = false;
    return 0;
  }

  Tokens tokens_;
  SymbolLookup& symbols_;
  size_t pos_ = 0;
  int depth_ = 0;  // of Unary() calls open
  Value result_;
};

}  // namespace

Value Evaluate(Tokens tokens, SymbolLookup& symbols) { return Parser(tokens, symbols).Run(); }

}  // namespace orvane::s88asm
