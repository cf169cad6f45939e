#include "cpu/labels.h"

#include <algorithm>
#include <sstream>

#include "core/typed_hex.h"
#include "platform/file_system.h"

namespace orvane {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool Labels::LoadLabels(const FileSystem& files, const std::string& file_name) {
  const FileRead read = files.ReadWhole(file_name, kTextFileLimit);
  if (!read.ok()) return false;
  std::istringstream in(read.bytes);
  Read(in);
  return true;
}

void Labels::Read(std::istream& in) {
  ++generation_;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // a line end, not content
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // The whole rest of the line is the address: hexadecimal digits only (a
    // blank is not one), naming a value of at most FFFF. Leading zeros are
    // fine; anything else names no address, rather than one the file never
    // wrote (001234 is 0x1234, 012345 nothing).
    const std::string digits = line.substr(eq + 1);
    if (digits.empty()) continue;
    long value = 0;
    bool ok = true;
    for (char c : digits) {
      const int d = HexDigitValue(c);
      if (d < 0) {
        ok = false;
        break;
      }
      value = std::min(value * 16 + d, 0x10000L);  // past FFFF is all the same
    }
    if (!ok || value > 0xFFFF) continue;
    size_t first = 0, last = eq;
    while (first < last && IsBlank(line[first])) ++first;
    while (last > first && IsBlank(line[last - 1])) --last;
    names_[value] = line.substr(first, last - first);
  }
}

void Labels::Clear() {
  ++generation_;
  for (std::string& name : names_) name.clear();
}

}  // namespace orvane
