#include "core/rom_images.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>

#include "platform/host_files.h"
#include "platform/messages.h"

namespace orvane {

namespace {

constexpr int kHalfSize = 24576;
constexpr int kHalfPrefix = 5;

std::filesystem::file_time_type ModificationTime(const std::string& name) {
  std::error_code ec;
  auto t = std::filesystem::last_write_time(name, ec);
  return ec ? std::filesystem::file_time_type{} : t;
}

// What keeps a ROM file of this size from being loaded, as the end of its
// "Could not read " message, or "" when the size is fine.
std::string SizeProblem(uintmax_t size, uintmax_t limit) {
  if (size == 0) return ": the file is empty";
  if (size > limit) {
    return ": " + std::to_string(size) + " bytes, larger than the " + std::to_string(limit) +
           " bytes allowed";
  }
  return "";
}

// The size of a file that can be loaded; otherwise nothing, after saying why:
// a missing file is a message box, a file of the wrong size an error the user
// must see (the image then keeps what it held instead of running a cut or
// empty one).
std::optional<uintmax_t> LoadableSize(const std::string& file_name, uintmax_t limit,
                                      Messages& messages) {
  std::error_code ec;
  const bool exists = std::filesystem::is_regular_file(file_name, ec);
  const uintmax_t size = exists ? std::filesystem::file_size(file_name, ec) : 0;
  if (!exists || ec) {
    messages.Info("Could not read " + file_name);
    return std::nullopt;
  }
  const std::string problem = SizeProblem(size, limit);
  if (!problem.empty()) {
    messages.Error("Could not read " + file_name + problem);
    return std::nullopt;
  }
  return size;
}

}  // namespace

RomImages::RomImages(std::array<uint8_t, kRomSize>& rom, Messages& messages, const HostFiles& files)
    : rom_(&rom), messages_(messages), files_(files) {}

RomImages::RomImages(Bus& bus, Messages& messages, const HostFiles& files)
    : bus_(&bus), messages_(messages), files_(files) {}

bool RomImages::ReadPart(Part& part) {
  std::ifstream in(part.name, std::ios::binary);
  if (!in) return false;
  part.time = ModificationTime(part.name);
  if (part.rom_offset < 0 || part.rom_offset >= kRomSize || part.count <= 0) return true;
  int count = std::min(part.count, kRomSize - part.rom_offset);
  in.seekg(part.file_offset);
  // A shorter file fills only what it holds.
  if (in) in.read(reinterpret_cast<char*>(Rom().data() + part.rom_offset), count);
  return true;
}

bool RomImages::ReadRomPart(const std::string& file_name, int64_t file_offset, int count,
                            int rom_offset) {
  Part part{file_name, file_offset, count, rom_offset, {}, false};
  if (!ReadPart(part)) return false;
  record_ = {part};
  return true;
}

void RomImages::LoadRomFile(const std::string& file_name) {
  const std::optional<uintmax_t> size = LoadableSize(file_name, kRomSize, messages_);
  if (!size) return;
  if (ReadRomPart(file_name, 0, static_cast<int>(*size), 0)) {
    record_.back().whole_file = true;
  } else {
    messages_.Info("Could not read " + file_name);
  }
}

void RomImages::LoadRomImages() {
  std::error_code ec;
  if (files_.has_rom_argument && std::filesystem::exists(files_.rom_argument, ec)) {
    LoadRomFile(files_.rom_argument);
    return;
  }
  if (ReadRomPart(files_.InProgramDir("romdump.bin"), 0, kRomSize, 0)) {
    // Reloaded as a whole file, with LoadRomFile's size check.
    record_.back().whole_file = true;
    return;
  }
  // Both halves are recorded, so that a change to either reloads both.
  Part first{files_.InProgramDir("romdump_p1.bin"), kHalfPrefix, kHalfSize, 0, {}, false};
  Part second{files_.InProgramDir("romdump_p2.bin"), kHalfPrefix, kHalfSize, kHalfSize, {}, false};
  bool both = false;
  if (ReadPart(first)) {
    record_ = {first};
    if (ReadPart(second)) {
      record_.push_back(second);
      both = true;
    }
  }
  if (!both) {
    messages_.Info("Could not read romdump.bin nor \n\rromdump_p1.bin and romdump_p2.bin");
  }
}

bool RomImages::RomFileChanged() {
  bool changed = false;
  for (Part& part : record_) {
    auto now = ModificationTime(part.name);
    if (now != part.time) {
      part.time = now;
      changed = true;
    }
  }
  return changed;
}

void RomImages::NoteFileWritten(const std::string& file_name) {
  for (Part& part : record_) {
    std::error_code ec;
    if (std::filesystem::equivalent(part.name, file_name, ec)) part.time = ModificationTime(part.name);
  }
}

void RomImages::ReloadRom() {
  if (record_.empty()) return;
  if (record_.size() == 1 && record_.front().whole_file) {
    LoadRomFile(std::string(record_.front().name));
    return;
  }
  // The halves are checked as a whole file is, each against its prefix and
  // half; when either is refused, neither is read.
  for (const Part& part : record_) {
    if (!LoadableSize(part.name, part.file_offset + part.count, messages_)) return;
  }
  for (Part& part : record_) {
    if (!ReadPart(part)) messages_.Info("Could not read " + part.name);
  }
}

}  // namespace orvane
