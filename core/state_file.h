// State files (*.sta): the 35,872 bytes of the state block, raw, in block
// order; no header, no version, no checksum.
#pragma once

#include <string>

#include "core/state_block.h"

namespace orvane {

class FileSystem;
class Messages;

// Saves the block as the start of the file: an existing longer file keeps its
// bytes beyond the block. The new file takes the old one's place only once it
// is whole, so a failure leaves the old file as it was. A file that cannot be
// opened or created shows "Could not open the file for writing"; a write that
// fails "Could not write " + the name + ": " + the reason. False on failure.
bool WriteStateFile(FileSystem& files, const StateBlock& block, const std::string& file_name,
                    Messages& messages);

// Reads the first 35,872 bytes of the file into the block. A file that cannot
// be opened (missing, unreadable, a FIFO or a device) leaves the block as it
// was without a word; so does, with "Invalid state file: " + the name + ": "
// + why, a folder, a shorter file, or one whose emulated time is not a
// number from 0 to 10^12 ms.
bool ReadStateFile(const FileSystem& files, StateBlock& block, const std::string& file_name,
                   Messages& messages);

}  // namespace orvane
