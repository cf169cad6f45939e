/*
 * Reads files and turns what goes wrong into FileRead problems worded by FileErrorText, for the
 * disk and for files held in memory. Both Read methods check the size limit against the whole
 * file's length, then cut the requested slice with TakeSlice, so they agree on ranges past the
 * end. Streamed files gather their bytes in memory and reach the file system through a single Save
 * at Finish. The memory file system stamps files from a counter, so its times advance without a
 * real clock.
 */
#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace orvane {

namespace {

FileRead Problem(FileRead::Problem problem, std::string reason) {
  FileRead read;
  read.problem = problem;
  read.reason = std::move(reason);
  return read;
}

// Sorts an errno value into the problem kinds callers can test for; the rest become kFailed and
// differ only in their reason.
FileRead Failure(int error) {
  switch (error) {
    case ENOENT:
      return Problem(FileRead::kNoFile, FileErrorText(error));
    case EACCES:
    case EPERM:
      return Problem(FileRead::kDenied, FileErrorText(error));
    case EISDIR:
      return Problem(FileRead::kDirectory, FileErrorText(error));
    default:
      return Problem(FileRead::kFailed, FileErrorText(error));
  }
}

// Folders and everything that is not a regular file are refused by their
// kind, before anything could block in open().
std::optional<FileRead> KindProblem(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return Problem(FileRead::kDirectory, "is a directory");
  if (!S_ISREG(st.st_mode)) return Problem(FileRead::kNotRegular, "not a regular file");
  return std::nullopt;
}

FileRead TooLarge(uint64_t size, uint64_t limit) {
  FileRead read = Problem(FileRead::kTooLarge, std::to_string(size) + " bytes, larger than the " +
                                                   std::to_string(limit) + " bytes allowed");
  read.size = size;
  return read;
}

// The slice [offset, offset + count) of bytes of the given length.
void TakeSlice(uint64_t size, uint64_t offset, uint64_t count, uint64_t& start, uint64_t& length) {
  // An offset past the end gives an empty slice at the end. Subtracting start from size, rather
  // than adding count to offset, cannot overflow even when count is the largest uint64_t. With
  // size 10, offset 8 and count 5, start is 8 and length 2.
  start = std::min(offset, size);
  length = std::min(count, size - start);
}

}  // namespace

std::string FileErrorText(int error) {
  switch (error) {
    case ENOENT:
      return "no such file";
    case EACCES:
    case EPERM:
      return "permission denied";
    // strerror(0) would describe success, which makes no sense as the reason for a failure.
    case 0:
      return "input/output error";
    default: {
      std::string text = std::strerror(error);
      // The text follows a colon in messages, so its capital is lowered: "No space left on device"
      // becomes "no space left on device".
      if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
      return text;
    }
  }
}

// The kind is checked before open and again on the descriptor, because the path may name something
// else by then. The size and the bytes come from the descriptor, so they belong to the file that
// was opened.
FileRead DiskFileSystem::Read(const std::string& path, uint64_t offset, uint64_t count,
                              uint64_t size_limit) const {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return Failure(errno);
  if (auto problem = KindProblem(st)) return *problem;
  // Non-blocking, should the file have been swapped for a FIFO meanwhile; the
  // kind is checked again on what was opened.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Failure(errno);
  FileRead read;
  if (::fstat(fd, &st) != 0) {
    read = Failure(errno);
  } else if (auto problem = KindProblem(st)) {
    read = *problem;
  } else if (static_cast<uint64_t>(st.st_size) > size_limit) {
    read = TooLarge(static_cast<uint64_t>(st.st_size), size_limit);
  } else {
    read.problem = FileRead::kRead;
    read.size = static_cast<uint64_t>(st.st_size);
    uint64_t start = 0, length = 0;
    TakeSlice(read.size, offset, count, start, length);
    read.bytes.resize(length);
    size_t got = 0;
    while (got < length) {
      const ssize_t n =
          ::pread(fd, read.bytes.data() + got, length - got, static_cast<off_t>(start + got));
      // A signal interrupted the call before it read anything, so the same range is asked for
      // again.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        // Replaces the whole result, so bytes already read are not handed out with an error.
        read = Failure(errno);
        break;
      }
      if (n == 0) break;  // the file was cut short meanwhile
      got += static_cast<size_t>(n);
    }
    // Drops the zero bytes that resize put where nothing was read. The size stays the length seen
    // by fstat.
    if (read.ok()) read.bytes.resize(got);
  }
  ::close(fd);
  return read;
}

int64_t DiskFileSystem::FileTime(const std::string& path) const {
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(path, ec);
  if (ec) return kNoFileTime;
  return static_cast<int64_t>(time.time_since_epoch().count());
}

