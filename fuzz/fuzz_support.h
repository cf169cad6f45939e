// What the fuzz targets share: a check that stops the program when a reader
// breaks one of its promises, a scratch folder for files that must lie on a
// disk, the demo firmware as a ROM, and the small archive format in which one
// input carries several named files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/bus.h"

namespace orvane::fuzz {

// A broken promise is a finding: the message, then abort(), which libFuzzer
// records with the input (and the replay program reports as a failure).
[[noreturn]] void Fail(const char* file, int line, const std::string& what);

#define FUZZ_CHECK(condition, what)                                     \
  do {                                                                  \
    if (!(condition)) ::orvane::fuzz::Fail(__FILE__, __LINE__, (what)); \
  } while (0)

// A folder of this process's own, with a trailing separator: in memory
// (/dev/shm) where the host has it, since targets write a file per input.
// Removed when the process ends.
const std::string& ScratchDir();

void WriteFile(const std::string& path, std::string_view bytes);
std::string ReadFile(const std::string& path);

// The demo firmware the build assembled.
const std::array<uint8_t, kRomSize>& DemoRom();

std::string_view AsText(const uint8_t* data, size_t size);

// The access flags of every CPU address, as the memory viewer shows them.
std::array<uint8_t, 65536> AccessFlags(const Bus& bus);

// An input holding named files: each file starts with a line "== NAME" at the
// start of the input or after a line feed, and its bytes run up to the line
// feed before the next such line (or to the end). Bytes before the first
// header belong to no file.
struct ArchiveFile {
  std::string name;
  std::string bytes;
};
std::vector<ArchiveFile> ReadArchive(std::string_view input);
std::string WriteArchive(const std::vector<ArchiveFile>& files);

// Bytes taken one at a time from an input, 0 once it is used up.
class ByteSource {
 public:
  explicit ByteSource(std::string_view bytes) : bytes_(bytes) {}
  uint8_t Next() { return at_ < bytes_.size() ? static_cast<uint8_t>(bytes_[at_++]) : 0; }
  uint16_t Next16() { return static_cast<uint16_t>(Next() | Next() << 8); }
  bool empty() const { return at_ >= bytes_.size(); }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

}  // namespace orvane::fuzz
