/*
 * Chooses the disk for the program's files and finds the executable's own directory.
 */
#include "platform/host_files.h"

#include <filesystem>

#include "platform/file_system.h"

namespace orvane {

FileSystem& HostFiles::disk() const { return file_system ? *file_system : HostDisk(); }

std::string ExecutableDirectory() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "./";
  std::string dir = exe.parent_path().string();
  // /opt/a/run gives /opt/a/, while a program in / keeps its one slash.
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace orvane