std::optional<std::string> DiskFileSystem::RealPath(const std::string& path) const {
  char resolved[PATH_MAX];
  // An empty path means the current folder; realpath itself would refuse it. The buffer must hold
  // PATH_MAX bytes.
  if (::realpath(path.empty() ? "." : path.c_str(), resolved) == nullptr) return std::nullopt;
  return std::string(resolved);
}

namespace {

// Bytes kept in memory until they are saved whole.
class MemoryStreamedFile : public StreamedFile {
 public:
  MemoryStreamedFile(FileSystem& files, std::string path) : files_(files), path_(std::move(path)) {}

  bool Write(const void* bytes, size_t size) override {
    if (failed()) return false;
    // Grows the buffer to cover the write and any gap a Seek left, filled with zeros: 4 bytes
    // written, a Seek to 10 and 2 more bytes give size 12 with bytes 4 to 9 zero. A Seek alone
    // does not change the size.
    if (bytes_.size() < position_ + size) bytes_.resize(position_ + size);
    bytes_.replace(position_, size, static_cast<const char*>(bytes), size);
    position_ += size;
    size_ = bytes_.size();
    return true;
  }
  bool Seek(uint64_t offset) override {
    if (failed()) return false;
    position_ = offset;
    return true;
  }
  bool Finish() override {
    if (failed()) return false;
    const FileSaved saved = files_.Save(path_, bytes_);
    bytes_.clear();
    // Fail records the save's reason and returns false, so later calls on this stream fail too.
    return saved.ok() || Fail(saved.reason);
  }
  void Abandon() override { bytes_.clear(); }

 private:
  FileSystem& files_;
  std::string path_;
  std::string bytes_;
};

}  // namespace

// Always succeeds, so the reason is left alone; a path that cannot be written shows up at Finish.
// The file system must outlive the stream, which keeps a reference to it.
std::unique_ptr<StreamedFile> FileSystem::OpenStreamed(const std::string& path, std::string&) {
  return std::make_unique<MemoryStreamedFile>(*this, path);
}

FileSystem& HostDisk() {
  static DiskFileSystem disk;
  return disk;
}

std::string UnreadableReason(const FileSystem& files, const std::string& path) {
  // A count of 0 makes Read do its checks without fetching bytes, and with no size limit a long
  // file is not refused.
  const FileRead read = files.Read(path, 0, 0);
  return read.ok() ? "" : read.reason;
}

void MemoryFileSystem::Put(const std::string& path, const std::string& bytes, int64_t time) {
  // kNoFileTime stands for "no time given" and takes the next clock tick, 1001 for the first. A
  // given time leaves the clock where it is.
  files_[path] = File{bytes, time == kNoFileTime ? ++clock_ : time};
}

void MemoryFileSystem::Touch(const std::string& path) {
  auto it = files_.find(path);
  if (it != files_.end()) it->second.time = ++clock_;
}

std::optional<std::string> MemoryFileSystem::Contents(const std::string& path) const {
  auto it = files_.find(path);
  if (it == files_.end()) return std::nullopt;
  return it->second.bytes;
}

FileRead MemoryFileSystem::Read(const std::string& path, uint64_t offset, uint64_t count,
                                uint64_t size_limit) const {
  auto it = files_.find(path);
  if (it == files_.end()) return Failure(ENOENT);
  const std::string& bytes = it->second.bytes;
  if (bytes.size() > size_limit) return TooLarge(bytes.size(), size_limit);
  FileRead read;
  read.problem = FileRead::kRead;
  read.size = bytes.size();
  uint64_t start = 0, length = 0;
  TakeSlice(read.size, offset, count, start, length);
  read.bytes = bytes.substr(start, length);
  return read;
}

int64_t MemoryFileSystem::FileTime(const std::string& path) const {
  auto it = files_.find(path);
  return it == files_.end() ? kNoFileTime : it->second.time;
}

std::optional<std::string> MemoryFileSystem::RealPath(const std::string& path) const {
  // A relative path counts from the root, as the disk's count from the
  // current folder.
  std::string normal = std::filesystem::path(path.empty() || path[0] != '/' ? "/" + path : path)
                           .lexically_normal()
                           .string();
  // Normalising keeps a trailing slash, so "a/../b/" becomes "/b/" and then "/b"; the root keeps
  // its slash.
  if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

FileSaved MemoryFileSystem::Save(const std::string& path, std::string_view bytes,
                                 const SaveOptions& options) {
  std::string contents(bytes);
  auto it = files_.find(path);
  if (it != files_.end() && options.keep_tail_from < it->second.bytes.size()) {
    // The tail goes straight after the new bytes, wherever they end: old "abcdef", new "XY" and
    // offset 4 give "XYef". It must be taken before Put replaces the old contents.
    contents += it->second.bytes.substr(options.keep_tail_from);
  }
  Put(path, contents);
  return FileSaved{};
}

}  // namespace orvane
