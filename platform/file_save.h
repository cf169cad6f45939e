// Files the user saves from a window or from orvane-cli (dumps, the system
// variables grid, the report, the trace window's lines), through the one
// save path of FileSystem::Save.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

class FileSystem;

// Writes the bytes as the file's contents. Returns "" on success; otherwise
// the text of the error box, "Could not write " + the file name + ": " + the
// reason ("no space left on device"). A failed save leaves the old file as
// it was.
std::string SaveWholeFile(FileSystem& files, const std::string& file_name, std::string_view bytes);

}  // namespace orvane
