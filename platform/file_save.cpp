// The one save path of the program (DiskFileSystem::Save), the files written
// as they go and put in place at the end (DiskFileSystem::OpenStreamed), and
// those written as they go in place (the trace).
#include "platform/file_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <vector>

#include "platform/file_system.h"

namespace orvane {

namespace {

constexpr const char* kNoReaderText = "no program is reading the pipe";

FileSaved Saved(FileSaved::Stage stage, std::string reason) {
  FileSaved saved;
  saved.stage = stage;
  saved.reason = std::move(reason);
  return saved;
}

// An open or a create that failed: a missing part of the path is a folder
// that does not exist, since a missing file is created.
FileSaved NotOpened(int error) {
  return Saved(FileSaved::kNotOpened, error == ENOENT ? "no such folder" : FileErrorText(error));
}

std::string FolderPart(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NamePart(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Hidden, with a name no other save uses.
int DiskFileSystem::CreateTemporary(const std::string& target, std::string& temp) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = FolderPart(target) + "." + NamePart(target) + ".saving-" + std::to_string(::getpid()) +
           "-" + std::to_string(counter++);
    // 0666 under the user's umask, as any file the program creates.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

namespace {

// After the rename, so that the new name is on the disk too; a folder that
// cannot be synced changes nothing about the save.
void SyncFolder(const std::string& target) {
  const std::string folder = FolderPart(target);
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

ssize_t DiskFileSystem::WriteSome(int fd, const char* bytes, size_t size) {
  return ::write(fd, bytes, size);
}

int DiskFileSystem::WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    errno = 0;
    const ssize_t n = WriteSome(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return errno != 0 ? errno : EIO;
    done += static_cast<size_t>(n);
  }
  return 0;
}

FileSaved DiskFileSystem::WriteDirectly(const std::string& path, std::string_view bytes,
                                        bool fifo) {
  // Non-blocking: a FIFO without a reader fails at once (ENXIO) instead of
  // waiting for one for ever. Writes then block as usual.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    return error == ENXIO && fifo ? Saved(FileSaved::kNotOpened, kNoReaderText) : NotOpened(error);
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  int error = WriteAll(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  return error == 0 ? FileSaved{} : Saved(FileSaved::kNotWritten, FileErrorText(error));
}

FileSaved DiskFileSystem::WriteInPlace(const std::string& path, std::string_view bytes,
                                       bool truncate) {
  const int fd = ::open(
      path.c_str(),
      O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (truncate ? O_TRUNC : 0), 0666);
  if (fd < 0) return NotOpened(errno);
  int error = WriteAll(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  return error == 0 ? FileSaved{} : Saved(FileSaved::kNotWritten, FileErrorText(error));
}

FileSaved DiskFileSystem::Save(const std::string& path, std::string_view bytes,
                               const SaveOptions& options) {
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return NotOpened(EISDIR);
  if (exists && !S_ISREG(st.st_mode)) return WriteDirectly(path, bytes, S_ISFIFO(st.st_mode));

  // Through a link, the file it names is replaced and the link stays.
  std::string target = path;
  if (exists) {
    if (std::optional<std::string> real = RealPath(path)) target = *real;
  }
  const bool keep_tail = exists && options.keep_tail_from != kNoTail;
  int old_fd = -1;
  if (keep_tail) {
    old_fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // A file that may be written but not read keeps its tail where it is.
    if (old_fd < 0) return WriteInPlace(target, bytes, false);
  }
  std::string temp;
  const int fd = CreateTemporary(target, temp);
  if (fd < 0) {
    if (old_fd >= 0) ::close(old_fd);
    return WriteInPlace(target, bytes, !keep_tail);
  }
  if (exists) {
    ::fchmod(fd, st.st_mode & 07777);
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
      // Only root may give a file away; the file is the user's own then.
    }
  }
  int error = WriteAll(fd, bytes);
  if (error == 0 && old_fd >= 0) {
    std::vector<char> chunk(64 * 1024);
    off_t at = static_cast<off_t>(options.keep_tail_from);
    while (error == 0) {
      const ssize_t n = ::pread(old_fd, chunk.data(), chunk.size(), at);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) error = errno;
      if (n <= 0) break;
      error = WriteAll(fd, std::string_view(chunk.data(), static_cast<size_t>(n)));
      at += n;
    }
  }
  if (old_fd >= 0) ::close(old_fd);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0) {
    BeforeReplace(target);
    if (::rename(temp.c_str(), target.c_str()) != 0) error = errno;
  }
  if (error != 0) {
    ::unlink(temp.c_str());
    return Saved(FileSaved::kNotWritten, FileErrorText(error));
  }
  SyncFolder(target);
  return FileSaved{};
}

// The bytes of a streamed file gather here and reach the file in large
// writes, each at its offset; a seek only moves the position, so the header a
// recorder writes again at its end costs one more write.
class DiskStreamedFile : public StreamedFile {
 public:
  enum Mode {
    kTemporary,  // a temporary file, renamed over the target at the end
    kInPlace,    // the target itself: no temporary file could be made beside it
    kDirect,     // a device or a FIFO
  };
  DiskStreamedFile(DiskFileSystem& disk, int fd, Mode mode, std::string target, std::string temp)
      : disk_(disk), fd_(fd), mode_(mode), target_(std::move(target)), temp_(std::move(temp)) {}
  ~DiskStreamedFile() override { Abandon(); }

  bool Write(const void* bytes, size_t size) override {
    if (failed()) return false;
    if (!buffer_.empty() && position_ != buffer_start_ + buffer_.size() && !Flush()) return false;
    if (buffer_.empty()) buffer_start_ = position_;
    buffer_.append(static_cast<const char*>(bytes), size);
    position_ += size;
    size_ = std::max(size_, position_);
    return buffer_.size() < kBufferBytes || Flush();
  }

  bool Seek(uint64_t offset) override {
    if (failed()) return false;
    position_ = offset;
    return true;
  }

  bool Finish() override {
    if (fd_ < 0) return false;
    int error = Flush() ? 0 : -1;
    if (error == 0 && mode_ != kDirect && ::fsync(fd_) != 0) error = errno;
    if (::close(fd_) != 0 && error == 0) error = errno;
    fd_ = -1;
    if (error == 0 && mode_ == kTemporary) {
      disk_.BeforeReplace(target_);
      if (::rename(temp_.c_str(), target_.c_str()) != 0) error = errno;
    }
    if (error != 0) {
      if (error > 0) Fail(FileErrorText(error));
      if (mode_ == kTemporary) ::unlink(temp_.c_str());
      return false;
    }
    if (mode_ == kTemporary) SyncFolder(target_);
    return true;
  }

  void Abandon() override {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    if (mode_ == kTemporary) ::unlink(temp_.c_str());
  }

 private:
  static constexpr size_t kBufferBytes = 64 * 1024;

  bool Flush() {
    if (failed()) return false;
    if (buffer_.empty()) return true;
    // Only a seek back needs the file's own position moved; a FIFO can follow
    // a recorder that never seeks.
    if (buffer_start_ != file_position_ &&
        ::lseek(fd_, static_cast<off_t>(buffer_start_), SEEK_SET) < 0) {
      return Fail(FileErrorText(errno));
    }
    const int error = disk_.WriteAll(fd_, buffer_);
    if (error != 0) return Fail(FileErrorText(error));
    file_position_ = buffer_start_ + buffer_.size();
    buffer_.clear();
    return true;
  }

  DiskFileSystem& disk_;
  int fd_;
  Mode mode_;
  std::string target_;
  std::string temp_;
  std::string buffer_;
  uint64_t buffer_start_ = 0;   // where the buffer's first byte goes
  uint64_t file_position_ = 0;  // the descriptor's own position
};

std::unique_ptr<StreamedFile> DiskFileSystem::OpenStreamed(const std::string& path,
                                                           std::string& reason) {
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    reason = NotOpened(EISDIR).reason;
    return nullptr;
  }
  if (exists && !S_ISREG(st.st_mode)) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      const int error = errno;
      reason = error == ENXIO && S_ISFIFO(st.st_mode) ? kNoReaderText : NotOpened(error).reason;
      return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return std::make_unique<DiskStreamedFile>(*this, fd, DiskStreamedFile::kDirect, path, "");
  }
  std::string target = path;
  if (exists) {
    if (std::optional<std::string> real = RealPath(path)) target = *real;
  }
  std::string temp;
  int fd = CreateTemporary(target, temp);
  DiskStreamedFile::Mode mode = DiskStreamedFile::kTemporary;
  if (fd < 0) {
    fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                0666);
    if (fd < 0) {
      reason = NotOpened(errno).reason;
      return nullptr;
    }
    mode = DiskStreamedFile::kInPlace;
  } else if (exists) {
    ::fchmod(fd, st.st_mode & 07777);
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
      // Only root may give a file away; the file is the user's own then.
    }
  }
  return std::make_unique<DiskStreamedFile>(*this, fd, mode, target, temp);
}

std::FILE* OpenStreamForWriting(const std::string& path, std::string& reason) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    reason = FileErrorText(EISDIR);
    return nullptr;
  }
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int error = errno;
    reason = error == ENXIO ? kNoReaderText : NotOpened(error).reason;
    return nullptr;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "w");
  if (file == nullptr) {
    reason = FileErrorText(errno);
    ::close(fd);
  }
  return file;
}

std::string SaveWholeFile(FileSystem& files, const std::string& file_name, std::string_view bytes) {
  const FileSaved saved = files.Save(file_name, bytes);
  return saved.ok() ? "" : "Could not write " + file_name + ": " + saved.reason;
}

}  // namespace orvane
