#include "ui/window_registry.h"

#include <QWidget>

namespace orvane {

namespace {

constexpr WindowId kRefreshOrder[] = {
    kWindowMemory, kWindowCpu,         kWindowDisplay,   kWindowClockTimer,
    kWindowEeprom, kWindowPorts,       kWindowStopwatch, kWindowBuzzer,
    kWindowSvd,    kWindowBreakpoints, kWindowSystem,    kWindowCurrentWristapp,
    kWindowTrace,
};

constexpr WindowId kCommitOrder[] = {
    kWindowCpu, kWindowClockTimer, kWindowMemory, kWindowStopwatch, kWindowSvd, kWindowUsb,
};

constexpr WindowId kRaiseOrder[] = {
    kWindowMemory, kWindowBuzzer,         kWindowClockTimer, kWindowStopwatch,
    kWindowCpu,    kWindowEeprom,         kWindowPorts,      kWindowDisplay,
    kWindowSvd,    kWindowBreakpoints,    kWindowSystem,     kWindowCurrentWristapp,
    kWindowReport, kWindowManageWristapp, kWindowTrace,
};

bool IsShown(MachineWindow* window) { return window && window->widget()->isVisible(); }

}  // namespace

void WindowRegistry::RefreshVisible() const {
  for (WindowId id : kRefreshOrder) {
    if (IsShown(windows_[id])) windows_[id]->Refresh();
  }
}

void WindowRegistry::CommitVisible() const {
  for (WindowId id : kCommitOrder) {
    if (IsShown(windows_[id])) windows_[id]->Commit();
  }
}

void WindowRegistry::StartUp(WindowId id) const {
  if (MachineWindow* window = Find(id)) window->StartUp();
}

void WindowRegistry::RaiseVisible() const {
  for (WindowId id : kRaiseOrder) {
    if (IsShown(windows_[id])) windows_[id]->widget()->raise();
  }
}

void WindowRegistry::HideAll() const {
  for (MachineWindow* window : windows_) {
    if (window) window->widget()->hide();
  }
}

void WindowRegistry::ReleaseHeldInput() const {
  for (MachineWindow* window : windows_) {
    if (window) window->ReleaseHeldInput();
  }
}

void WindowRegistry::Open(WindowId id) const {
  MachineWindow* window = Find(id);
  if (!window) return;
  if (id != kWindowUsb && id != kWindowReport) window->Refresh();
  QWidget* w = window->widget();
  w->show();
  w->raise();
  w->activateWindow();
}

}  // namespace orvane
