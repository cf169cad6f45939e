// The files the program reads on the user's behalf (wristapp descriptions and
// images), behind a small interface so that tests and fuzzers can hand the
// readers a set of files held in memory.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace orvane {

// The time stamp of a file that does not exist: it differs from the stamp of
// every file that does, so a deleted file counts as changed.
inline constexpr int64_t kNoFileTime = -1;

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The whole contents of a regular file, or nothing when it cannot be read.
  virtual std::optional<std::string> ReadFile(const std::string& path) const = 0;
  // The file's modification time stamp, or kNoFileTime.
  virtual int64_t FileTime(const std::string& path) const = 0;
};

// The host's disk. Time stamps are the modification time in the file
// system's own ticks, so two writes within one second still differ.
class DiskFileSystem : public FileSystem {
 public:
  std::optional<std::string> ReadFile(const std::string& path) const override;
  int64_t FileTime(const std::string& path) const override;
};

// Files held in memory, each with a time stamp of the test's choosing.
class MemoryFileSystem : public FileSystem {
 public:
  // Adds or replaces a file; a replaced file gets a new time stamp unless one
  // is given.
  void Put(const std::string& path, const std::string& bytes, int64_t time = kNoFileTime);
  void Remove(const std::string& path) { files_.erase(path); }
  void Touch(const std::string& path);

  std::optional<std::string> ReadFile(const std::string& path) const override;
  int64_t FileTime(const std::string& path) const override;

 private:
  struct File {
    std::string bytes;
    int64_t time;
  };
  std::map<std::string, File> files_;
  int64_t clock_ = 1000;
};

}  // namespace orvane
