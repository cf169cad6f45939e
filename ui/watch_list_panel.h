// The Breakpoints window's list of watchpoints ("Watchpoints", LBWatch): one
// line each with its check mark, an Add button, and a context menu to edit or
// delete the selected one in the Edit Watchpoint dialog. The watchpoint that
// stopped the last run is shown in square brackets, as a breakpoint that
// fired is.
#pragma once

#include <QWidget>

class QListWidget;
class QListWidgetItem;

namespace orvane {

class Messages;
class TFWatch;
class WatchpointList;

class WatchListPanel : public QWidget {
 public:
  WatchListPanel(WatchpointList& watchpoints, Messages& messages, QWidget* parent);

  void Refresh();
  void AddWatchpoint();
  void EditWatchpoint();
  void DeleteWatchpoint();

 private:
  void Ticked(QListWidgetItem* item);
  int Selected() const;

  WatchpointList& watchpoints_;
  Messages& messages_;
  QListWidget* list_ = nullptr;
  TFWatch* dialog_ = nullptr;
  bool filling_ = false;  // the list is being written: its ticks are not the user's
};

}  // namespace orvane
