#include "core/state_file.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "platform/file_system.h"
#include "platform/messages.h"

namespace orvane {

namespace {

// The emulated time a file may carry, in ms: about 31 years of watch time.
// Below 2^40 ms every tick still moves the time forward by about its length
// (a low-speed tick exactly), so runs bounded by time or ticks end and the run
// loop keeps reaching its refresh points. NaN, infinities, negative times and
// times so large that a tick no longer adds anything would hang or void them.
constexpr double kMaxStateTimeMs = 1e12;

// Why the bytes are no state, or "".
std::string StateProblem(const std::string& bytes) {
  if (bytes.size() < static_cast<size_t>(kStateBlockSize)) {
    return std::to_string(bytes.size()) + " bytes, shorter than a state (" +
           std::to_string(kStateBlockSize) + " bytes)";
  }
  double time_ms;
  std::memcpy(&time_ms, bytes.data() + offsetof(StateBlock, time_ms), sizeof time_ms);
  if (time_ms >= 0 && time_ms <= kMaxStateTimeMs) return "";  // false for NaN
  char text[96];
  std::snprintf(text, sizeof text, "its emulated time (%g ms) is not from 0 to 10^12 ms", time_ms);
  return text;
}

}  // namespace

bool WriteStateFile(FileSystem& files, const StateBlock& block, const std::string& file_name,
                    Messages& messages) {
  SaveOptions options;
  options.keep_tail_from = kStateBlockSize;
  const FileSaved saved = files.Save(
      file_name,
      std::string_view(reinterpret_cast<const char*>(StateBytes(block)), kStateBlockSize), options);
  if (saved.stage == FileSaved::kNotOpened) {
    messages.Error("Could not open the file for writing");
  } else if (saved.stage == FileSaved::kNotWritten) {
    messages.Error("Could not write " + file_name + ": " + saved.reason);
  }
  return saved.ok();
}

bool ReadStateFile(const FileSystem& files, StateBlock& block, const std::string& file_name,
                   Messages& messages) {
  const FileRead read = files.Read(file_name, 0, kStateBlockSize);
  std::string problem;
  if (read.problem == FileRead::kDirectory) {
    problem = read.reason;
  } else if (!read.ok()) {
    return false;
  } else {
    problem = StateProblem(read.bytes);
  }
  if (!problem.empty()) {
    messages.Error("Invalid state file: " + file_name + ": " + problem);
    return false;
  }
  std::memcpy(StateBytes(block), read.bytes.data(), kStateBlockSize);
  return true;
}

}  // namespace orvane
