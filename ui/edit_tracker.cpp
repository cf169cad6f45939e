/*
 * User input puts a control's address into one list through Mark; a window's commit takes it out
 * again through Take, and its refresh empties the list.
 */
#include "ui/edit_tracker.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QLineEdit>
#include <algorithm>

namespace orvane {

// The signals that only the user's actions raise: setText, setChecked and
// setValue raise none of them.
void EditTracker::Track(QLineEdit* edit) {
  connect(edit, &QLineEdit::textEdited, this, [this, edit] { Mark(edit); });
}

void EditTracker::Track(QAbstractButton* button) {
  connect(button, &QAbstractButton::clicked, this, [this, button] { Mark(button); });
}

void EditTracker::Track(QAbstractSlider* slider) {
  connect(slider, &QAbstractSlider::actionTriggered, this, [this, slider] { Mark(slider); });
}

void EditTracker::Refreshed() { changed_.clear(); }

bool EditTracker::Changed(const QObject* control) const {
  return std::find(changed_.begin(), changed_.end(), control) != changed_.end();
}

bool EditTracker::Take(const QObject* control) {
  auto it = std::find(changed_.begin(), changed_.end(), control);
  if (it == changed_.end()) return false;
  changed_.erase(it);
  return true;
}

// Box n is bit n, and boxes past the eighth are neither read nor taken. With boxes 0 and 2 ticked
// and only box 2 clicked since the refresh, ticked is 0x05 and the result 0x04.
uint8_t EditTracker::TakeBits(std::span<QAbstractButton* const> boxes, uint8_t& ticked) {
  uint8_t changed = 0;
  ticked = 0;
  for (size_t n = 0; n < boxes.size() && n < 8; ++n) {
    if (boxes[n]->isChecked()) ticked |= static_cast<uint8_t>(1 << n);
    if (Take(boxes[n])) changed |= static_cast<uint8_t>(1 << n);
  }
  return changed;
}

void EditTracker::Mark(const QObject* control) {
  // One entry per control, so the single erase in Take uses up repeated edits.
  if (!Changed(control)) changed_.push_back(control);
}

}  // namespace orvane
