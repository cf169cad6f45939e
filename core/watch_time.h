// Setting the watch's time of day, as the Options dialog's "Set Time" does.
#pragma once

namespace orvane {

struct StateBlock;

// Writes hour, minute and second as packed BCD to RAM 0xF017, 0xF016 and
// 0xF015 and 7 to 0xF014, directly into the block (no bus, no access flags),
// whether or not the machine runs. The watch's own software picks it up.
void SetWatchTime(StateBlock& state, int hour, int minute, int second);

}  // namespace orvane
