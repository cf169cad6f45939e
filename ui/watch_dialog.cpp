/*
 * Edits one watchpoint in a modal dialog and hands it back only once it is valid. Edit fills the
 * boxes from the caller's watchpoint, keeps a working copy in read_back_ and runs the dialog. OK
 * leads to done, which has ReadBoxes check the boxes and store the result in read_back_; the
 * dialog closes only if that succeeds. Edit then copies read_back_ to the caller, so a cancelled
 * edit leaves the caller's watchpoint as it was.
 */
#include "ui/watch_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "core/typed_hex.h"
#include "platform/messages.h"

namespace orvane {

namespace {

// Pads with zeros but does not cut: 5 with two digits gives "05", and a value needing more digits
// comes out longer.
QString HexText(uint32_t value, int digits) { return QString::asprintf("%0*X", digits, value); }

}  // namespace

TFWatch::TFWatch(Messages& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                          Qt::WindowCloseButtonHint),
      messages_(messages) {
  setObjectName("TFWatch");
  setWindowTitle(kWatchDialogTitle);
  setModal(true);
  space_ = new QComboBox(this);
  space_->setObjectName("CBSpace");
  space_->addItems({"CPU", "EEPROM"});
  auto check = [this](const char* caption, const char* name) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(name);
    return box;
  };
  read_ = check("&Read", "CBRead");
  write_ = check("&Write", "CBWrite");
  fetch_ = check("&Fetch", "CBFetch");
  values_ = check("&Value IN", "CBValues");
  auto box = [this](const char* name, int digits) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMaxLength(digits);
    return edit;
  };
  start_ = box("EditStart", 4);
  finish_ = box("EditFinish", 4);
  low_ = box("EditLow", 2);
  high_ = box("EditHigh", 2);
  auto* ok = new QPushButton("&Ok", this);
  ok->setObjectName("BOk");
  ok->setDefault(true);
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("BCancel");
  // accept ends in the virtual done, so the check made there also covers Enter, which presses the
  // default button.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);  // Escape too
  connect(space_, &QComboBox::currentIndexChanged, this, &TFWatch::SpaceChosen);
  connect(values_, &QCheckBox::toggled, this, [this](bool on) {
    low_->setEnabled(on);
    high_->setEnabled(on);
  });

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Memory", this), 0, 0);
  grid->addWidget(new QLabel("Access", this), 0, 1, 1, 3);
  grid->addWidget(space_, 1, 0);
  grid->addWidget(read_, 1, 1);
  grid->addWidget(write_, 1, 2);
  grid->addWidget(fetch_, 1, 3);
  grid->addWidget(new QLabel("IN", this), 1, 4);
  grid->addWidget(start_, 1, 5);
  grid->addWidget(new QLabel("...", this), 1, 6);
  grid->addWidget(finish_, 1, 7);
  grid->addWidget(values_, 1, 8);
  grid->addWidget(low_, 1, 9);
  grid->addWidget(new QLabel("...", this), 1, 10);
  grid->addWidget(high_, 1, 11);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, 2, 0, 1, 12);
}

// The EEPROM is read and written, never fetched from.
void TFWatch::SpaceChosen() {
  // Index 1 is the EEPROM because of the order in which the constructor adds the two items; Edit
  // and ReadBoxes count on it too.
  const bool eeprom = space_->currentIndex() == 1;
  // Disabling a box does not untick it, and ReadBoxes looks only at the tick, so the tick has to
  // be cleared as well.
  if (eeprom) fetch_->setChecked(false);
  fetch_->setEnabled(!eeprom);
}

