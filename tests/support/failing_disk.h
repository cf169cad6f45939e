// The host's disk with faults where a test wants them: a write that fails
// with a chosen error once so many bytes of a save are written, a kill in the
// moment between the finished temporary file and its rename, a folder that
// takes no temporary file. Also the odd files the readers must survive.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/file_system.h"

namespace orvane::testing {

class FailingDisk : public DiskFileSystem {
 public:
  // Writes fail with error once bytes more have been written, as on a disk
  // that fills up.
  void FailWritesAfter(size_t bytes, int error = ENOSPC) {
    written_ = 0;
    fail_after_ = bytes;
    fail_error_ = error;
  }
  // Called between the flushed temporary file and its rename (a test kills
  // the process there).
  void OnReplace(std::function<void(const std::string&)> hook) { on_replace_ = std::move(hook); }
  // No temporary file can be made beside any target.
  void RefuseTemporaryFiles() { refuse_temporary_ = true; }

  int saves_replaced() const { return replaced_; }

 protected:
  ssize_t WriteSome(int fd, const char* bytes, size_t size) override;
  int CreateTemporary(const std::string& target, std::string& temp) override;
  void BeforeReplace(const std::string& target) override;

 private:
  size_t fail_after_ = SIZE_MAX;
  int fail_error_ = 0;
  size_t written_ = 0;
  bool refuse_temporary_ = false;
  int replaced_ = 0;
  std::function<void(const std::string&)> on_replace_;
};

// A FIFO at the path (no program at its other end).
void MakeFifo(const std::string& path);
// A file of that length without its bytes on the disk (a hole).
void MakeSparseFile(const std::string& path, uint64_t size);

// Runs the work, ending the test program with a failure when it has not
// returned within the seconds: a read or a save that blocks would otherwise
// hang the whole suite.
void WithinSeconds(int seconds, const std::function<void()>& work);

// Ends the test program (SIGALRM) when it is still alive after the seconds:
// the watchdog of work that must stay on the main thread, such as windows.
class AlarmWatchdog {
 public:
  explicit AlarmWatchdog(unsigned seconds);
  ~AlarmWatchdog();
  AlarmWatchdog(const AlarmWatchdog&) = delete;
  AlarmWatchdog& operator=(const AlarmWatchdog&) = delete;
};

// True when the process may ignore file permissions (root), so a test of a
// permission that root overrides has nothing to see.
bool PermissionsAreIgnored();

}  // namespace orvane::testing
