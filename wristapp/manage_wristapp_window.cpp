/*
 * Shows the manager's state in a dialog and turns button clicks into calls on the manager. The
 * dialog keeps no copy of the list, the task or the folders: a click changes the manager first,
 * then Refresh rebuilds the widgets from it. Showing the dialog refreshes it too, because the
 * constructor leaves the widgets empty. Load is the one action that can close the dialog with
 * acceptance. The settings methods pass the two file folders between the ini file and the manager.
 */
#include "wristapp/manage_wristapp_window.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ini_file.h"
#include "ui/tool_icons.h"
#include "wristapp/wristapp_manager.h"

namespace orvane {

namespace {

constexpr const char* kSection = "ManageWristapp";
// Goes with the pictures given by a character and a colour. SP_CustomBase lies above Qt's own
// standard pixmaps, so it cannot be taken for one of them.
constexpr QStyle::StandardPixmap kNoPixmap = QStyle::SP_CustomBase;

// A flat button with a picture, as the speed buttons of the form.
QToolButton* SpeedButton(const char* name, const ToolPicture& picture, const char* hint,
                         QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setIcon(ToolIcon(picture));
  button->setIconSize(QSize(24, 24));
  button->setAutoRaise(true);
  // A null hint leaves the button without a tooltip, as for SBDown.
  if (hint) button->setToolTip(hint);
  return button;
}

constexpr QRgb kGreen = qRgb(40, 140, 70);
constexpr QRgb kRed = qRgb(190, 40, 40);

}  // namespace

TFManageWristapp::TFManageWristapp(WristappManager& manager, QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      manager_(manager) {
  setObjectName("TFManageWristapp");
  setWindowTitle("Wristapp manager");
  setSizeGripEnabled(true);

  text_ = new QPlainTextEdit(this);
  text_->setObjectName("MemoSummary");
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont courier("Courier New");
  // If Courier New is not installed, the hint makes Qt pick another fixed-pitch font, so text
  // aligned by columns stays aligned.
  courier.setStyleHint(QFont::Monospace);
  courier.setPointSize(9);
  text_->setFont(courier);
  // Wide enough for the summary's longest lines.
  text_->setMinimumWidth(QFontMetrics(courier).horizontalAdvance(QString(46, 'M')) + 24);

  // The pages are there as the watch's own applications are named; they
  // hold nothing yet.
  pages_ = new QTabWidget(this);
  pages_->setObjectName("PageControl");
  pages_->setTabPosition(QTabWidget::South);
  for (const char* page :
       {"Chrono", "Countdown Timer", "Interval Timer", "Alarm", "Appt", "Note", "Option"}) {
    pages_->addTab(new QWidget, page);
  }
  // The index counts from zero, so 3 is the fourth page; reordering the names above means changing
  // it.
  pages_->setCurrentIndex(3);  // "Alarm"

  auto* buttons = new QDialogButtonBox(this);
  // The role only decides where the box places the button. The box's accepted signal is not
  // connected, so a click runs Load alone, and Load decides whether the dialog closes.
  QPushButton* load = buttons->addButton("Load", QDialogButtonBox::AcceptRole);
  load->setObjectName("BtLoad");
  QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  cancel->setObjectName("BtCancel");
  connect(load, &QPushButton::clicked, this, &TFManageWristapp::Load);
  // Closes without calling the manager. List and task edits were handed to it at each click, and
  // nothing here takes them back.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* left = new QVBoxLayout;
  // The two build methods also set list_ and task_panel_, which Refresh uses without a null check,
  // so both must run before the dialog is first shown.
  left->addWidget(BuildWristappGroup(), 1);
  left->addWidget(BuildTaskGroup());
  auto* top = new QHBoxLayout;
  top->addLayout(left, 1);
  top->addWidget(text_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(pages_);
  layout->addWidget(buttons);
}

QWidget* TFManageWristapp::BuildWristappGroup() {
  auto* group = new QGroupBox(" Wristapps  ", this);
  list_ = new QListWidget(group);
  list_->setObjectName("ListWristapps");
  QToolButton* up = SpeedButton("SBUp", {QStyle::SP_ArrowUp, nullptr, 0}, "Move wristapp", group);
  QToolButton* down = SpeedButton("SBDown", {QStyle::SP_ArrowDown, nullptr, 0}, nullptr, group);
  QToolButton* add = SpeedButton("SBAdd", {kNoPixmap, "+", kGreen}, "Add a wristapp", group);
  QToolButton* remove =
      SpeedButton("SBRemove", {kNoPixmap, "-", kRed}, "Remove the selected wristapp", group);
  // The lambdas bind only the operation. The row is read inside OnSelected at the time of the
  // click, so it is the current one.
  connect(up, &QToolButton::clicked, this, [this] { OnSelected(&WristappManager::MoveUp); });
  connect(down, &QToolButton::clicked, this, [this] { OnSelected(&WristappManager::MoveDown); });
  connect(add, &QToolButton::clicked, this, &TFManageWristapp::Add);
  connect(remove, &QToolButton::clicked, this,
          [this] { OnSelected(&WristappManager::RemoveWristapp); });

  auto* side = new QVBoxLayout;
  for (QToolButton* button : {up, down, add, remove}) side->addWidget(button);
  side->addStretch();
  auto* layout = new QHBoxLayout(group);
  layout->addWidget(list_, 1);
  layout->addLayout(side);
  return group;
}

QWidget* TFManageWristapp::BuildTaskGroup() {
  auto* group = new QGroupBox(" Periodic task ", this);
  task_panel_ = new QLabel(group);
  task_panel_->setObjectName("PanelTask");
  // A label does not paint its own background by default; without this the white set in the
  // palette below would not show.
  task_panel_->setAutoFillBackground(true);
  QPalette white = task_panel_->palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::WindowText, Qt::black);
  task_panel_->setPalette(white);
  task_panel_->setFrameShape(QFrame::StyledPanel);
  task_panel_->setFrameShadow(QFrame::Sunken);
  task_panel_->setMinimumHeight(24);
  QToolButton* add =
      SpeedButton("SBAddTask", {kNoPixmap, "+", kGreen}, "Add a periodic task", group);
  QToolButton* remove =
      SpeedButton("SBRemoveTask", {kNoPixmap, "-", kRed}, "Remove the periodic task ", group);
  connect(add, &QToolButton::clicked, this, &TFManageWristapp::ChooseTask);
  connect(remove, &QToolButton::clicked, this, &TFManageWristapp::ForgetTask);
  auto* layout = new QHBoxLayout(group);
  layout->addWidget(task_panel_, 1);
  layout->addWidget(add);
  layout->addWidget(remove);
  return group;
}

// Rebuilds all three views from the manager, whatever has changed, so callers need not know which
// part an operation touched.
void TFManageWristapp::Refresh() {
  // Must be read before clear(), which drops the current row.
  const int selected = list_->currentRow();
  list_->clear();
  for (const TWristapp& app : manager_.list()) list_->addItem(QString::fromStdString(app.Name));
  // Keeps the row number, not the entry. With row 3 selected, four remaining entries keep row 3,
  // while three leave nothing selected. A selection of -1 stays -1.
  list_->setCurrentRow(selected < list_->count() ? selected : -1);
  task_panel_->setText(QString::fromStdString(manager_.task().Name));
  QStringList lines;
  for (const std::string& line : manager_.text()) lines << QString::fromStdString(line);
  text_->setPlainText(lines.join('\n'));
}

// Filling the widgets before the base class handles the event lets the dialog appear with current
// data, including changes made in the manager while it was hidden.
void TFManageWristapp::showEvent(QShowEvent* event) {
  Refresh();
  QDialog::showEvent(event);
}

void TFManageWristapp::OnSelected(int (WristappManager::*operation)(int)) {
  // The row is -1 when nothing is selected and is passed on as it is, so the operations must cope
  // with that value.
  const int selection = (manager_.*operation)(list_->currentRow());
  Refresh();
  // Has to follow Refresh, which restores the old row number. If an operation on row 2 returns 1,
  // the highlight would otherwise stay on row 2, now a different entry.
  list_->setCurrentRow(selection);
}

void TFManageWristapp::Add() {
  manager_.AddWristapp();
  Refresh();
  list_->setCurrentRow(-1);  // the list box is filled afresh
}

// The manager does the choosing; the refresh runs whatever the outcome, so the panel and the
// summary match the manager even if no task was taken.
void TFManageWristapp::ChooseTask() {
  manager_.ChoosePeriodicTask();
  Refresh();
}

void TFManageWristapp::ForgetTask() {
  manager_.ForgetPeriodicTask();
  Refresh();
}

void TFManageWristapp::Load() {
  // A Load that cannot be completed changes nothing and leaves the manager
  // open, its summary showing why.
  if (manager_.InstallWristapps()) {
    // Closes the dialog with the Accepted result, which lets a caller tell a completed load from
    // Cancel.
    accept();
  } else {
    Refresh();
  }
}

// A missing key reads as an empty string, which is handed to the manager like any other folder.
void TFManageWristapp::ReadSettings(const IniFile& ini) {
  manager_.SetWristappFolder(ini.ReadString(kSection, "MemoDirWristapp", ""));
  manager_.SetTaskFolder(ini.ReadString(kSection, "MemoDirPeriodicTask", ""));
  place_.ReadSettings(ini);
}

// The folders are fetched from the manager at this moment, so a folder that changed while files
// were being chosen is the one stored.
void TFManageWristapp::WriteSettings(IniFile& ini) const {
  place_.WriteSettings(ini);
  ini.WriteString(kSection, "MemoDirWristapp", manager_.wristapp_folder());
  ini.WriteString(kSection, "MemoDirPeriodicTask", manager_.task_folder());
}

}  // namespace orvane
