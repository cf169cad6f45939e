/*
 * Injects faults into saves by overriding steps of DiskFileSystem: the write, the making of the
 * temporary file and the moment before the replace. Helpers beside it make odd files and end the
 * process when work hangs. The byte count runs on across saves until FailWritesAfter resets it.
 */
#include "tests/support/failing_disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <stdexcept>
#include <thread>

namespace orvane::testing {

ssize_t FailingDisk::WriteSome(int fd, const char* bytes, size_t size) {
  if (written_ >= fail_after_) {
    errno = fail_error_;
    return -1;
  }
  // Shortens the write that crosses the limit, so the error falls on the next call: with a limit
  // of 10, two writes of 8 bytes pass on 8 and 2, and a third fails.
  const size_t allowed = fail_after_ == SIZE_MAX ? size : std::min(size, fail_after_ - written_);
  const ssize_t n = DiskFileSystem::WriteSome(fd, bytes, allowed);
  if (n > 0) written_ += static_cast<size_t>(n);
  return n;
}

int FailingDisk::CreateTemporary(const std::string& target, std::string& temp) {
  if (refuse_temporary_) {
    errno = EACCES;
    return -1;
  }
  return DiskFileSystem::CreateTemporary(target, temp);
}

void FailingDisk::BeforeReplace(const std::string& target) {
  ++replaced_;
  if (on_replace_) on_replace_(target);
}

void MakeFifo(const std::string& path) {
  if (::mkfifo(path.c_str(), 0666) != 0) throw std::runtime_error("mkfifo failed: " + path);
}

void MakeSparseFile(const std::string& path, uint64_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0) {
    throw std::runtime_error("could not make the sparse file " + path);
  }
  ::close(fd);
}

void WithinSeconds(int seconds, const std::function<void()>& work) {
  std::packaged_task<void()> task(work);
  std::future<void> done = task.get_future();
  std::thread thread(std::move(task));
  if (done.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
    std::fprintf(stderr, "FAILED: the work did not end within %d seconds (it blocks)\n", seconds);
    // Joining would hang here, and destroying a joinable thread would call terminate.
    std::_Exit(1);
  }
  thread.join();
  done.get();  // passes on what the work threw
}

// A process has one alarm, so a second watchdog replaces the first, and destroying either cancels
// it.
AlarmWatchdog::AlarmWatchdog(unsigned seconds) { ::alarm(seconds); }
AlarmWatchdog::~AlarmWatchdog() { ::alarm(0); }

bool PermissionsAreIgnored() { return ::geteuid() == 0; }

}  // namespace orvane::testing
