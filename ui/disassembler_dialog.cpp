/*
 * Builds the dialog for a listing's range and hands back the texts of its boxes as typed; nothing
 * is parsed or checked here, so the caller must be ready for any text. Two radio buttons choose
 * between end address and number of lines, and each change of choice runs UpdateBoxes, which
 * enables only the box that counts.
 */
#include "ui/disassembler_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>

namespace orvane {

namespace {

QLineEdit* Box(const char* name, QWidget* parent) {
  auto* box = new QLineEdit("0", parent);
  box->setObjectName(name);
  return box;
}

}  // namespace

TFDisassembler::TFDisassembler(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName("TFDisassembler");
  setWindowTitle("Disassembler");
  start_ = Box("EdStart", this);
  end_ = Box("EdEnd", this);
  lines_ = Box("EdNb", this);
  by_end_ = new QRadioButton("End address (hex)", this);
  by_end_->setObjectName("RBEndAddress");
  by_lines_ = new QRadioButton("Nb line (hex)", this);
  by_lines_->setObjectName("RBNbLines");
  by_end_->setChecked(true);
  // One connection is enough: buttons with the same parent exclude each other, so choosing either
  // toggles this one. It is made after setChecked, so the constructor calls UpdateBoxes itself.
  connect(by_end_, &QRadioButton::toggled, this, &TFDisassembler::UpdateBoxes);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Start address (hex)", this), 0, 0);
  grid->addWidget(start_, 0, 1);
  grid->addWidget(by_end_, 1, 0);
  grid->addWidget(end_, 1, 1);
  grid->addWidget(by_lines_, 2, 0);
  grid->addWidget(lines_, 2, 1);
  grid->addWidget(buttons, 3, 0, 1, 2);
  // Needs the filled grid for its size hint, and the centring below needs the final size.
  setFixedSize(sizeHint());
  UpdateBoxes();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->geometry().center() - rect().center());
  }
}

void TFDisassembler::UpdateBoxes() {
  end_->setEnabled(by_end_->isChecked());
  lines_->setEnabled(!by_end_->isChecked());
}

QString TFDisassembler::start_text() const { return start_->text(); }
// Gives the text even while the box is disabled; by_end_address() tells which one applies.
QString TFDisassembler::end_text() const { return end_->text(); }
QString TFDisassembler::lines_text() const { return lines_->text(); }
bool TFDisassembler::by_end_address() const { return by_end_->isChecked(); }

}  // namespace orvane