bool TFWatch::Edit(Watchpoint& watchpoint) {
  space_->setCurrentIndex(watchpoint.space == WatchSpace::kEeprom ? 1 : 0);
  // Called directly because the combo box signals only a change of index, and the index may
  // already be the right one.
  SpaceChosen();
  read_->setChecked(watchpoint.kinds & kAccessRead);
  write_->setChecked(watchpoint.kinds & kAccessWrite);
  fetch_->setChecked(watchpoint.kinds & kAccessFetch);
  start_->setText(HexText(watchpoint.start, 4));
  finish_->setText(HexText(watchpoint.end, 4));
  values_->setChecked(watchpoint.value_filter);
  low_->setEnabled(watchpoint.value_filter);
  high_->setEnabled(watchpoint.value_filter);
  low_->setText(HexText(watchpoint.low, 2));
  high_->setText(HexText(watchpoint.high, 2));
  start_->setFocus();
  adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // rect() starts at 0,0, so its centre is half the dialog's size, which adjustSize must have
    // settled first. On a 1920x1080 screen a 600x100 dialog goes to (959,539) - (299,49) =
    // (660,490).
    move(screen->geometry().center() - rect().center());
  }
  // ReadBoxes starts from this copy, so fields without a box, such as the enabled mark, survive
  // the edit.
  read_back_ = watchpoint;
  if (exec() != QDialog::Accepted) return false;
  watchpoint = read_back_;
  return true;
}

// Every box is read and the whole is checked before anything is stored.
bool TFWatch::ReadBoxes(Watchpoint& into) {
  // When the value filter is off, low and high also keep the values they had.
  Watchpoint w = into;
  w.space = space_->currentIndex() == 1 ? WatchSpace::kEeprom : WatchSpace::kCpu;
  w.kinds = (read_->isChecked() ? kAccessRead : 0) | (write_->isChecked() ? kAccessWrite : 0) |
            (fetch_->isChecked() ? kAccessFetch : 0);
  w.value_filter = values_->isChecked();
  if (w.kinds == 0) {
    // Said in the dialog's own words; the list's rule speaks of r, w and x.
    messages_.Error("No access to watch: tick Read, Write or Fetch.");
    read_->setFocus();
    return false;
  }
  struct Box {
    QLineEdit* edit;
    const char* name;
    uint32_t value;
  } boxes[] = {{start_, "Start", 0}, {finish_, "Finish", 0}, {low_, "Low", 0}, {high_, "High", 0}};
  // Low and High stand last in the array so that a count of 2 skips them: what is left in a
  // disabled box cannot block OK.
  const int boxes_read = w.value_filter ? 4 : 2;
  for (int i = 0; i < boxes_read; ++i) {
    Box& b = boxes[i];
    const std::string text = b.edit->text().toStdString();
    if (!ParseTypedHex(text, b.value)) {
      messages_.Error("The " + std::string(b.name) + " box holds \"" + text +
                      "\", which is not a hexadecimal number.");
      b.edit->setFocus();
      b.edit->selectAll();
      return false;
    }
  }
  // Capped before the cast so that a large number cannot turn negative: 0x80000000 becomes
  // 0x7FFFFFFF, and WatchpointError then judges that.
  w.start = static_cast<int32_t>(std::min<uint32_t>(boxes[0].value, 0x7FFFFFFF));
  w.end = static_cast<int32_t>(std::min<uint32_t>(boxes[1].value, 0x7FFFFFFF));
  if (w.value_filter) {
    w.low = static_cast<uint8_t>(boxes[2].value);
    w.high = static_cast<uint8_t>(boxes[3].value);
  }
  const std::string error = WatchpointError(w);
  if (!error.empty()) {
    std::string text = error;
    // toupper is undefined for negative char values, hence the cast to unsigned char. The text is
    // known not to be empty here, so text[0] exists.
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    messages_.Error(text + ".");
    return false;
  }
  into = w;
  return true;
}

void TFWatch::done(int result) {
  // Returning without calling QDialog::done leaves exec running. Cancel skips the check, so it
  // works whatever the boxes hold.
  if (result == QDialog::Accepted && !ReadBoxes(read_back_)) return;  // stays open
  QDialog::done(result);
}

}  // namespace orvane
