// TFWatch, "Edit Watchpoint": one watchpoint on one line, in the manner of
// the condition dialog: the memory (the CPU's addresses or the EEPROM's),
// the accesses watched, the range of addresses and, when ticked, the range
// of values.
#pragma once

#include <QDialog>

#include "machine/debug/watchpoints.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace orvane {

class Messages;

inline constexpr const char* kWatchDialogTitle = "Edit Watchpoint";

class TFWatch : public QDialog {
 public:
  TFWatch(Messages& messages, QWidget* parent = nullptr);

  // Shows the watchpoint and waits. On OK the dialog's choices go into
  // `watchpoint` (its enabled mark kept) and the answer is true; on Cancel it
  // is left alone. OK with a box that is not a hexadecimal number, or with
  // choices that make no watchpoint (no access, an address outside the
  // memory, a range the wrong way round), says why and keeps the dialog open.
  bool Edit(Watchpoint& watchpoint);

  void done(int result) override;

 private:
  void SpaceChosen();
  bool ReadBoxes(Watchpoint& into);

  Messages& messages_;
  QComboBox* space_ = nullptr;
  QCheckBox* read_ = nullptr;
  QCheckBox* write_ = nullptr;
  QCheckBox* fetch_ = nullptr;
  QLineEdit* start_ = nullptr;
  QLineEdit* finish_ = nullptr;
  QCheckBox* values_ = nullptr;
  QLineEdit* low_ = nullptr;
  QLineEdit* high_ = nullptr;
  Watchpoint read_back_;
};

}  // namespace orvane
