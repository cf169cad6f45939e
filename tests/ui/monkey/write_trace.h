// What a traced program wrote, from strace's per-thread output files
// (strace -ff -y -e trace=<WriteSyscalls()>): every file or folder created,
// opened for writing, renamed, linked, truncated or removed, with its path
// made absolute.
#pragma once

#include <string>
#include <vector>

namespace orvane::monkey {

// The system calls to trace, for strace's -e trace=.
const char* WriteSyscalls();

// The successful writes of every trace file in the folder, as
// "syscall /absolute/path"; relative paths are taken from the descriptor
// strace names or else from cwd.
std::vector<std::string> TracedWrites(const std::string& trace_dir, const std::string& cwd);

// The writes whose path is outside the folder (and not a device, /proc or
// /sys entry).
std::vector<std::string> WritesOutside(const std::vector<std::string>& writes,
                                       const std::string& folder);

}  // namespace orvane::monkey
