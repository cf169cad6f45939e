// Small helpers shared by the assembler tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/s88asm/assembler.h"

namespace orvane::s88asm::testing {

// The image bytes from `address` on, `count` of them (0xFF outside the image).
inline std::vector<uint8_t> BytesAt(const AssemblyResult& result, int address, int count) {
  std::vector<uint8_t> bytes;
  for (int a = address; a < address + count; ++a) {
    const int i = a - result.origin;
    bytes.push_back(i >= 0 && i < static_cast<int>(result.image.size()) ? result.image[i] : 0xFF);
  }
  return bytes;
}

// Every diagnostic as "file:line: message", joined by newlines.
inline std::string ErrorText(const AssemblyResult& result) {
  std::string text;
  for (const Diagnostic& d : result.errors) text += d.Text() + "\n";
  return text;
}

inline int SymbolValue(const AssemblyResult& result, const std::string& name) {
  for (const Symbol& s : result.symbols) {
    if (s.name == name) return s.value;
  }
  return -1;
}

}  // namespace orvane::s88asm::testing
