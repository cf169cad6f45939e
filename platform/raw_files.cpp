#include "platform/raw_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace orvane {

bool WriteAtStartOfFile(const std::string& file_name, const void* bytes, size_t size) {
  // Write only, so a file without read permission opens too; no O_TRUNC.
  const int fd = ::open(file_name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const char* next = static_cast<const char*>(bytes);
  size_t left = size;
  bool ok = true;
  while (left > 0) {
    const ssize_t written = ::write(fd, next, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      ok = false;
      break;
    }
    next += written;
    left -= static_cast<size_t>(written);
  }
  return ::close(fd) == 0 && ok;
}

}  // namespace orvane
