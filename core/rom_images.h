// Loading the 48 KB ROM image from disk, and noticing when its file changes.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/bus.h"

namespace orvane {

class Messages;
struct HostFiles;

// What the start-up load says when it found no image to load.
inline constexpr const char* kNoRomImagesText =
    "Could not read romdump.bin nor \n\rromdump_p1.bin and romdump_p2.bin";

class RomImages {
 public:
  // Loading into an image of its own.
  RomImages(std::array<uint8_t, kRomSize>& rom, Messages& messages, const HostFiles& files);
  // Loading into the bus's ROM, through Bus::WritableRom at each read.
  RomImages(Bus& bus, Messages& messages, const HostFiles& files);

  // Reads up to count bytes of the file from file_offset into the image at
  // rom_offset, and records the file. False when it cannot be opened (a
  // folder, a FIFO or a device cannot).
  bool ReadRomPart(const std::string& file_name, int64_t file_offset, int count,
                   int rom_offset);
  // A whole image file of at most 49,152 bytes, loaded at 0. A file that
  // cannot be opened is a message box "Could not read " + the name; an empty
  // or larger one an error box that also says what is wrong, and the image is
  // left as it was. True when it was loaded.
  bool LoadRomFile(const std::string& file_name);
  // The start-up load: the command-line file, else romdump.bin (its first
  // 49,152 bytes; an empty one counts as missing), else the halves, which
  // when either cannot be opened is the message kNoRomImagesText (unless
  // report_none is false). True when a whole image was found.
  bool LoadRomImages(bool report_none = true);
  // True once for each change of a recorded file's modification time.
  bool RomFileChanged();
  // The program itself wrote this file: when it is a recorded ROM file, its
  // new time is recorded, so that the write prompts no reload.
  void NoteFileWritten(const std::string& file_name);
  // Reads the recorded files again, each the way it was first read: a whole
  // file (romdump.bin too) through LoadRomFile, the halves each after its
  // prefix into its half, once both pass the same size check.
  void ReloadRom();

  bool HasRecord() const { return !record_.empty(); }
  // Name of the last file opened (for messages and the reload prompt).
  std::string RecordedName() const { return record_.empty() ? "" : record_.back().name; }

 private:
  struct Part {
    std::string name;
    int64_t file_offset;
    int count;
    int rom_offset;
    std::filesystem::file_time_type time;
    bool whole_file;
    bool empty = false;  // the file held no byte
  };

  bool ReadPart(Part& part);
  std::optional<uint64_t> LoadableSize(const std::string& file_name, uint64_t limit);

  std::array<uint8_t, kRomSize>& Rom() { return bus_ != nullptr ? bus_->WritableRom() : *rom_; }

  std::array<uint8_t, kRomSize>* rom_ = nullptr;
  Bus* bus_ = nullptr;
  Messages& messages_;
  const HostFiles& files_;
  std::vector<Part> record_;
};

}  // namespace orvane
