/*
 * Turns the typed text of breakpoints and watchpoints into BreakSpec, BreakCondition and
 * Watchpoint values. A breakpoint is cut at its first colon and then at its commas, and each piece
 * goes through the condition parser, which can also be called alone; a watchpoint has a parser of
 * its own. Each parser returns an empty string on success and a message otherwise. They fill their
 * output as they go, so after an error it may be half written.
 */
#include "machine/debug/debug_specs.h"

#include "core/access_watch.h"
#include "core/number_parse.h"

namespace orvane {

namespace {

constexpr const char* kSpecSyntax = "NAME:COND[,COND...]";
constexpr const char* kConditionSyntax = "[!]REG[&MASK]=LO[..HI]";

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

// Cuts the text at the first '=' and looks for '&' only to the left of it. "!BA&0FF0=0120" gives a
// disabled condition on BA with mask 0FF0 and with low and high both 0120.
std::string ParseBreakCondition(const std::string& text, BreakCondition& c) {
  std::string rest = text;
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
  // The look-up above has just set the size, which bounds both the mask and the values: FFFF for a
  // word register, otherwise FF. The upper bound also serves as the mask when the text gives none.
  const NumberRange values{0, c.size == kWordRegister ? 0xFFFF : 0xFF, true};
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
    // With no comma left the count runs far past the end, and substr cuts it to what remains. A
    // closing comma leaves an empty last part, which the condition parser refuses because it has
    // no '='.
    const std::string part = list.substr(start, comma - start);
    // Tested before the part is parsed, so the list never grows past kMaxConditions.
    if (spec.conditions.size() == kMaxConditions) {
      return "the breakpoint " + Quoted(spec.name) + " has more than 8 conditions";
    }
    BreakCondition c;
    std::string error = ParseBreakCondition(part, c);
    if (!error.empty()) return error;
    spec.conditions.push_back(c);
    if (comma == std::string::npos) return "";
    start = comma + 1;
  }
}

std::string ParseWatchSpec(const std::string& argument, WatchSpace space, Watchpoint& w) {
  const NumberRange range{0, WatchSpaceEnd(space), true};
  const char* const syntax = "[r][w][x]:START[..END][=LO[..HI]]";
  const size_t colon = argument.find(':');
  if (colon == std::string::npos) return "'" + argument + "' is not " + syntax;
  w = Watchpoint{};
  w.space = space;
  // The letters alone decide the kinds, whatever a fresh Watchpoint starts with.
  w.kinds = 0;
  for (char c : argument.substr(0, colon)) {
    const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const uint8_t kind = lower == 'r'   ? kAccessRead
                         : lower == 'w' ? kAccessWrite
                         : lower == 'x' ? kAccessFetch
                                        : 0;
    if (kind == 0) return "unknown access '" + std::string(1, c) + "' (r read, w write, x fetch)";
    if (w.kinds & kind) return "the access '" + std::string(1, c) + "' is given twice";
    w.kinds |= kind;
  }
  std::string rest = argument.substr(colon + 1);
  std::string values;
  // The value part is cut off first, so that a ".." found in the rest belongs to the addresses. An
  // empty value is refused here because further down an empty string means no filter.
  const size_t equals = rest.find('=');
  if (equals != std::string::npos) {
    values = rest.substr(equals + 1);
    rest.resize(equals);
    if (values.empty()) return "no value after '=' in '" + argument + "'";
  }
  int64_t start = 0, end = 0;
  std::string error = rest.find("..") != std::string::npos ? ParseHexRange(rest, range, start, end)
                                                           : ParseHex(rest, range, start);
  if (rest.find("..") == std::string::npos) end = start;
  if (!error.empty()) return "the addresses: " + error;
  w.start = static_cast<int32_t>(start);
  w.end = static_cast<int32_t>(end);
  // "rw:F040..F04F=10..1F" comes here with start F040 and end F04F, and leaves with the filter on,
  // low 10 and high 1F. A single value sets both ends.
  if (!values.empty()) {
    constexpr NumberRange kBytes{0, 0xFF, true};
    int64_t low = 0, high = 0;
    error = values.find("..") != std::string::npos ? ParseHexRange(values, kBytes, low, high)
                                                   : ParseHex(values, kBytes, low);
    if (values.find("..") == std::string::npos) high = low;
    if (!error.empty()) return "the values: " + error;
    w.value_filter = true;
    w.low = static_cast<uint8_t>(low);
    w.high = static_cast<uint8_t>(high);
  }
  return WatchpointError(w);
}

}  // namespace orvane
