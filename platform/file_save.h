// Files the user saves from a window or from orvane-cli (dumps, the system
// variables grid): the file is created or truncated and written whole. A save
// that fails says so and leaves no half-written file behind.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// Writes the bytes into the file. Returns "" on success; otherwise the text
// of the error box: "Could not write " + the file name when the file cannot
// be opened, or the system's input/output message when writing fails, in
// which case the partly written file is removed.
std::string SaveWholeFile(const std::string& file_name, std::string_view bytes);

}  // namespace orvane
