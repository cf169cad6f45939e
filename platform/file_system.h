// The program's one way to its files. Every reader opens regular files only
// (a FIFO, a device or a folder is a file that cannot be opened, so no read
// can block) and takes a file's length before it reads, within a bound the
// reader gives. Every file the program writes goes through Save: the bytes
// go into a temporary file beside the target, which is flushed and then
// renamed over it, so a failure or a kill never leaves a half-written file.
// Tests and fuzzers hand the readers a set of files held in memory instead
// of the disk, or a disk that fails where they want it to.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// The time stamp of a file that does not exist: it differs from the stamp of
// every file that does, so a deleted file counts as changed.
inline constexpr int64_t kNoFileTime = -1;

// What the text files (labels.cfg, System_Read.cfg, Orvn.cfg, .app and .tsk
// descriptions) may hold: a longer one is treated as one that cannot be
// opened, so a file linked to /dev/zero or a huge sparse file cannot take
// the machine's memory.
inline constexpr uint64_t kTextFileLimit = uint64_t{16} << 20;
inline constexpr uint64_t kNoSizeLimit = std::numeric_limits<uint64_t>::max();

// What a read found.
struct FileRead {
  enum Problem {
    kRead,        // bytes holds what was asked for (less where the file ends first)
    kNoFile,      // "no such file"
    kDenied,      // "permission denied"
    kDirectory,   // "is a directory"
    kNotRegular,  // a FIFO, a device or a socket: "not a regular file"
    kTooLarge,    // longer than the reader's bound, not read: size is its length
    kFailed,      // anything else the system said, in reason
  };
  Problem problem = kFailed;
  uint64_t size = 0;  // the file's length, once it could be looked at
  std::string bytes;
  std::string reason;  // why it could not be read, in words; "" when read

  bool ok() const { return problem == kRead; }
};

// What a save did.
struct FileSaved {
  enum Stage {
    kSaved,
    kNotOpened,   // the file could be neither opened nor created: nothing changed
    kNotWritten,  // writing failed: the old file is as it was (but see Save)
  };
  Stage stage = kSaved;
  std::string reason;  // why, in words: "no space left on device"

  bool ok() const { return stage == kSaved; }
};

inline constexpr uint64_t kNoTail = std::numeric_limits<uint64_t>::max();

struct SaveOptions {
  // The old file's bytes from this offset on follow the new bytes in the new
  // file (state files keep whatever a longer file held past the block).
  uint64_t keep_tail_from = kNoTail;
};

// A file written as it goes (a recording) that takes its target's place only
// once it is finished, so that a failure or a kill leaves the old file (or
// none) instead of a half-written one. The first failed write, seek or read
// is kept in reason(); from then on nothing more is written and every later
// call fails too.
class StreamedFile {
 public:
  // A file neither finished nor abandoned is abandoned.
  virtual ~StreamedFile() = default;

  // Writes at the current position, which moves past the bytes.
  virtual bool Write(const void* bytes, size_t size) = 0;
  // Moves the position (past the end leaves a hole, as a file does).
  virtual bool Seek(uint64_t offset) = 0;
  uint64_t position() const { return position_; }
  uint64_t size() const { return size_; }

  // Puts the file in its target's place; false, with the reason, when it
  // cannot (the target is then as it was).
  virtual bool Finish() = 0;
  // Throws what was written away: the target stays as it was.
  virtual void Abandon() = 0;

  bool failed() const { return !reason_.empty(); }
  // Why the file could not be written, in words ("no space left on device").
  const std::string& reason() const { return reason_; }

 protected:
  // Keeps the first reason; false, for the caller to return.
  bool Fail(std::string reason) {
    if (reason_.empty()) reason_ = reason.empty() ? "input/output error" : std::move(reason);
    return false;
  }

  uint64_t position_ = 0;
  uint64_t size_ = 0;

