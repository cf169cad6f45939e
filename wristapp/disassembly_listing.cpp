#include "wristapp/disassembly_listing.h"

#include "cpu/disassembler.h"
#include "cpu/labels.h"

namespace orvane {

namespace {

constexpr int kLastAddress = 0xFFFF;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

int64_t DialogHexNumber(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (text.empty()) return 0;
  int64_t value = 0;
  for (char c : text) {
    const int digit = HexValue(c);
    if (digit < 0) return 0;
    value = value * 16 + digit;
    if (value > 0xFFFFFFFF) return 0;
  }
  return value;
}

DisassemblyRange DialogRange(std::string_view start, std::string_view end, std::string_view lines,
                             bool by_end_address) {
  DisassemblyRange range;
  range.start = static_cast<int>(DialogHexNumber(start) & 0xFFFF);
  range.end = static_cast<int>(DialogHexNumber(end) & 0xFFFF);
  range.lines = DialogHexNumber(lines);
  range.by_end_address = by_end_address;
  return range;
}

std::vector<std::string> DisassemblyListing(Disassembler& disassembler, const Labels& labels,
                                            const DisassemblyRange& range) {
  std::vector<std::string> lines;
  auto list = [&](int address) {
    const std::string& label = labels.At(address);
    if (!label.empty()) lines.push_back(label + ":");
    DisassembledLine line = disassembler.DisassembleLine(address);
    lines.push_back(std::move(line.text));
    return line.next_address;  // not wrapped: past FFFF after the last instruction
  };
  if (range.by_end_address) {
    if (range.end < range.start) return lines;
    for (int address = range.start; address <= range.end && address <= kLastAddress;) {
      address = list(address);
    }
  } else {
    if (range.start + range.lines > kLastAddress) return lines;
    int address = range.start;
    for (int64_t n = 0; n < range.lines && address <= kLastAddress; ++n) address = list(address);
  }
  return lines;
}

}  // namespace orvane
