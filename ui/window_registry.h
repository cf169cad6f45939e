// The windows that take part in running the machine, each at its rank in the
// refresh and commit fan-outs and in the order they are brought to the front
// at start-up (window_list.h). A window joins by registering whenever it is
// built; until then its place is simply empty.
#pragma once

#include <array>

#include "ui/machine_window.h"
#include "ui/window_list.h"

namespace orvane {

class WindowRegistry {
 public:
  void Register(WindowId id, MachineWindow& window) { windows_[id] = &window; }
  MachineWindow* Find(WindowId id) const { return id < kWindowIdCount ? windows_[id] : nullptr; }
  bool Has(WindowId id) const { return Find(id) != nullptr; }

  // Refreshes the visible windows in the fan-out's order.
  void RefreshVisible() const;
  // Commits the visible windows in the fan-out's order.
  void CommitVisible() const;
  // The window's own step of the program's start-up, if it is there.
  void StartUp(WindowId id) const;
  // Brings the visible windows forward so that the last ones end on top.
  void RaiseVisible() const;
  // Hides every registered window (the program is closing).
  void HideAll() const;
  // Every window lets go of what the user holds down in it.
  void ReleaseHeldInput() const;

  // Opening a window from the Window menu or the toolbar: refresh (when its
  // row says so), then show and bring to the front.
  void Open(WindowId id) const;

 private:
  std::array<MachineWindow*, kWindowIdCount> windows_{};
};

}  // namespace orvane
