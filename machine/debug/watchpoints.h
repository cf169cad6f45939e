// Memory watchpoints: each watches a range of the CPU's address space or of
// the EEPROM array for reads, writes or instruction fetches, optionally only
// for values in a range, and stops a run after the tick of the access. The
// list keeps the watch tables of the bus and the EEPROM engine equal to the
// OR of its enabled watchpoints, so an access to an unwatched address costs
// the one table look-up and nothing more (debug_hooks.h, points 1 and 2).
// Watchpoints last as long as the program; reset and state loads keep them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/access_watch.h"
#include "core/bus.h"
#include "core/state_block.h"
#include "machine/debug/debug_hooks.h"

namespace orvane {

enum class WatchSpace : uint8_t { kCpu, kEeprom };

inline constexpr int kMaxWatchpoints = 256;

struct Watchpoint {
  bool enabled = true;
  WatchSpace space = WatchSpace::kCpu;
  uint8_t kinds = kAccessWrite;  // OR of the access kinds watched
  int32_t start = 0;             // first address watched
  int32_t end = 0;               // last address watched, start <= end
  bool value_filter = false;     // when set, only values low..high count
  uint8_t low = 0;
  uint8_t high = 0xFF;

  bool operator==(const Watchpoint&) const = default;
};

// The highest address of a space: FFFF for the CPU, 7FFF for the EEPROM.
int32_t WatchSpaceEnd(WatchSpace space);
// Why a watchpoint cannot be set, or "" when it can: no kind, a kind the
// space has not (the EEPROM is never fetched from), an address outside the
// space, start past end, low past high.
std::string WatchpointError(const Watchpoint& watchpoint);

// The access that stopped a run.
struct WatchHit {
  int index;              // the watchpoint's place in the list
  Watchpoint watchpoint;  // as it was then
  int32_t address;
  uint8_t value;
  uint8_t kind;  // the access: 1 read, 2 fetch, 4 write
  uint16_t pc;   // the instruction that made it (AccessPc)
};

class WatchpointList {
 public:
  // The bus's watch table is its own; the bus is also told when the fetches
  // watched change (Bus::NoteFetchWatchChanged), so that no path decodes a
  // watched fetch from what it decoded before.
  WatchpointList(Bus& bus, AccessWatch<kEepromSize>& eeprom_watch, const CpuState& cpu,
                 DebugStop& stop);

  int size() const { return static_cast<int>(list_.size()); }
  const Watchpoint& at(int index) const { return list_[index]; }

  // Each answers "" or why nothing changed (the watchpoint's error, a full
  // list, an index outside the list).
  std::string Add(const Watchpoint& watchpoint);
  std::string Replace(int index, const Watchpoint& watchpoint);
  void Remove(int index);
  void SetEnabled(int index, bool enabled);

  // True while an enabled watchpoint exists.
  bool Watching() const { return watching_; }

  // The CPU addresses whose writes (kind 4) are noted for the debugger's
  // listener (debug_listener.h), ranges start..end included; they stop no
  // run by themselves. Replaces the ranges given before; none: no listening.
  struct AddressRange {
    int32_t start;
    int32_t end;
  };
  void SetListenedWrites(std::vector<AddressRange> ranges);
  bool Listening() const { return !listened_.empty(); }
  bool ListenedWrite(int32_t address) const {
    for (const AddressRange& r : listened_) {
      if (address >= r.start && address <= r.end) return true;
    }
    return false;
  }

  // After a tick: the accesses the bus and the EEPROM engine noted are
  // matched against the list, and the first that an enabled watchpoint
  // takes (its value range too) asks for the stop.
  void TakeNoted();
  // Forgets the notes and the hit: a run begins.
  void Forget();
  // The hit that made the current stop request, if a watchpoint made it;
  // its index is the watchpoint's place in the list at the time.
  const std::optional<WatchHit>& hit() const { return hit_; }
  // The place in the list, as it is now, of the watchpoint that made the
  // hit; -1 when there is no hit or that watchpoint was edited or deleted.
  int hit_index() const { return hit_index_; }

 private:
  void Rebuild();
  void Take(WatchSpace space, const WatchedAccess& access);

  Bus& bus_;
  AccessWatch<65536>& cpu_watch_;
  AccessWatch<kEepromSize>& eeprom_watch_;
  const CpuState& cpu_;
  DebugStop& stop_;
  std::vector<Watchpoint> list_;
  std::vector<AddressRange> listened_;
  bool watching_ = false;
  bool fetches_watched_ = false;
  std::optional<WatchHit> hit_;
  int hit_index_ = -1;
};

}  // namespace orvane
