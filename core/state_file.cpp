#include "core/state_file.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/messages.h"
#include "platform/raw_files.h"

namespace orvane {

namespace {

// The emulated time a file may carry, in ms: about 31 years of watch time.
// Below 2^40 ms every tick still moves the time forward by about its length
// (a low-speed tick exactly), so runs bounded by time or ticks end and the run
// loop keeps reaching its refresh points. NaN, infinities, negative times and
// times so large that a tick no longer adds anything would hang or void them.
constexpr double kMaxStateTimeMs = 1e12;

bool TimeIsUsable(const std::vector<uint8_t>& bytes) {
  double time_ms;
  std::memcpy(&time_ms, bytes.data() + offsetof(StateBlock, time_ms), sizeof time_ms);
  return time_ms >= 0 && time_ms <= kMaxStateTimeMs;  // false for NaN
}

}  // namespace

bool WriteStateFile(const StateBlock& block, const std::string& file_name, Messages& messages) {
  if (!WriteAtStartOfFile(file_name, StateBytes(block), kStateBlockSize)) {
    messages.Error("Could not open the file for writing");
    return false;
  }
  return true;
}

bool ReadStateFile(StateBlock& block, const std::string& file_name, Messages& messages) {
  std::FILE* f = std::fopen(file_name.c_str(), "rb");
  if (!f) return false;
  std::vector<uint8_t> bytes(kStateBlockSize);
  size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  if (got < bytes.size() || !TimeIsUsable(bytes)) {
    messages.Error("Invalid state file: " + file_name);
    return false;
  }
  std::memcpy(StateBytes(block), bytes.data(), bytes.size());
  return true;
}

}  // namespace orvane
