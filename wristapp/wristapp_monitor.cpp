/*
 * Answers the run loop's stop test by comparing PC with handler addresses looked up in the running
 * mode's table entry. Both the stops and the listener act on a rising edge, so each keeps its last
 * value, and every settings change samples these values anew. The run control also holds pointers
 * to two flags in this object, which the tests and setters keep current.
 */
#include "wristapp/wristapp_monitor.h"

#include <algorithm>

#include "devices/fonts/peek.h"
#include "machine/machine.h"
#include "machine/run_control.h"
#include "wristapp/current_wristapp.h"
#include "wristapp/mode_tables.h"

namespace orvane {

CurrentWristappMonitor::CurrentWristappMonitor(Machine& machine, RunControl& run)
    : rom_(machine.bus().rom()), state_(machine.state()), run_(run) {
  // The run control receives the addresses of this object and two of its members, so the monitor
  // has to stay in place until the destructor takes the check away.
  run_.SetWristappCheck(&CurrentWristappMonitor::Check, this, &armed_, &reads_device_bytes_);
}

CurrentWristappMonitor::~CurrentWristappMonitor() { run_.SetWristappCheck(nullptr, nullptr); }

bool CurrentWristappMonitor::Check(void* context) {
  return static_cast<CurrentWristappMonitor*>(context)->ShouldStopForWristapp();
}

uint16_t CurrentWristappMonitor::Word(int32_t address) const {
  // The tables are in watch RAM on the watch: read there without the general
  // read's tests, which give the same bytes.
  const int32_t ram = address - 0xF000;
  // Address 0xF139 becomes index 0x139. Both bytes must lie in RAM; a word that straddles either
  // end takes the general path below.
  if (ram >= 0 && ram + 1 < kRamSize) {
    return static_cast<uint16_t>(state_.ram[ram] | state_.ram[ram + 1] << 8);
  }
  // The devices write the SFRs between instructions: the answer may change
  // there too.
  if (address + 1 >= 0xFF00 && address <= 0xFFFF) reads_device_bytes_ = true;
  const uint8_t low = PeekByte(rom_, state_, address);
  const uint8_t high = PeekByte(rom_, state_, address + 1);
  return static_cast<uint16_t>(low | high << 8);
}

bool CurrentWristappMonitor::ConditionHolds() const {
  static_assert(kAcbPointer + 1 < kRomSize);
  reads_device_bytes_ = false;
  const int mode = state_.ram[kCoreCurrentMode - 0xF000];
  // Each mode's entry follows the last, 14 bytes apart, so mode 2 lies 28 bytes past the table's
  // start.
  const int32_t acb = (rom_[kAcbPointer] | rom_[kAcbPointer + 1] << 8) + kAcbSize * mode;
  const uint16_t pc = state_.cpu.regs.pc;
  if (settings_.state_stop || settings_.event_stop) {
    if (Word(acb + kAcbStateManager) == pc) {
      if (settings_.state_stop && mode == settings_.state_number) return true;
      if (settings_.event_stop && state_.ram[kCoreCurrentEvent - 0xF000] == settings_.event_code) {
        return true;
      }
    }
  }
  return settings_.background_stop && Word(acb + kAcbRefreshHandler) == pc;
}

bool CurrentWristappMonitor::ListenedEventHolds(uint8_t* event) const {
  const int mode = state_.ram[kCoreCurrentMode - 0xF000];
  const int32_t acb = (rom_[kAcbPointer] | rom_[kAcbPointer + 1] << 8) + kAcbSize * mode;
  *event = state_.ram[kCoreCurrentEvent - 0xF000];
  // Event 0x85 (133) is bit 5 of word 2. Testing this first spares the table lookup for other
  // events, yet *event is already written when the answer is false.
  if ((listened_[*event >> 6] >> (*event & 63) & 1) == 0) return false;
  return Word(acb + kAcbStateManager) == state_.cpu.regs.pc;
}

bool CurrentWristappMonitor::CheckWithListener() {
  reads_device_bytes_ = false;
  uint8_t event = 0;
  const bool listened = ListenedEventHolds(&event);
  // Saved now because ConditionHolds, and any settings change made by the listener, clears the
  // flag.
  const bool device_bytes = reads_device_bytes_;
  const bool begins = listened && !listener_last_holds_;
  // Stored before the listener is called, so that a value sampled by SettingsChanged during the
  // call is not overwritten afterwards.
  listener_last_holds_ = listened;
  ListenerAnswer answer = ListenerAnswer::kNothing;
  // The listener may take itself away while it is told.
  if (begins) answer = listener_->EventBegan(event);
  bool fire = false;
  reads_device_bytes_ = false;
  if (Ticked()) {
    const bool holds = ConditionHolds();
    fire = holds && !last_holds_;
    last_holds_ = holds;
    if (fire) ++stops_;
  }
  reads_device_bytes_ = reads_device_bytes_ || device_bytes || answer != ListenerAnswer::kNothing;
  // A stop asked for by the listener ends the run but is not counted in stops_.
  return fire || answer == ListenerAnswer::kStop;
}

void CurrentWristappMonitor::SetEventListener(EventListener* listener, const EventCodes& events) {
  listener_ = listener;
  listened_ = events;
  SettingsChanged();
}

void CurrentWristappMonitor::SettingsChanged() {
  armed_ = Ticked() || listener_ != nullptr;
  reads_device_bytes_ = false;
  // The stops are sampled before the listener because ConditionHolds clears reads_device_bytes_;
  // the listener's lookup only adds to it.
  last_holds_ = Ticked() && ConditionHolds();
  uint8_t event = 0;
  listener_last_holds_ = listener_ != nullptr && ListenedEventHolds(&event);
}

void CurrentWristappMonitor::SetStateStop(bool on) {
  settings_.state_stop = on;
  SettingsChanged();
}

void CurrentWristappMonitor::SetEventStop(bool on) {
  settings_.event_stop = on;
  SettingsChanged();
}

void CurrentWristappMonitor::SetBackgroundStop(bool on) {
  settings_.background_stop = on;
  SettingsChanged();
}

void CurrentWristappMonitor::SetStateNumber(int number) {
  // Clamping comes before the narrowing cast, so 256 becomes 15 instead of wrapping to 0.
  settings_.state_number = static_cast<uint8_t>(std::clamp(number, 0, kMaxStateNumber));
  SettingsChanged();
}

void CurrentWristappMonitor::SetEventCode(uint8_t code) {
  settings_.event_code = code;
  SettingsChanged();
}

void CurrentWristappMonitor::UntickAll() {
  // A listener is not affected and keeps the check armed.
  settings_.state_stop = settings_.event_stop = settings_.background_stop = false;
  SettingsChanged();
}

}  // namespace orvane
