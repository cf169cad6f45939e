#include "ui/break_window.h"

#include <QAction>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "machine/debug/breakpoint_text.h"
#include "machine/debug/breakpoints.h"
#include "platform/messages.h"
#include "ui/break_cond_dialog.h"
#include "ui/register_window.h"
#include "ui/watch_list_panel.h"

namespace orvane {

namespace {

constexpr int kBreakpointListWidth = 160;

QListWidget* CheckList(const char* name, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  // With this policy a right click shows the list's own actions, the ones MenuItem() adds to it.
  list->setContextMenuPolicy(Qt::ActionsContextMenu);
  return list;
}

QAction* MenuItem(const char* caption, const char* name, QWidget* owner) {
  auto* action = new QAction(caption, owner);
  action->setObjectName(name);
  owner->addAction(action);
  return action;
}

// Rewrites a line only where it differs: an item that stays as it was keeps
// a press on it alive, so that the release still ticks its box.
void ShowLine(QListWidgetItem* item, const std::string& text, bool ticked) {
  constexpr Qt::ItemFlags kFlags =
      Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
  if (item->flags() != kFlags) item->setFlags(kFlags);
  item->setText(QString::fromStdString(text));  // no change, no signal
  item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// The list made `count` lines long, lines added or removed at its end only.
void KeepLines(QListWidget* list, int count) {
  while (list->count() > count) delete list->takeItem(list->count() - 1);
  while (list->count() < count) list->addItem(new QListWidgetItem);
}

}  // namespace

TFBreak::TFBreak(BreakpointList& breakpoints, WatchpointList& watchpoints, Messages& messages,
                 QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      breakpoints_(breakpoints),
      messages_(messages) {
  setObjectName("TFBreak");
  setWindowTitle(kBreakWindowTitle);
  list_ = CheckList("LBBreak", this);
  list_->setFixedWidth(kBreakpointListWidth);
  conditions_ = CheckList("LBCond", this);
  auto button = [this](const char* caption, const char* name) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    return b;
  };
  QPushButton* add = button("&Add", "BAdd");
  QPushButton* remove = button("&Delete", "BDelete");
  QPushButton* add_condition = button("&Add", "BAddCond");
  QPushButton* remove_condition = button("&Delete", "BDeleteCond");
  // The buttons stand at the top beside their list, Add above Delete.
  auto column = [](QPushButton* first, QPushButton* second) {
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(first);
    buttons->addWidget(second);
    buttons->addStretch();
    return buttons;
  };
  dialog_ = new TFBreakCond(messages_, this);
  watches_ = new WatchListPanel(watchpoints, messages_, this);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Breakpoints", this), 0, 0);
  grid->addWidget(list_, 1, 0);
  grid->addLayout(column(add, remove), 1, 1);
  grid->addWidget(new QLabel("Conditions", this), 0, 2);
  grid->addWidget(conditions_, 1, 2);
  grid->addLayout(column(add_condition, remove_condition), 1, 3);
  grid->addWidget(watches_, 2, 0, 1, 4);
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(1, 1);
  grid->setRowStretch(2, 1);
  resize(640, 360);

  connect(add, &QPushButton::clicked, this, &TFBreak::AddBreakpoint);
  connect(remove, &QPushButton::clicked, this, &TFBreak::DeleteBreakpoint);
  connect(add_condition, &QPushButton::clicked, this, &TFBreak::AddCondition);
  connect(remove_condition, &QPushButton::clicked, this, &TFBreak::DeleteCondition);
  connect(MenuItem("&Rename...", "MenuRename", list_), &QAction::triggered, this,
          &TFBreak::RenameBreakpoint);
  connect(MenuItem("&Delete", "MenuDelete", list_), &QAction::triggered, this,
          &TFBreak::DeleteBreakpoint);
  connect(MenuItem("&Edit...", "MenuEditCond", conditions_), &QAction::triggered, this,
          &TFBreak::EditCondition);
  connect(MenuItem("&Delete", "MenuDeleteCond", conditions_), &QAction::triggered, this,
          &TFBreak::DeleteCondition);
  connect(list_, &QListWidget::currentRowChanged, this, [this] {
    if (!filling_) FillConditions();
  });
  connect(list_, &QListWidget::itemChanged, this, &TFBreak::BreakpointTicked);
  connect(conditions_, &QListWidget::itemChanged, this, &TFBreak::ConditionTicked);
}

TFBreak::~TFBreak() = default;

// Gives -1 when no row is selected or the row has no breakpoint behind it, as when breakpoints
// have gone since the last Refresh().
int TFBreak::SelectedBreakpoint() const {
  const int row = list_->currentRow();
  return row >= 0 && row < breakpoints_.size() ? row : -1;
}

// A result of 0 or more also proves that a breakpoint is selected, which is why EditCondition()
// and DeleteCondition() test only this one.
int TFBreak::SelectedCondition() const {
  const int b = SelectedBreakpoint();
  const int row = conditions_->currentRow();
  return b >= 0 && row >= 0 && row < breakpoints_[b].condition_count ? row : -1;
}

void TFBreak::Refresh() {
  filling_ = true;
  KeepLines(list_, breakpoints_.size());
  for (int i = 0; i < breakpoints_.size(); ++i) {
    ShowLine(list_->item(i), BreakpointText(breakpoints_[i]), breakpoints_[i].enabled);
  }
  filling_ = false;
  FillConditions();
  watches_->Refresh();
}

// The lines the rebuild of the list gives, one per condition of the
// selected breakpoint, with the line that was selected selected again (the
// first line when none was, or it is gone). A refresh rewrites the lines in
// place, adding or removing them at the end, so that a click on a box whose
// press and release straddle a refresh (one every 38 ms while the watch
// runs) still ticks it; the list is emptied and filled afresh only when
// another breakpoint is selected.
void TFBreak::FillConditions() {
  filling_ = true;
  const int kept = conditions_->currentRow();
  const int b = SelectedBreakpoint();
  if (b != conditions_of_) {
    conditions_->clear();
    conditions_of_ = b;
  }
  const int count = b >= 0 ? breakpoints_[b].condition_count : 0;
  KeepLines(conditions_, count);
  for (int k = 0; k < count; ++k) {
    const BreakCondition& condition = breakpoints_[b].conditions[k];
    ShowLine(conditions_->item(k), ConditionText(condition), condition.enabled);
  }
  if (count > 0) {
    const int row = kept >= 0 && kept < count ? kept : 0;
    if (conditions_->currentRow() != row) conditions_->setCurrentRow(row);
  }
  filling_ = false;
}

// A tick sets the enabled field of every breakpoint from its box.
void TFBreak::BreakpointTicked(QListWidgetItem*) {
  if (filling_) return;
  bool changed = false;
  for (int i = 0; i < list_->count() && i < breakpoints_.size(); ++i) {
    const bool ticked = list_->item(i)->checkState() == Qt::Checked;
    if (breakpoints_[i].enabled != ticked) {
      breakpoints_.SetEnabled(i, ticked);
      changed = true;
    }
  }
  if (changed) Changed();
}

void TFBreak::ConditionTicked(QListWidgetItem*) {
  const int b = SelectedBreakpoint();
  if (filling_ || b < 0) return;
  bool changed = false;
  for (int k = 0; k < conditions_->count() && k < breakpoints_[b].condition_count; ++k) {
    const bool ticked = conditions_->item(k)->checkState() == Qt::Checked;
    if (breakpoints_[b].conditions[k].enabled != ticked) {
      breakpoints_.SetConditionEnabled(b, k, ticked);
      changed = true;
    }
  }
  if (changed) Changed();
}

bool TFBreak::AskName(const char* title, QString& name) {
  QInputDialog input(this);
  input.setObjectName("InputName");
  input.setWindowTitle(title);
  input.setLabelText("Name");
  input.setTextValue(name);
  // The box's own size would cut "New Breakpoint" short in the title bar.
  // Its layout sets its minimum size from what it holds, so the label holds
  // the room.
  if (auto* label = input.findChild<QLabel*>()) label->setMinimumWidth(TitleBarWidth(input));
  if (input.exec() != QDialog::Accepted) return false;
  name = input.textValue();
  return true;
}

void TFBreak::AddBreakpoint() {
  // Checked first, so that no name is asked for when it could not be used.
  if (breakpoints_.size() >= kMaxBreakpoints) {
    messages_.Info(BreakpointListFullText());
    return;
  }
  QString name = QString("breakpoint %1").arg(breakpoints_.size() + 1);
  if (!AskName("New Breakpoint", name)) return;
  breakpoints_.Add(name.toStdString());
  Refresh();
  // The row to select exists only once Refresh() has added it.
  list_->setCurrentRow(breakpoints_.size() - 1);
  FillConditions();
}

void TFBreak::RenameBreakpoint() {
  const int b = SelectedBreakpoint();
  if (b < 0) return;
  QString name = QString::fromStdString(breakpoints_[b].name);
  if (!AskName("Rename Breakpoint", name)) return;
  breakpoints_.Rename(b, name.toStdString());
  Refresh();
}

void TFBreak::DeleteBreakpoint() {
  const int b = SelectedBreakpoint();
  if (b < 0 || !messages_.ConfirmOkCancel("Are you sure?")) return;
  breakpoints_.Remove(b);
  Refresh();
  Changed();
}

void TFBreak::AddCondition() {
  const int b = SelectedBreakpoint();
  if (b < 0 || breakpoints_[b].condition_count >= kMaxConditions) return;
  BreakCondition condition;  // PC inside the watch's RAM
  if (!dialog_->Edit(condition)) return;
  breakpoints_.AddCondition(b, condition);
  FillConditions();
  Changed();
}

void TFBreak::EditCondition() {
  const int b = SelectedBreakpoint();
  const int k = SelectedCondition();
  if (k < 0) return;
  BreakCondition condition = breakpoints_[b].conditions[k];
  if (!dialog_->Edit(condition)) return;
  breakpoints_.EditCondition(b, k, condition);
  FillConditions();
  Changed();
}

void TFBreak::DeleteCondition() {
  const int b = SelectedBreakpoint();
  const int k = SelectedCondition();
  if (k < 0 || !messages_.ConfirmOkCancel("Are you sure?")) return;
  breakpoints_.RemoveCondition(b, k);
  FillConditions();
  Changed();
}

}  // namespace orvane
