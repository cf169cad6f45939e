// The "wristapp loaded" notice's sequence, without its window: after an
// install it waits for the emulation to run, then in four running seconds
// tells the watch that the initialisation is under way and withdraws the USB
// request. The window advances it with a one-second timer while the run flag
// is set; the headless runner with emulated time.
#pragma once

#include <cstdint>
#include <string>

namespace orvane {

class Machine;

inline constexpr const char* kNoticeTitle = "The wristapp is now loaded in memory.";
inline constexpr const char* kNoticeWaiting = "To continue you need to run the emulation (F9)";
inline constexpr const char* kNoticeStarting = "Emulator starting. Wait...";
inline constexpr const char* kNoticeInitialising = "Initialization. Wait...";
inline constexpr int kNoticeSteps = 4;
inline constexpr double kNoticeStepMs = 1000;
// The watch RAM byte set at the second step.
inline constexpr int kNoticeInitAddress = 0xF2C0;
inline constexpr uint8_t kNoticeInitValue = 9;

// Told whenever the notice is shown, moves on or hides.
class NoticeView {
 public:
  virtual ~NoticeView() = default;
  virtual void NoticeChanged() = 0;
};

class LoadedNotice {
 public:
  explicit LoadedNotice(Machine& machine) : machine_(machine) {}

  void SetView(NoticeView* view) { view_ = view; }

  // Starts (or restarts) the sequence at step 0; now_ms is the emulated time
  // of the install, from which the headless runner counts its seconds.
  void Show(double now_ms);
  // One second of running emulation.
  void Step();
  // The emulated time of the next step for the headless runner.
  double NextStepMs() const { return shown_at_ms_ + kNoticeStepMs * (counter_ + 1); }

  bool visible() const { return visible_; }
  int counter() const { return counter_; }
  const std::string& message() const { return message_; }

 private:
  void Changed() {
    if (view_) view_->NoticeChanged();
  }

  Machine& machine_;
  NoticeView* view_ = nullptr;
  bool visible_ = false;
  int counter_ = 0;
  double shown_at_ms_ = 0;
  std::string message_;
};

}  // namespace orvane
