// How a window commits only what the user changed since its last refresh.
//
// CommitEdits runs before every run or step, also when a command is given in
// the middle of a run (a Step Over over a long call, Run to Cursor, a step out
// of HALT). A window that wrote back every box would then put back the values
// it showed before the run: PC and SP would go back, dividers and flags
// rewind. So a window writes back a box only when the user changed it since
// the window last showed the machine, and each change is written once.
//
// A window keeps one EditTracker and hands it, once, each control it commits:
//
//   edits_.Track(edit_divider_);   // QLineEdit: typing, pasting, deleting
//   edits_.Track(check_tmrun_);    // QAbstractButton: clicking it, Space
//   edits_.Track(track_level_);    // QAbstractSlider: dragging, clicks, keys, wheel
//
// Its refresh writes the controls from the block as usual (what the program
// sets is not the user's change) and ends with edits_.Refreshed(), which
// forgets every change. Its commit asks each control:
//
//   if (edits_.Take(edit_divider_)) state.clock_timer_divider = ...;
//
// Take answers true once per change: the commit that writes the value uses
// it up, so a second commit before the next refresh writes nothing. For
// check boxes that are the bits of one register, TakeBits gives the bits the
// user changed and their ticks, to merge into the register as it is now:
//
//   uint8_t ticked = 0;
//   const uint8_t changed = edits_.TakeBits(flag_boxes_, ticked);
//   sfr = (sfr & ~changed) | (ticked & changed);
#pragma once

#include <QObject>
#include <cstdint>
#include <span>
#include <vector>

class QAbstractButton;
class QAbstractSlider;
class QLineEdit;

namespace orvane {

class EditTracker : public QObject {
 public:
  EditTracker() = default;

  void Track(QLineEdit* edit);
  void Track(QAbstractButton* button);
  void Track(QAbstractSlider* slider);

  // The window has just shown the machine: no control holds a change.
  void Refreshed();
  // Whether the user changed the control since the last refresh, and it has
  // not been taken since.
  bool Changed(const QObject* control) const;
  // The same, and the change is used up.
  bool Take(const QObject* control);
  // Check boxes standing for bits 0, 1, 2 ... of one register: the bits whose
  // boxes the user changed (taken), and in `ticked` the ticks of all boxes.
  uint8_t TakeBits(std::span<QAbstractButton* const> boxes, uint8_t& ticked);

 private:
  void Mark(const QObject* control);

  std::vector<const QObject*> changed_;
};

}  // namespace orvane
