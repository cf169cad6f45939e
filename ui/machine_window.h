// A window that shows part of the machine. The main window refreshes and
// commits the visible ones in its fixed orders (window_registry.h).
#pragma once

class QWidget;

namespace orvane {

class MachineWindow {
 public:
  virtual ~MachineWindow() = default;
  virtual QWidget* widget() = 0;
  // Redraws the window from the state block.
  virtual void Refresh() {}
  // Writes what the user typed back into the state block.
  virtual void Commit() {}
  // The window's own step of the program's start-up, at its place in the
  // main window's start-up sequence.
  virtual void StartUp() {}
  // Lets go of whatever the user holds down in the window (a watch button),
  // as if the mouse button or key had come up.
  virtual void ReleaseHeldInput() {}
};

}  // namespace orvane
