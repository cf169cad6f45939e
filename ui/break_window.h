// TFBreak, "Breakpoints": the list of breakpoints with their check marks and,
// for the one selected, its conditions. The window only edits the list the
// run control checks (machine/debug/breakpoints.h) and shows it; a change
// made while the machine runs takes effect at the next tick.
#pragma once

#include <QWidget>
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

inline constexpr const char* kBreakWindowTitle = "Breakpoints";

class TFBreak : public QWidget, public MachineWindow {
 public:
  TFBreak(BreakpointList& breakpoints, Messages& messages, QWidget* parent = nullptr);
  ~TFBreak() override;

  QWidget* widget() override { return this; }
  // Rewrites both lists from the breakpoints.
  void Refresh() override;

  // The commands of the buttons and the context menus.
  void AddBreakpoint();
  void RenameBreakpoint();
  void DeleteBreakpoint();
  void AddCondition();
  void EditCondition();
  void DeleteCondition();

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

  BreakpointList& breakpoints_;
  Messages& messages_;
  QListWidget* list_ = nullptr;        // LBBreak
  QListWidget* conditions_ = nullptr;  // LBCond
  TFBreakCond* dialog_ = nullptr;
  bool filling_ = false;  // the lists are being written: their ticks are not the user's
  WindowPlace place_{*this, kSectionBreak};
};

}  // namespace orvane
