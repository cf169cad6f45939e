/*
 * Shows the watchpoints as a list with check marks and carries the user's changes back into the
 * WatchpointList. Row i stands for watchpoint i, so a row number serves as an index. Adding,
 * editing and deleting change the WatchpointList first and then call Refresh to rewrite the rows.
 * Ticks go the other way, from the rows to the watchpoints through Ticked, which filling_ silences
 * while Refresh is writing.
 */
#include "ui/watch_list_panel.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "machine/debug/debug_text.h"
#include "machine/debug/watchpoints.h"
#include "platform/messages.h"
#include "ui/watch_dialog.h"

namespace orvane {

WatchListPanel::WatchListPanel(WatchpointList& watchpoints, Messages& messages, QWidget* parent)
    : QWidget(parent), watchpoints_(watchpoints), messages_(messages) {
  list_ = new QListWidget(this);
  list_->setObjectName("LBWatch");
  list_->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* add = new QPushButton("A&dd", this);
  add->setObjectName("BAddWatch");
  // One dialog serves both adding and editing; each Edit call fills it anew.
  dialog_ = new TFWatch(messages_, this);
  auto item = [this](const char* caption, const char* name) {
    auto* action = new QAction(caption, list_);
    action->setObjectName(name);
    list_->addAction(action);
    return action;
  };
  connect(item("&Edit...", "MenuEditWatch"), &QAction::triggered, this,
          &WatchListPanel::EditWatchpoint);
  connect(item("&Delete", "MenuDeleteWatch"), &QAction::triggered, this,
          &WatchListPanel::DeleteWatchpoint);
  connect(add, &QPushButton::clicked, this, &WatchListPanel::AddWatchpoint);
  // itemChanged also reports changes of text and flags, not just ticks, which is why Ticked needs
  // the filling_ guard.
  connect(list_, &QListWidget::itemChanged, this, &WatchListPanel::Ticked);
  connect(list_, &QListWidget::itemDoubleClicked, this, &WatchListPanel::EditWatchpoint);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(new QLabel("Watchpoints", this), 0, 0);
  grid->addWidget(list_, 1, 0);
  grid->addWidget(add, 1, 1, Qt::AlignTop);
  grid->setColumnStretch(0, 1);
  Refresh();
}

int WatchListPanel::Selected() const {
  // currentRow is -1 when no row is current. The upper bound covers a list that has become shorter
  // since the last Refresh.
  const int row = list_->currentRow();
  return row >= 0 && row < watchpoints_.size() ? row : -1;
}

void WatchListPanel::Refresh() {
  // Writing a row emits itemChanged. Without this guard Ticked would run halfway through and copy
  // check marks from before the change onto the watchpoints now at those rows.
  filling_ = true;
  while (list_->count() > watchpoints_.size()) delete list_->takeItem(list_->count() - 1);
  while (list_->count() < watchpoints_.size()) list_->addItem(new QListWidgetItem);
  const int stopped = watchpoints_.hit_index();
  for (int i = 0; i < watchpoints_.size(); ++i) {
    const Watchpoint& w = watchpoints_.at(i);
    std::string text = WatchpointText(w);
    if (i == stopped) text = "[" + text + "]";
    QListWidgetItem* line = list_->item(i);
    line->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    line->setText(QString::fromStdString(text));
    line->setCheckState(w.enabled ? Qt::Checked : Qt::Unchecked);
  }
  filling_ = false;
}

// A tick sets the enabled mark of every watchpoint from its box.
void WatchListPanel::Ticked(QListWidgetItem*) {
  if (filling_) return;
  for (int i = 0; i < list_->count() && i < watchpoints_.size(); ++i) {
    const bool ticked = list_->item(i)->checkState() == Qt::Checked;
    // Only marks that differ are set, so one tick does not call SetEnabled for every row.
    if (watchpoints_.at(i).enabled != ticked) watchpoints_.SetEnabled(i, ticked);
  }
}

void WatchListPanel::AddWatchpoint() {
  // Checked before the dialog opens, so the user does not fill it in for nothing.
  if (watchpoints_.size() >= kMaxWatchpoints) {
    messages_.Info("The list holds " + std::to_string(kMaxWatchpoints) +
                   " watchpoints: delete one to add another.");
    return;
  }
  Watchpoint w;  // a write to the first byte of the watch's RAM
  w.start = w.end = 0xF000;
  if (!dialog_->Edit(w)) return;
  watchpoints_.Add(w);  // the dialog let only a good one through
  Refresh();
  // Selected after Refresh, because the new row does not exist before it.
  list_->setCurrentRow(watchpoints_.size() - 1);
}

void WatchListPanel::EditWatchpoint() {
  const int i = Selected();
  if (i < 0) return;
  Watchpoint w = watchpoints_.at(i);
  if (!dialog_->Edit(w)) return;
  // The index was taken before the dialog opened, so the list must not be reordered or shortened
  // while it is open.
  watchpoints_.Replace(i, w);
  Refresh();
}

void WatchListPanel::DeleteWatchpoint() {
  const int i = Selected();
  // With no row selected the question is not asked.
  if (i < 0 || !messages_.ConfirmOkCancel("Are you sure?")) return;
  watchpoints_.Remove(i);
  Refresh();
}

}  // namespace orvane
