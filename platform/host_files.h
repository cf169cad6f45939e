// Where the program's own files live and what the command line named. Each
// test points the program directory at a folder of its own.
#pragma once

#include <string>

namespace orvane {

class FileSystem;

struct HostFiles {
  // Directory of the program file, with a trailing separator. Holds Orvn.cfg,
  // the ROM images and the fast-state files.
  std::string program_dir;
  // The one optional command-line argument: a ROM image to load at 0.
  std::string rom_argument;
  bool has_rom_argument = false;

  // The disk every file of the program is read from and saved to; the
  // host's own when none is given (tests give one that fails on purpose).
  FileSystem* file_system = nullptr;

  std::string InProgramDir(const std::string& name) const { return program_dir + name; }
  FileSystem& disk() const;
};

// Directory of the running executable (from /proc/self/exe), with a trailing /.
std::string ExecutableDirectory();

}  // namespace orvane
