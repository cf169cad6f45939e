/*
 * Counts a shown notice through four steps, acting on the watch at the second and fourth and
 * telling the view after each one.
 */
#include "wristapp/loaded_notice.h"

#include "devices/usb/usb_request.h"
#include "machine/machine.h"
#include "wristapp/mode_tables.h"

namespace orvane {

void LoadedNotice::Show(double now_ms) {
  visible_ = true;
  counter_ = 0;
  shown_at_ms_ = now_ms;
  message_ = kNoticeWaiting;
  Changed();
}

void LoadedNotice::Step() {
  if (!visible_) return;
  ++counter_;
  switch (counter_) {
    case 1:
      message_ = kNoticeStarting;
      break;
    case 2:
      message_ = kNoticeInitialising;
      RamByte(machine_.state(), kNoticeInitAddress) = kNoticeInitValue;
      break;
    case 3:
      break;
    default:
      SetCommunicationRequest(machine_, false);
      // Cleared before Changed, because the view reads it there to hide itself.
      visible_ = false;
      break;
  }
  Changed();
}

}  // namespace orvane
