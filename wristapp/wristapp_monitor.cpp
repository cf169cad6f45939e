/*
 * Evaluates the stop conditions against the live ROM, RAM and program counter. Each setter ends in
 * SettingsChanged, which refreshes the armed flag and the baseline for the next evaluation. The
 * run control holds pointers to the flags and reaches ConditionHolds through the static Check.
 * Handler addresses are looked up afresh each time, so a mode change needs no notice to the
 * monitor.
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
  // The run control keeps addresses inside this object, so the monitor must not move; the
  // destructor withdraws them.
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
  // Both bytes must lie in RAM; a word that straddles its end takes the general path.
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
  // Word only sets this flag, so each evaluation clears it first.
  reads_device_bytes_ = false;
  const int mode = state_.ram[kCoreCurrentMode - 0xF000];
  // With 14-byte blocks, mode 3 lies 42 bytes past the table's start.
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

void CurrentWristappMonitor::SettingsChanged() {
  armed_ = settings_.state_stop || settings_.event_stop || settings_.background_stop;
  // With no box ticked the baseline is false.
  last_holds_ = armed_ && ConditionHolds();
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
  // Clamped before narrowing: 300 becomes 15, where a bare cast would give 44.
  settings_.state_number = static_cast<uint8_t>(std::clamp(number, 0, kMaxStateNumber));
  SettingsChanged();
}

void CurrentWristappMonitor::SetEventCode(uint8_t code) {
  settings_.event_code = code;
  SettingsChanged();
}

void CurrentWristappMonitor::UntickAll() {
  settings_.state_stop = settings_.event_stop = settings_.background_stop = false;
  SettingsChanged();
}

}  // namespace orvane
