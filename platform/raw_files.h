// Raw byte files written in place, as state files are (and as dumps may be).
#pragma once

#include <cstddef>
#include <string>

namespace orvane {

// Writes the bytes at the start of the file: an existing file is opened for
// writing only and not cut short (its bytes past them stay), so a file that
// may be written but not read is saved over too; a missing file is created.
// False when the file can be neither opened nor created, or the bytes could
// not all be written.
bool WriteAtStartOfFile(const std::string& file_name, const void* bytes, size_t size);

}  // namespace orvane
