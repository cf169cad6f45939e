/*
 * Turns the text of one breakpoint into a name and a list of conditions, or into a message about
 * the part that is wrong. ParseBreakSpec cuts the text at its first colon and then at commas, and
 * hands each piece to ParseCondition. That one looks up the register first, because the register's
 * size sets the range for the mask and the values. An empty string means success at both levels;
 * after a failure the caller's spec may already hold the name and the conditions read so far.
 */
#include "app/cli_break_spec.h"

#include "app/cli_numbers.h"

namespace orvane {

namespace {

constexpr const char* kSpecSyntax = "NAME:COND[,COND...]";
constexpr const char* kConditionSyntax = "[!]REG[&MASK]=LO[..HI]";

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string ParseCondition(const std::string& text, BreakCondition& c) {
  std::string rest = text;
  // An empty condition, as between two commas, counts as enabled here and is then refused for its
  // missing '='.
  c.enabled = rest.empty() || rest[0] != '!';
  if (!c.enabled) rest.erase(0, 1);
  const size_t equals = rest.find('=');
  if (equals == std::string::npos) {
    return "the condition " + Quoted(text) + " is not " + kConditionSyntax;
  }
  std::string reg = rest.substr(0, equals);
  std::string mask;
  const size_t amp = reg.find('&');
  if (amp != std::string::npos) {
    mask = reg.substr(amp + 1);
    reg.resize(amp);
  }
  if (!FindConditionRegister(reg, c.size, c.register_index)) {
    return "the condition " + Quoted(text) + ": unknown register " + Quoted(reg) + " (" +
           ConditionRegisterNames() + ")";
  }
  const CliRange values{0, c.size == kWordRegister ? 0xFFFF : 0xFF, true};
  // Without a mask every bit of the register's size is set: FF for a byte, FFFF for a word.
  // BA&FF00=1200..12FF ends with mask FF00, low 1200 and high 12FF.
  c.mask = static_cast<uint32_t>(values.max);
  if (amp != std::string::npos) {
    int64_t m = 0;
    std::string error = ParseHex(mask, values, m);
    if (!error.empty()) return "the mask of " + Quoted(text) + ": " + error;
    c.mask = static_cast<uint32_t>(m);
  }
  const std::string range = rest.substr(equals + 1);
  int64_t low = 0, high = 0;
  std::string error = range.find("..") == std::string::npos
                          ? ParseHex(range, values, low)
                          : ParseHexRange(range, values, low, high);
  if (!error.empty()) return "the value of " + Quoted(text) + ": " + error;
  if (range.find("..") == std::string::npos) high = low;
  c.low = static_cast<uint32_t>(low);
  c.high = static_cast<uint32_t>(high);
  return "";
}

}  // namespace

std::string ConditionRegisterNames() {
  std::string names;
  for (int size : {kByteRegister, kWordRegister}) {
    for (int i = 0; i < ConditionRegisterCount(size); ++i) {
      if (!names.empty()) names += ' ';
      names += ConditionRegisterName(size, i);
    }
  }
  return names;
}

std::string ParseBreakSpec(const std::string& text, BreakSpec& spec) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return Quoted(text) + " is not " + kSpecSyntax;
  spec.name = text.substr(0, colon);
  spec.conditions.clear();
  const std::string list = text.substr(colon + 1);
  if (list.empty()) return "the breakpoint " + Quoted(spec.name) + " has no condition";
  size_t start = 0;
  for (;;) {
    const size_t comma = list.find(',', start);
    // For the last condition comma is npos, and the huge length makes substr take all that is
    // left. A trailing comma gives one more, empty part, which ParseCondition refuses.
    const std::string part = list.substr(start, comma - start);
    if (spec.conditions.size() == kMaxConditions) {
      return "the breakpoint " + Quoted(spec.name) + " has more than 8 conditions";
    }
    BreakCondition c;
    std::string error = ParseCondition(part, c);
    if (!error.empty()) return error;
    spec.conditions.push_back(c);
    if (comma == std::string::npos) return "";
    start = comma + 1;
  }
}

}  // namespace orvane
