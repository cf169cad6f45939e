#include "cpu/labels.h"

#include <fstream>

namespace orvane {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool Labels::LoadLabels(const std::string& file_name) {
  std::ifstream in(file_name);
  if (!in) return false;
  Read(in);
  return true;
}

void Labels::Read(std::istream& in) {
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // a line end, not content
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // At most five characters after "=", all of them hexadecimal digits.
    std::string digits = line.substr(eq + 1, 5);
    if (digits.empty()) continue;
    int value = 0;
    bool ok = true;
    for (char c : digits) {
      int d = HexValue(c);
      if (d < 0) {
        ok = false;
        break;
      }
      value = value * 16 + d;
    }
    if (!ok || value > 0xFFFF) continue;
    size_t first = 0, last = eq;
    while (first < last && IsBlank(line[first])) ++first;
    while (last > first && IsBlank(line[last - 1])) --last;
    names_[value] = line.substr(first, last - first);
  }
}

void Labels::Clear() {
  for (std::string& name : names_) name.clear();
}

}  // namespace orvane
