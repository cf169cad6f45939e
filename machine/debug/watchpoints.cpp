/*
 * Keeps the list of watchpoints, marks what they watch in two per-address tables and turns
 * matching accesses into stop requests. Each successful edit of the list, and each new set of
 * listened ranges, ends in Rebuild, which fills both tables anew. Accesses noted during a tick
 * wait in the tables until TakeNoted tests them against the list and empties the notes. Forget
 * drops the notes and the last hit before a run.
 */
#include "machine/debug/watchpoints.h"

#include <algorithm>
#include <cstdio>

namespace orvane {

int32_t WatchSpaceEnd(WatchSpace space) {
  return space == WatchSpace::kCpu ? 0xFFFF : kEepromSize - 1;
}

std::string WatchpointError(const Watchpoint& w) {
  constexpr uint8_t kAllKinds = kAccessRead | kAccessFetch | kAccessWrite;
  if ((w.kinds & kAllKinds) == 0 || (w.kinds & ~kAllKinds) != 0) {
    return "no access to watch: give r, w or x";
  }
  if (w.space == WatchSpace::kEeprom && (w.kinds & kAccessFetch) != 0) {
    return "the EEPROM is only read and written, never fetched from";
  }
  const int32_t last = WatchSpaceEnd(w.space);
  // A start past the last address needs no test here: with the end in bounds it lies past the end,
  // which the next check refuses.
  if (w.start < 0 || w.end > last) {
    char text[64];
    std::snprintf(text, sizeof text, "the addresses are 0000 to %04X", static_cast<unsigned>(last));
    return text;
  }
  if (w.start > w.end) return "the start address is past the end address";
  if (w.value_filter && w.low > w.high) return "the lowest value is above the highest";
  return "";
}

WatchpointList::WatchpointList(Bus& bus, AccessWatch<kEepromSize>& eeprom_watch,
                               const CpuState& cpu, DebugStop& stop)
    : bus_(bus), cpu_watch_(bus.watch()), eeprom_watch_(eeprom_watch), cpu_(cpu), stop_(stop) {
  cpu_watch_.SetAttention(stop.attention_flag());
  eeprom_watch_.SetAttention(stop.attention_flag());
}

std::string WatchpointList::Add(const Watchpoint& watchpoint) {
  std::string error = WatchpointError(watchpoint);
  if (!error.empty()) return error;
  if (size() >= kMaxWatchpoints) return "the list is full (256 watchpoints)";
  list_.push_back(watchpoint);
  Rebuild();
  return "";
}

std::string WatchpointList::Replace(int index, const Watchpoint& watchpoint) {
  if (index < 0 || index >= size()) return "no such watchpoint";
  std::string error = WatchpointError(watchpoint);
  if (!error.empty()) return error;
  list_[index] = watchpoint;
  // The entry that hit is no longer in the list, so the link to it goes; hit_ keeps its own copy.
  if (hit_index_ == index) hit_index_ = -1;
  Rebuild();
  return "";
}

void WatchpointList::Remove(int index) {
  if (index < 0 || index >= size()) return;
  list_.erase(list_.begin() + index);
  if (hit_index_ == index) {
    hit_index_ = -1;
  } else if (hit_index_ > index) {
    // Later entries move down one: with the hit at 3, removing 1 leaves it at 2.
    --hit_index_;
  }
  Rebuild();
}

void WatchpointList::SetEnabled(int index, bool enabled) {
  if (index < 0 || index >= size()) return;
  list_[index].enabled = enabled;
  Rebuild();
}

void WatchpointList::SetListenedWrites(std::vector<AddressRange> ranges) {
  for (AddressRange& r : ranges) {
    r.start = std::max<int32_t>(r.start, 0);
    r.end = std::min<int32_t>(r.end, 0xFFFF);
  }
  // The clamp inverts a range wholly outside the space: 10000 to 10010 becomes 10000 to FFFF and
  // is dropped.
  std::erase_if(ranges, [](const AddressRange& r) { return r.start > r.end; });
  listened_ = std::move(ranges);
  Rebuild();
}

void WatchpointList::Rebuild() {
  // Watchpoints may overlap, so the bits of one cannot be taken out alone; the tables are cleared
  // and refilled from the whole list.
  cpu_watch_.ClearWatched();
  eeprom_watch_.ClearWatched();
  watching_ = false;
  bool fetches = false;
  for (const Watchpoint& w : list_) {
    if (!w.enabled) continue;
    watching_ = true;
    if (w.space == WatchSpace::kCpu && (w.kinds & kAccessFetch) != 0) fetches = true;
    for (int32_t a = w.start; a <= w.end; ++a) {
      if (w.space == WatchSpace::kCpu) {
        cpu_watch_.AddWatched(a, w.kinds);
      } else {
        eeprom_watch_.AddWatched(a, w.kinds);
      }
    }
  }
  for (const AddressRange& r : listened_) {
    for (int32_t a = r.start; a <= r.end; ++a) cpu_watch_.AddWatched(a, kAccessWrite);
  }
  // What decoding finds watched has changed: the decode cache starts afresh.
  if (fetches || fetches_watched_) bus_.NoteFetchWatchChanged();
  fetches_watched_ = fetches;
}

void WatchpointList::TakeNoted() {
  // In a tick the CPU runs before the EEPROM engine: its accesses come first.
  for (int i = 0; i < cpu_watch_.noted(); ++i) Take(WatchSpace::kCpu, cpu_watch_.noted_access(i));
  for (int i = 0; i < eeprom_watch_.noted(); ++i) {
    Take(WatchSpace::kEeprom, eeprom_watch_.noted_access(i));
  }
  cpu_watch_.ForgetNoted();
  eeprom_watch_.ForgetNoted();
}

void WatchpointList::Forget() {
  cpu_watch_.ForgetNoted();
  eeprom_watch_.ForgetNoted();
  hit_.reset();
  hit_index_ = -1;
}

// The table said some enabled watchpoint watches this kind here; the first
// in list order whose value range also holds is the one that stops the run.
void WatchpointList::Take(WatchSpace space, const WatchedAccess& a) {
  if (stop_.requested()) return;  // the tick already stops; the first cause is kept
  for (int i = 0; i < size(); ++i) {
    const Watchpoint& w = list_[i];
    // The tables merge the kinds of all enabled watchpoints at an address, and listened writes are
    // noted too, so each entry's own space, kinds, range and values are tested again.
    if (!w.enabled || w.space != space || (w.kinds & a.kind) == 0) continue;
    if (a.address < w.start || a.address > w.end) continue;
    if (w.value_filter && (a.value < w.low || a.value > w.high)) continue;
    hit_ = WatchHit{i, w, a.address, a.value, a.kind, a.pc};
    hit_index_ = i;
    stop_.Request(StopCause::kWatchpoint);
    return;
  }
}

}  // namespace orvane
