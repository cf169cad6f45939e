#include "core/rom_images.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/file_system.h"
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

}  // namespace

RomImages::RomImages(std::array<uint8_t, kRomSize>& rom, Messages& messages, const HostFiles& files)
    : rom_(&rom), messages_(messages), files_(files) {}

RomImages::RomImages(Bus& bus, Messages& messages, const HostFiles& files)
    : bus_(&bus), messages_(messages), files_(files) {}

// The size of a file that can be loaded; otherwise nothing, after saying why:
// a file that cannot be opened is a message box, a file of the wrong size an
// error the user must see (the image then keeps what it held instead of
// running a cut or empty one).
std::optional<uint64_t> RomImages::LoadableSize(const std::string& file_name, uint64_t limit) {
  const FileRead probe = files_.disk().Read(file_name, 0, 0, limit);
  if (probe.problem == FileRead::kTooLarge) {
    messages_.Error("Could not read " + file_name + ": " + probe.reason);
    return std::nullopt;
  }
  if (!probe.ok()) {
    messages_.Info("Could not read " + file_name);
    return std::nullopt;
  }
  if (probe.size == 0) {
    messages_.Error("Could not read " + file_name + ": the file is empty");
    return std::nullopt;
  }
  return probe.size;
}

bool RomImages::ReadPart(Part& part) {
  const int count = part.rom_offset < 0 || part.rom_offset >= kRomSize || part.count <= 0
                        ? 0
                        : std::min(part.count, kRomSize - part.rom_offset);
  const FileRead read = files_.disk().Read(part.name, static_cast<uint64_t>(part.file_offset),
                                           static_cast<uint64_t>(count));
  if (!read.ok()) return false;
  part.time = ModificationTime(part.name);
  // A shorter file fills only what it holds.
  std::copy(read.bytes.begin(), read.bytes.end(), Rom().begin() + std::max(part.rom_offset, 0));
  part.empty = read.size == 0;
  return true;
}

bool RomImages::ReadRomPart(const std::string& file_name, int64_t file_offset, int count,
                            int rom_offset) {
  Part part{file_name, file_offset, count, rom_offset, {}, false};
  if (!ReadPart(part)) return false;
  record_ = {part};
  return true;
}

bool RomImages::LoadRomFile(const std::string& file_name) {
  const std::optional<uint64_t> size = LoadableSize(file_name, kRomSize);
  if (!size) return false;
  if (!ReadRomPart(file_name, 0, static_cast<int>(*size), 0)) {
    messages_.Info("Could not read " + file_name);
    return false;
  }
  record_.back().whole_file = true;
  return true;
}

bool RomImages::LoadRomImages(bool report_none) {
  std::error_code ec;
  if (files_.has_rom_argument && std::filesystem::exists(files_.rom_argument, ec)) {
    return LoadRomFile(files_.rom_argument);
  }
  // An empty romdump.bin holds no ROM: the halves are tried as for a missing one.
  if (ReadRomPart(files_.InProgramDir("romdump.bin"), 0, kRomSize, 0) && !record_.back().empty) {
    // Reloaded as a whole file, with LoadRomFile's size check.
    record_.back().whole_file = true;
    return true;
  }
  record_.clear();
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
  if (!both && report_none) messages_.Info(kNoRomImagesText);
  return both;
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
    if (!LoadableSize(part.name, static_cast<uint64_t>(part.file_offset + part.count))) return;
  }
  for (Part& part : record_) {
    if (!ReadPart(part)) messages_.Info("Could not read " + part.name);
  }
}

}  // namespace orvane
