#include "wristapp/source_lines.h"

#include <cstring>

#include "core/state_block.h"
#include "devices/fonts/peek.h"
#include "machine/machine.h"
#include "platform/file_system.h"
#include "wristapp/current_wristapp.h"
#include "wristapp/installer.h"
#include "wristapp/mode_tables.h"
#include "wristapp/wristapp_manager.h"

namespace orvane {

namespace {

// The path with its extension (after the last dot of its file name)
// replaced, or the extension added when it has none.
std::string WithExtension(const std::string& path, const char* extension) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  const bool has_one = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (has_one ? path.substr(0, dot) : path) + extension;
}

// A wristapp's or a task's code block: it fits the EEPROM and its first
// word is its length. A ROM image, which starts with its reset vector, is
// none.
bool IsCodeBlock(const std::string& bytes) {
  if (bytes.size() < 2 || bytes.size() > static_cast<size_t>(kEepromSize)) return false;
  const size_t length = static_cast<uint8_t>(bytes[0]) | static_cast<uint8_t>(bytes[1]) << 8;
  return length == bytes.size();
}

}  // namespace

bool SourceLines::AddTo(std::vector<ImageLines>* images, const std::string& table,
                        const std::string& image) {
  LineTable lines;
  if (!lines.Load(files_, table)) return false;
  if (images) {
    images->push_back({std::move(lines), image});
  } else {
    always_.push_back(std::move(lines));
  }
  return true;
}

bool SourceLines::Add(const std::string& path) {
  const FileRead image = files_.ReadWhole(WithExtension(path, ".bin"), kEepromSize);
  const bool with_image = image.ok() && IsCodeBlock(image.bytes);
  return AddTo(with_image ? &images_ : nullptr, path, with_image ? image.bytes : "");
}

void SourceLines::FollowManager() {
  std::vector<std::pair<std::string, int64_t>> installed;
  for (const TWristapp& app : manager_->list()) {
    if (app.Installed) installed.emplace_back(app.CodeFile, app.CodeFileAge);
  }
  const TPeriodicTaskInfo& task = manager_->task();
  if (!task.CodeFilePath.empty()) installed.emplace_back(task.CodeFilePath, task.CodeFileAge);
  if (installed == installed_) return;
  installed_ = std::move(installed);
  followed_.clear();
  for (const auto& [code_file, age] : installed_) {
    // The image as it is now: the EEPROM holds what the install read, so an
    // image changed since no longer matches, as its new table would not.
    const FileRead image = files_.ReadWhole(code_file, kEepromSize);
    if (!image.ok() || image.bytes.empty()) continue;
    AddTo(&followed_, WithExtension(code_file, ".lines"), image.bytes);
  }
}

const LineTable* SourceLines::Holding(int address) const {
  const StateBlock& state = machine_.state();
  for (const std::vector<ImageLines>* images : {&images_, &followed_}) {
    for (const ImageLines& entry : *images) {
      const std::string& image = entry.image;
      if (address + image.size() > static_cast<size_t>(kEepromSize)) continue;
      if (std::memcmp(state.eeprom + address, image.data(), image.size()) == 0) {
        return &entry.lines;
      }
    }
  }
  return nullptr;
}

LineLookup SourceLines::Now() {
  if (manager_) FollowManager();
  LineLookup lookup;
  lookup.always = always_;
  if (images_.empty() && followed_.empty()) return lookup;
  const int mode = RamByte(machine_.state(), kCoreCurrentMode);
  const int acb = PeekWord(machine_, kAcbPointer) + kAcbSize * mode;
  if (const int code = PeekWord(machine_, acb + kAcbCodeAddress); code != 0) {
    lookup.mode = Holding(code);
  }
  const int task = RamByte(machine_.state(), kTaskCodeAddress) |
                   RamByte(machine_.state(), kTaskCodeAddress + 1) << 8;
  if (task != 0) lookup.task = Holding(task);
  return lookup;
}

}  // namespace orvane
