#include "core/state_file.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/messages.h"

namespace orvane {

bool WriteStateFile(const StateBlock& block, const std::string& file_name, Messages& messages) {
  // Open the existing file for writing without truncating it; create it otherwise.
  std::FILE* f = std::fopen(file_name.c_str(), "r+b");
  if (!f) f = std::fopen(file_name.c_str(), "w+b");
  if (!f) {
    messages.Error("Could not open the file for writing");
    return false;
  }
  bool ok = std::fwrite(StateBytes(block), 1, kStateBlockSize, f) == kStateBlockSize;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) messages.Error("Could not open the file for writing");
  return ok;
}

bool ReadStateFile(StateBlock& block, const std::string& file_name, Messages& messages) {
  std::FILE* f = std::fopen(file_name.c_str(), "rb");
  if (!f) return false;
  std::vector<uint8_t> bytes(kStateBlockSize);
  size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  if (got < bytes.size()) {
    messages.Error("Invalid state file: " + file_name);
    return false;
  }
  std::memcpy(StateBytes(block), bytes.data(), bytes.size());
  return true;
}

}  // namespace orvane
