// TFBreak, "Breakpoints": the list of breakpoints with their check marks and,
// for the one selected, its conditions; below them the list of watchpoints
// (ui/watch_list_panel.h). The window only edits the lists the run control
// and the machine's debugger aids check (machine/debug/breakpoints.h,
// watchpoints.h) and shows them; a change made while the machine runs takes
// effect at the next tick.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "ui/machine_window.h"
#include "ui/window_place.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace orvane {

class BreakpointList;
class Messages;
class TFBreakCond;
class WatchListPanel;
class WatchpointList;

inline constexpr const char* kBreakWindowTitle = "Breakpoints";

class TFBreak : public QWidget, public MachineWindow {
 public:
  TFBreak(BreakpointList& breakpoints, WatchpointList& watchpoints, Messages& messages,
          QWidget* parent = nullptr);
  ~TFBreak() override;

  QWidget* widget() override { return this; }
  // Rewrites the lists from the breakpoints and the watchpoints.
  void Refresh() override;

  // The commands of the buttons and the context menus.
  void AddBreakpoint();
  void RenameBreakpoint();
  void DeleteBreakpoint();
  void AddCondition();
  void EditCondition();
  void DeleteCondition();
  WatchListPanel& watchpoints() { return *watches_; }
  // Called after the window changed the breakpoints, so that the CPU
  // window's dots follow.
  void SetBreakpointsChanged(std::function<void()> changed) { changed_ = std::move(changed); }

  // Section Break: Visible, Top and Left.
  WindowPlace& place() { return place_; }

 private:
  void FillConditions();
  void BreakpointTicked(QListWidgetItem* item);
  void ConditionTicked(QListWidgetItem* item);
  // An input box; false on Cancel.
  bool AskName(const char* title, QString& name);
  int SelectedBreakpoint() const;
  int SelectedCondition() const;
  void Changed() {
    if (changed_) changed_();
  }

  BreakpointList& breakpoints_;
  Messages& messages_;
  QListWidget* list_ = nullptr;        // LBBreak
  QListWidget* conditions_ = nullptr;  // LBCond
  TFBreakCond* dialog_ = nullptr;
  WatchListPanel* watches_ = nullptr;
  bool filling_ = false;    // the lists are being written: their ticks are not the user's
  int conditions_of_ = -1;  // the breakpoint whose conditions LBCond shows
  std::function<void()> changed_;
  WindowPlace place_{*this, kWindowBreakpoints};
};

}  // namespace orvane