 private:
  std::string reason_;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Up to count bytes from offset of a regular file (fewer where it ends
  // first). A file longer than size_limit is not read at all (kTooLarge).
  virtual FileRead Read(const std::string& path, uint64_t offset, uint64_t count,
                        uint64_t size_limit = kNoSizeLimit) const = 0;
  // The whole of a regular file of at most limit bytes.
  FileRead ReadWhole(const std::string& path, uint64_t limit) const {
    return Read(path, 0, limit, limit);
  }
  // The file's modification time stamp, or kNoFileTime.
  virtual int64_t FileTime(const std::string& path) const = 0;
  // The path with every link followed, or nothing when it names no file.
  virtual std::optional<std::string> RealPath(const std::string& path) const = 0;

  // Writes the bytes as the file's new contents.
  // - A regular file (or a new one) is replaced by a temporary file written
  //   beside it, flushed and renamed over it; its permissions are kept. A
  //   link is followed: the file it names is replaced, the link stays.
  // - Where no temporary file can be made beside it (a read-only folder
  //   holding a writable file), and where keep_tail_from is given but the old
  //   file cannot be read (a write-only file), the file is written in place.
  // - Anything else (a device such as /dev/full, a FIFO) is written directly;
  //   a FIFO that no program is reading is refused at once.
  virtual FileSaved Save(const std::string& path, std::string_view bytes,
                         const SaveOptions& options = {}) = 0;

  // A file to write as it goes, put in place at its Finish as Save puts its
  // bytes; nothing, with the reason, when it cannot be opened. This one keeps
  // the bytes in memory and saves them whole at the end; the disk writes
  // them to the temporary file as they come.
  virtual std::unique_ptr<StreamedFile> OpenStreamed(const std::string& path,
                                                     std::string& reason);
};

// The host's disk. Time stamps are the modification time in the file
// system's own ticks, so two writes within one second still differ.
class DiskFileSystem : public FileSystem {
 public:
  FileRead Read(const std::string& path, uint64_t offset, uint64_t count,
                uint64_t size_limit = kNoSizeLimit) const override;
  int64_t FileTime(const std::string& path) const override;
  std::optional<std::string> RealPath(const std::string& path) const override;
  FileSaved Save(const std::string& path, std::string_view bytes,
                 const SaveOptions& options = {}) override;
  // A temporary file beside the target, renamed over it at Finish (with the
  // target's permissions, through a link as Save goes); where none can be
  // made, the target itself; a device or a FIFO is written directly.
  std::unique_ptr<StreamedFile> OpenStreamed(const std::string& path,
                                             std::string& reason) override;

 protected:
  // The seam through which tests make a save fail: every write of a saved
  // (or streamed) file's bytes goes through here, with write(2)'s contract.
  virtual ssize_t WriteSome(int fd, const char* bytes, size_t size);
  // Creates the temporary file beside the target (its path in temp): the
  // descriptor, or -1 with errno set when the folder takes no new file.
  virtual int CreateTemporary(const std::string& target, std::string& temp);
  // Called when the temporary file is complete and flushed, just before it
  // is renamed over the target (where a kill would leave the old file).
  virtual void BeforeReplace(const std::string& /*target*/) {}

 private:
  friend class DiskStreamedFile;

  // Writes every byte; 0 or the errno value of the failure.
  int WriteAll(int fd, std::string_view bytes);
  FileSaved WriteDirectly(const std::string& path, std::string_view bytes, bool fifo);
  FileSaved WriteInPlace(const std::string& path, std::string_view bytes, bool truncate);
};

// The system's error in words, as the messages end: "no such file",
// "permission denied", "no space left on device".
std::string FileErrorText(int error);

// The disk the program uses unless it is given another one.
FileSystem& HostDisk();

// Opens a file for writing as it goes (the trace of a run), created or cut
// short; nothing when it cannot be opened, with the reason. A FIFO that no
// program is reading is refused at once instead of blocking.
std::FILE* OpenStreamForWriting(const std::string& path, std::string& reason);

// Why the file cannot be read, in the words of FileRead ("no such file",
// "is a directory", "permission denied", "not a regular file"), or "" when it
// is a regular file that can be opened.
std::string UnreadableReason(const FileSystem& files, const std::string& path);

// Files held in memory, each with a time stamp of the test's choosing.
class MemoryFileSystem : public FileSystem {
 public:
  // Adds or replaces a file; a replaced file gets a new time stamp unless one
  // is given.
  void Put(const std::string& path, const std::string& bytes, int64_t time = kNoFileTime);
  void Remove(const std::string& path) { files_.erase(path); }
  void Touch(const std::string& path);
  // The bytes held, or nothing.
  std::optional<std::string> Contents(const std::string& path) const;

  FileRead Read(const std::string& path, uint64_t offset, uint64_t count,
                uint64_t size_limit = kNoSizeLimit) const override;
  int64_t FileTime(const std::string& path) const override;
  // The path itself, made absolute from the root and lexically normal:
  // memory holds no links.
  std::optional<std::string> RealPath(const std::string& path) const override;
  FileSaved Save(const std::string& path, std::string_view bytes,
                 const SaveOptions& options = {}) override;

 private:
  struct File {
    std::string bytes;
    int64_t time;
  };
  std::map<std::string, File> files_;
  int64_t clock_ = 1000;
};

}  // namespace orvane
