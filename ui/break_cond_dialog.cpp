#include "ui/break_cond_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cstring>

#include "core/typed_hex.h"
#include "platform/messages.h"

namespace orvane {

namespace {

QString HexText(uint32_t value) { return QString::asprintf("%04X", value); }

}  // namespace

TFBreakCond::TFBreakCond(Messages& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                          Qt::WindowCloseButtonHint),
      messages_(messages) {
  setObjectName("TFBreakCond");
  setWindowTitle(kBreakCondTitle);
  setModal(true);
  size_ = new QComboBox(this);
  size_->setObjectName("CBSize");
  size_->addItems({"1 byte", "2 bytes"});
  registers_ = new QComboBox(this);
  registers_->setObjectName("CBRegs");
  // As wide as the longest name of either size from the start: the dialog is
  // first shown on a word condition (PC), and switching to bytes must not
  // leave "high(IX)" cut short.
  int longest = 0;
  for (int size : {kByteRegister, kWordRegister}) {
    for (int i = 0; i < ConditionRegisterCount(size); ++i) {
      longest = std::max(longest, static_cast<int>(std::strlen(ConditionRegisterName(size, i))));
    }
  }
  registers_->setMinimumContentsLength(longest);
  registers_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  auto box = [this](const char* name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    return edit;
  };
  mask_ = box("EditMask");
  start_ = box("EditStart");
  finish_ = box("EditFinish");
  auto* ok = new QPushButton("&Ok", this);
  ok->setObjectName("BOk");
  ok->setDefault(true);
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("BCancel");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);  // Escape too
  connect(size_, &QComboBox::currentIndexChanged, this, &TFBreakCond::FillRegisters);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Condition type", this), 0, 0, 1, 2);
  grid->addWidget(size_, 1, 0);
  grid->addWidget(registers_, 1, 1);
  grid->addWidget(new QLabel("AND", this), 1, 2);
  grid->addWidget(mask_, 1, 3);
  grid->addWidget(new QLabel("IN", this), 1, 4);
  grid->addWidget(start_, 1, 5);
  grid->addWidget(new QLabel("...", this), 1, 6);
  grid->addWidget(finish_, 1, 7);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, 2, 0, 1, 8);
  FillRegisters();
}

// The names for the size chosen. The index chosen stays when the new list
// has it; otherwise (a byte register past the seventh, going to words) the
// first entry is chosen, so the selection always names a register.
void TFBreakCond::FillRegisters() {
  const int size = size_->currentIndex() == 1 ? kWordRegister : kByteRegister;
  const int kept = registers_->currentIndex();
  registers_->clear();
  for (int i = 0; i < ConditionRegisterCount(size); ++i) {
    registers_->addItem(ConditionRegisterName(size, i));
  }
  registers_->setCurrentIndex(kept >= 0 && kept < registers_->count() ? kept : 0);
}

bool TFBreakCond::Edit(BreakCondition& condition) {
  size_->setCurrentIndex(condition.size == kWordRegister ? 1 : 0);
  FillRegisters();
  if (NamesARegister(condition)) registers_->setCurrentIndex(condition.register_index);
  mask_->setText(HexText(condition.mask));
  start_->setText(HexText(condition.low));
  finish_->setText(HexText(condition.high));
  mask_->setFocus();
  adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->geometry().center() - rect().center());
  }
  if (exec() != QDialog::Accepted) return false;
  condition.register_index = read_.register_index;
  condition.size = read_.size;
  condition.mask = read_.mask;
  condition.low = read_.low;
  condition.high = read_.high;
  return true;
}

// All three boxes are read before anything is stored, so that a bad one
// leaves the condition whole.
bool TFBreakCond::ReadBoxes(BreakCondition& into) {
  struct Box {
    QLineEdit* edit;
    const char* name;
    uint32_t& value;
  } boxes[] = {
      {mask_, "Mask", into.mask}, {start_, "Start", into.low}, {finish_, "Finish", into.high}};
  for (Box& b : boxes) {
    const std::string text = b.edit->text().toStdString();
    if (!ParseTypedHex(text, b.value)) {
      messages_.Error("The " + std::string(b.name) + " box holds \"" + text +
                      "\", which is not a hexadecimal number from 0 to FFFFFFFF.");
      b.edit->setFocus();
      b.edit->selectAll();
      return false;
    }
  }
  into.register_index = registers_->currentIndex();
  into.size = size_->currentIndex() + 1;
  return true;
}

void TFBreakCond::done(int result) {
  if (result == QDialog::Accepted && !ReadBoxes(read_)) return;  // stays open
  QDialog::done(result);
}

}  // namespace orvane
