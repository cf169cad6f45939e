/*
 * Passes calls on to the registered windows, going through them by rank, by slot or one at a time
 * by id, and skips the places that are still empty.
 */
#include "ui/window_registry.h"

#include <QWidget>

namespace orvane {

namespace {

// The null test comes first because a window not yet registered leaves a null slot.
bool IsShown(MachineWindow* window) { return window && window->widget()->isVisible(); }

}  // namespace

void WindowRegistry::RefreshVisible() const {
  for (WindowId id : OrderOf(WindowOrder::kRefresh)) {
    if (IsShown(windows_[id])) windows_[id]->Refresh();
  }
}

void WindowRegistry::CommitVisible() const {
  for (WindowId id : OrderOf(WindowOrder::kCommit)) {
    if (IsShown(windows_[id])) windows_[id]->Commit();
  }
}

void WindowRegistry::StartUp(WindowId id) const {
  if (MachineWindow* window = Find(id)) window->StartUp();
}

void WindowRegistry::RaiseVisible() const {
  for (WindowId id : OrderOf(WindowOrder::kRaise)) {
    if (IsShown(windows_[id])) windows_[id]->widget()->raise();
  }
}

void WindowRegistry::HideAll() const {
  for (MachineWindow* window : windows_) {
    if (window) window->widget()->hide();
  }
}

// Hidden windows are included, unlike in the ranked walks.
void WindowRegistry::ReleaseHeldInput() const {
  for (MachineWindow* window : windows_) {
    if (window) window->ReleaseHeldInput();
  }
}

void WindowRegistry::Open(WindowId id) const {
  MachineWindow* window = Find(id);
  if (!window) return;
  // Refreshing before show() means the window does not appear with old contents.
  if (RowOf(id).refresh_on_open) window->Refresh();
  QWidget* w = window->widget();
  w->show();
  w->raise();
  w->activateWindow();
}

}  // namespace orvane
