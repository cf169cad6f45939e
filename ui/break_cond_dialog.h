// TFBreakCond, "Edit Condition": one condition of a breakpoint on one line,
// the register (by size, then by name), the mask, and the range of values.
#pragma once

#include <QDialog>

#include "machine/debug/breakpoints.h"

class QComboBox;
class QLineEdit;

namespace orvane {

class Messages;

inline constexpr const char* kBreakCondTitle = "Edit Condition";

class TFBreakCond : public QDialog {
 public:
  TFBreakCond(Messages& messages, QWidget* parent = nullptr);

  // Shows the condition and waits. On OK the dialog's register, size, mask
  // and bounds go into `condition` and the answer is true; on Cancel the
  // condition is left alone. OK with a box that is not a hexadecimal number
  // says which box and what it holds, stores nothing and keeps the dialog
  // open.
  bool Edit(BreakCondition& condition);

  void done(int result) override;

 private:
  void FillRegisters();
  bool ReadBoxes(BreakCondition& into);

  Messages& messages_;
  QComboBox* size_ = nullptr;
  QComboBox* registers_ = nullptr;
  QLineEdit* mask_ = nullptr;
  QLineEdit* start_ = nullptr;
  QLineEdit* finish_ = nullptr;
  BreakCondition read_;
};

}  // namespace orvane
