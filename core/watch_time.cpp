/*
 * Puts a time of day straight into the state block's RAM.
 */
#include "core/watch_time.h"

#include "core/number_text.h"
#include "core/state_block.h"

namespace orvane {

void SetWatchTime(StateBlock& state, int hour, int minute, int second) {
  // CPU address less RAM's base gives the index, here 0x17.
  state.ram[0xF017 - 0xF000] = ToBcd(hour);
  state.ram[0xF016 - 0xF000] = ToBcd(minute);
  state.ram[0xF015 - 0xF000] = ToBcd(second);
  state.ram[0xF014 - 0xF000] = 7;
}

}  // namespace orvane
