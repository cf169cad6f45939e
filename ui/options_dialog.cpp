/*
 * Builds a two-tab dialog whose widgets hold the values themselves, with no separate copy kept.
 * The time page gathers hour, minute and second and writes them into the shared StateBlock when
 * its button is clicked. The state page holds a file path and an on/off flag, which the main
 * window fills from the configuration before anything is shown, queries once during start-up, and
 * writes back when it closes.
 */
#include "ui/options_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTime>
#include <QVBoxLayout>

#include "core/watch_time.h"
#include "platform/ini_file.h"
#include "ui/state_dialogs.h"

namespace orvane {

namespace {

// Reading and writing share this section name; changing it would leave values already saved
// unread.
constexpr const char* kSection = "Options";

// Two digits always: 09, not 9.
class TwoDigitSpinBox : public QSpinBox {
 public:
  TwoDigitSpinBox(const char* name, int maximum, QWidget* parent) : QSpinBox(parent) {
    setObjectName(name);
    // The range also limits setValue and typed input, so SetTime can pass the values on without
    // checking them.
    setRange(0, maximum);
  }

 protected:
  QString textFromValue(int value) const override {
    // Pads the displayed text only: 7 shows as "07" and 23 stays "23", while value() still returns
    // the plain number.
    return QString("%1").arg(value, 2, 10, QChar('0'));
  }
};

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
  // one of these instead of OK.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TFOptions::TFOptions(StateBlock& state, std::string start_directory, QWidget* parent)
    : QDialog(parent), state_(state), start_directory_(std::move(start_directory)) {
  setObjectName("TFOptions");
  setWindowTitle("Options");
  setMinimumSize(476, 288);

  tabs_ = new QTabWidget(this);
  tabs_->setTabPosition(QTabWidget::South);
  // Both pages are built in the constructor because ReadSettings and the start-up queries use
  // their widgets even if the dialog has never been shown.
  tabs_->addTab(BuildTimeTab(), "Time setting");
  tabs_->addTab(BuildStateTab(), "State");
  tabs_->setCurrentIndex(1);  // "State" in front when the dialog first opens

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons);
}

QWidget* TFOptions::BuildTimeTab() {
  // Created without a parent; addTab takes ownership of the page.
  auto* page = new QWidget;
  auto* group = new QGroupBox("Time ", page);
  hour_ = new TwoDigitSpinBox("SEHour", 23, group);
  minute_ = new TwoDigitSpinBox("SEMinute", 59, group);
  second_ = new TwoDigitSpinBox("SESecond", 59, group);
  QPushButton* pc = Button("BtPCTime", "PC", group);
  QPushButton* set = Button("BtSetTime", "Set Time", group);
  connect(pc, &QPushButton::clicked, this, &TFOptions::CopyPcTime);
  connect(set, &QPushButton::clicked, this, &TFOptions::SetTime);

  auto* row = new QHBoxLayout(group);
  // The casts give the braced list a single element type, which the loop needs since spin boxes
  // and push buttons are different classes.
  for (QWidget* w :
       {static_cast<QWidget*>(hour_), static_cast<QWidget*>(minute_),
        static_cast<QWidget*>(second_), static_cast<QWidget*>(pc), static_cast<QWidget*>(set)}) {
    row->addWidget(w);
  }
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(group);
  layout->addWidget(new QLabel("NOTE : The display will be updated if you press a button.", page));
  layout->addStretch();
  return page;
}

QWidget* TFOptions::BuildStateTab() {
  auto* page = new QWidget;
  auto* group = new QGroupBox(" Auto load during the boot ", page);
  enable_auto_state_ = new QCheckBox("Enable", group);
  enable_auto_state_->setObjectName("ChkEnableAutoState");
  state_file_ = new QLineEdit(group);
  state_file_->setObjectName("EdStateFile");
  // The path can be changed only through the file chooser or ReadSettings, not by typing.
  state_file_->setReadOnly(true);
  QPushButton* choose = Button("BtChooseStateFile", "File...", group);
  connect(choose, &QPushButton::clicked, this, &TFOptions::ChooseStateFile);

  auto* file_row = new QHBoxLayout;
  file_row->addWidget(state_file_);
  file_row->addWidget(choose);
  auto* inner = new QVBoxLayout(group);
  inner->addWidget(enable_auto_state_);
  inner->addLayout(file_row);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(group);
  layout->addStretch();
  return page;
}

void TFOptions::CopyPcTime() {
  // One reading serves all three boxes. Separate readings around 10:59:59 could mix hour 10 with
  // minute 00. The watch itself is not touched until SetTime runs.
  const QTime now = QTime::currentTime();
  hour_->setValue(now.hour());
  minute_->setValue(now.minute());
  second_->setValue(now.second());
}

void TFOptions::SetTime() {
  // Straight into RAM, running or not; the watch's software picks it up.
  SetWatchTime(state_, hour_->value(), minute_->value(), second_->value());
}

// Opens the chooser in the folder of the current file, so "/a/b/x" starts in "/a/b"; with no file
// chosen it starts in start_directory_. An empty result leaves the earlier path in place.
void TFOptions::ChooseStateFile() {
  std::string start = start_directory_;
  if (!state_file_->text().isEmpty()) {
    start = QFileInfo(state_file_->text()).absolutePath().toStdString();
  }
  const std::string file = ChooseAutoLoadStateFile(this, start);
  if (!file.empty()) state_file_->setText(QString::fromStdString(file));
}

bool TFOptions::auto_load_enabled() const { return enable_auto_state_->isChecked(); }

std::string TFOptions::state_file() const { return state_file_->text().toStdString(); }

// Missing entries give an empty path and auto-load off.
void TFOptions::ReadSettings(const IniFile& ini) {
  place_.ReadSettings(ini);
  state_file_->setText(
      QString::fromStdString(ini.ReadString(kSection, "StateAutoLoadFilename", "")));
  enable_auto_state_->setChecked(ini.ReadBool(kSection, "StateAutoLoadEnable", false));
}

// The path is written even while auto-load is off, so enabling it later needs no new choice.
void TFOptions::WriteSettings(IniFile& ini) const {
  place_.WriteSettings(ini);
  ini.WriteString(kSection, "StateAutoLoadFilename", state_file());
  ini.WriteBool(kSection, "StateAutoLoadEnable", auto_load_enabled());
}

}  // namespace orvane
