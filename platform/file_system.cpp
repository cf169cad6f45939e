/*
 * Gives whole files and their time stamps from disk or from a map in memory; a failed lookup comes
 * back as an empty optional or kNoFileTime.
 */
#include "platform/file_system.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace orvane {

std::optional<std::string> DiskFileSystem::ReadFile(const std::string& path) const {
  std::error_code ec;
  // A directory can be opened as a stream on Linux, so the type is checked first; ec keeps a
  // failed check from throwing.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

int64_t DiskFileSystem::FileTime(const std::string& path) const {
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(path, ec);
  if (ec) return kNoFileTime;
  return static_cast<int64_t>(time.time_since_epoch().count());
}

void MemoryFileSystem::Put(const std::string& path, const std::string& bytes, int64_t time) {
  // The counter steps before use: from 1000, the first Put without a time is stamped 1001, the
  // next 1002. A given time leaves it alone.
  files_[path] = File{bytes, time == kNoFileTime ? ++clock_ : time};
}

void MemoryFileSystem::Touch(const std::string& path) {
  auto it = files_.find(path);
  if (it != files_.end()) it->second.time = ++clock_;
}

std::optional<std::string> MemoryFileSystem::ReadFile(const std::string& path) const {
  auto it = files_.find(path);
  if (it == files_.end()) return std::nullopt;
  return it->second.bytes;
}

int64_t MemoryFileSystem::FileTime(const std::string& path) const {
  auto it = files_.find(path);
  return it == files_.end() ? kNoFileTime : it->second.time;
}

}  // namespace orvane
