/*
 * Builds the machine and the parts around it and wires them together by reference. The run control
 * and the watch link are given one host object, which passes each call to whichever front end is
 * lent at that moment, so a loan can change without rebuilding either. With none lent, the window
 * calls do nothing and time comes from the real clock.
 */
#include "emulator/emulator.h"

#include "devices/buzzer/sound_output.h"
#include "link/watch_link.h"
#include "platform/file_system.h"
#include "wristapp/wristapp_manager.h"
#include "wristapp/wristapp_monitor.h"

namespace orvane {

// Members are made in the order the class declares them, so machine_ and host_ exist before the
// parts that take them.
Emulator::Emulator(HostFiles files, Messages& messages, FileChooser& file_chooser,
                   HostDevices devices)
    : messages_(messages),
      machine_(messages, std::move(files)),
      real_clock_(devices.clock),
      run_(machine_, host_, messages),
      sound_(std::make_unique<SoundOutput>(machine_.buzzer(), devices.audio, messages)),
      link_(std::make_unique<WatchLink>(machine_, host_, devices.hid, devices.clock)),
      wristapps_(std::make_unique<WristappManager>(machine_, messages, machine_.files().disk(),
                                                   file_chooser)),
      monitor_(std::make_unique<CurrentWristappMonitor>(machine_, run_)) {
  // A stream that is not open leaves pacing on the steady clock.
  real_clock_.FollowAudio(&machine_.buzzer().sound());
  // The manager's reload prompts pause a run first.
  wristapps_->SetRunControl(&run_);
}

// Defined here because unique_ptr needs the complete types, which the header only
// forward-declares.
Emulator::~Emulator() = default;

bool Emulator::LoadLabels() { return labels_.LoadLabels(disk()); }

bool Emulator::LoadLines() { return source_lines_.Add("lines.cfg"); }

void Emulator::LentRunHost::CommitEdits() {
  if (lent) lent->CommitEdits();
}

void Emulator::LentRunHost::UpdateWindows() {
  if (lent) lent->UpdateWindows();
}

void Emulator::LentRunHost::UpdateStatusBar() {
  if (lent) lent->UpdateStatusBar();
}

void Emulator::LentRunHost::ProcessEvents() {
  if (lent) lent->ProcessEvents();
}

bool Emulator::LentRunHost::WantsRefreshPoints() const {
  return lent != nullptr && lent->WantsRefreshPoints();
}

// Chooses its clock by the same test as WaitForRealTime, so times read and times waited for share
// one scale.
double Emulator::LentRunHost::RealTimeMs() { return lent ? lent->RealTimeMs() : clock_.NowMs(); }

void Emulator::LentRunHost::WaitForRealTime(double target_ms) {
  if (lent) {
    lent->WaitForRealTime(target_ms);
  } else {
    clock_.WaitUntil(target_ms);
  }
}

}  // namespace orvane
