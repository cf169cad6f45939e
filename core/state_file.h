// State files (*.sta): the 35,872 bytes of the state block, raw, in block
// order; no header, no version, no checksum.
#pragma once

#include <string>

#include "core/state_block.h"

namespace orvane {

class Messages;

// Writes the block at the start of the file (an existing longer file keeps its
// bytes beyond the block). On failure shows "Could not open the file for
// writing" and returns false.
bool WriteStateFile(const StateBlock& block, const std::string& file_name, Messages& messages);

// Reads the first 35,872 bytes of the file into the block. A file that cannot
// be opened leaves the block as it was; so does a shorter file, or one whose
// emulated time is not a number from 0 to 10^12 ms, which is refused with
// "Invalid state file: " and its name.
bool ReadStateFile(StateBlock& block, const std::string& file_name, Messages& messages);

}  // namespace orvane
