// A listener of the debugger: a program that drives the machine (a script's
// callbacks) and is told of what happened between two ticks, where the
// watchpoints are matched (debug_hooks.h, point 4), never inside a bus
// access. It may read anything, change the machine as a command does, and
// stop the run after the tick; it says which it did, so that every run path
// can look afresh at what it changed before the next tick.
#pragma once

#include <span>

#include "core/access_watch.h"
#include "machine/debug/watchpoints.h"

namespace orvane {

enum class ListenerAnswer : uint8_t {
  kNothing,  // it only looked
  kChanged,  // it changed the machine (memory, registers, inputs, ...)
  kStop,     // the run stops after this tick (whatever it changed)
};

class TickListener {
 public:
  virtual ~TickListener() = default;
  // After a tick: the CPU's writes in it to the addresses listened to
  // (WatchpointList::SetListenedWrites), in the order made, and the hit if a
  // watchpoint took one of the tick's accesses (the run then stops after
  // it whatever the answer). At least one of the two is there.
  virtual ListenerAnswer AfterTick(std::span<const WatchedAccess> writes, const WatchHit* hit) = 0;
};

}  // namespace orvane
