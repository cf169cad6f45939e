// The boxes of a register window, built from its table of fields.
//
// Refresh redraws a box only when its field's value differs from what the box
// last showed, or when the user has changed the box since; with nothing
// changed it costs one byte read and compare per box, which matters because
// the run loop refreshes the visible windows many times per second.
//
// Commit writes back only the boxes the user changed since the last refresh,
// each change once (edit_tracker.h), so a command given in the middle of a run
// never writes stale values over a divider, a counter or a flag the machine
// has moved on.
#pragma once

#include <span>
#include <vector>

#include "ui/edit_tracker.h"
#include "ui/register_field.h"

class QLineEdit;
class QWidget;

namespace orvane {

class RegisterView {
 public:
  enum class Access {
    kEditable,  // the user edits the boxes; Commit writes them back
    kShowOnly,  // the boxes show the machine and take no input
  };

  // Lays the boxes out in the window: the fields without a group in one grid,
  // then a group box for each group, in the order the table names them.
  RegisterView(QWidget& window, StateBlock& state, std::span<const RegisterField> fields,
               Access access);
  RegisterView(const RegisterView&) = delete;
  RegisterView& operator=(const RegisterView&) = delete;

  void Refresh();
  void Commit();

 private:
  static constexpr int kNotDrawn = -1;

  struct Box {
    const RegisterField* field;
    QWidget* widget;               // QLineEdit, QCheckBox or QSlider
    QLineEdit* readout = nullptr;  // the value beside a track bar
    int drawn = kNotDrawn;         // the field's value the box shows
  };

  void Build(QWidget& window, std::span<const RegisterField> fields);
  QWidget* MakeBox(Box& box, QWidget& parent);
  void Show(Box& box, int value);
  // The field's value the box holds now, cut to the field.
  int ValueOf(const Box& box) const;

  StateBlock& state_;
  Access access_;
  EditTracker edits_;
  std::vector<Box> boxes_;
};

}  // namespace orvane
