// TFDisassembler: asks for the range of a disassembly listing, either from a
// start to an end address or as a number of lines. The boxes keep their texts
// between uses; the caller reads them after an OK.
#pragma once

#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace orvane {

class TFDisassembler : public QDialog {
 public:
  explicit TFDisassembler(QWidget* parent = nullptr);

  QString start_text() const;
  QString end_text() const;
  QString lines_text() const;
  // True when "End address (hex)" is chosen, false for "Nb line (hex)".
  bool by_end_address() const;

  // Shows the dialog modally: QDialog::Accepted for OK.
  int Ask() { return exec(); }

 private:
  void UpdateBoxes();

  QLineEdit* start_ = nullptr;
  QLineEdit* end_ = nullptr;
  QLineEdit* lines_ = nullptr;
  QRadioButton* by_end_ = nullptr;
  QRadioButton* by_lines_ = nullptr;
};

}  // namespace orvane
