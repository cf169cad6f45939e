// The one emulated watch: state block, bus, ROM, CPU and devices, with the
// clock scheduler that ticks them and the reset of the whole machine. The
// CLI, the tests and every window drive this one object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "core/bus.h"
#include "core/rom_images.h"
#include "core/state_block.h"
#include "cpu/cpu.h"
#include "cpu/instruction_table.h"
#include "devices/buzzer/buzzer.h"
#include "devices/clock_timer/clock_timer.h"
#include "devices/display/lcd.h"
#include "devices/eeprom/serial_eeprom.h"
#include "devices/ports/ports.h"
#include "devices/stopwatch/stopwatch.h"
#include "devices/svd/supply_voltage.h"
#include "machine/debug/debug_aids.h"
#include "machine/device_list.h"
#include "platform/host_files.h"

namespace orvane {

class Messages;

// Clock kinds handed to every clocked device.
enum ClockKind { kClockOsc1 = 0, kClockOsc3 = 1, kClockCpu = 2 };

inline constexpr double kLowSpeedTickMs = 0.030517578125;  // exactly 1/32,768 s
inline constexpr double kHighSpeedTickMs = 0.000500288;    // exactly this, not 1/(61*32,768) s
inline constexpr int kHighSpeedTicksPerOsc1 = 61;

class Machine {
 public:
  Machine(Messages& messages, HostFiles files);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  StateBlock& state() { return state_; }
  const StateBlock& state() const { return state_; }
  Bus& bus() { return bus_; }
  Cpu& cpu() { return cpu_; }
  InstructionTable& instruction_table() { return table_; }
  RomImages& rom_images() { return rom_images_; }
  Messages& messages() { return messages_; }
  const HostFiles& files() const { return files_; }

  Lcd& lcd() { return lcd_; }
  ClockTimer& clock_timer() { return clock_timer_; }
  Stopwatch& stopwatch() { return stopwatch_; }
  SerialEeprom& eeprom() { return eeprom_; }
  Ports& ports() { return ports_; }
  Buzzer& buzzer() { return buzzer_; }
  SupplyVoltage& supply_voltage() { return supply_voltage_; }
  // Watchpoints, trace, call stack and last writers.
  DebugAids& debug() { return debug_; }
  const DebugAids& debug() const { return debug_; }

  // Start-up steps.
  void ValidateInstructionTable();
  // The start-up ROM load, then the access flags cleared; true when an image
  // was found (report_none: as for RomImages::LoadRomImages).
  bool LoadRomImages(bool report_none = true);

  void ResetMachine();

  bool HighSpeed() const { return (state_.sfr[0x02] & 0x08) != 0; }

  // What a tick did, as bits of SchedulerTick's result.
  static constexpr int kTickHighSpeed = 1;  // it ran at high speed
  // The CPU completed an instruction or an interrupt entry, the only ticks
  // that change the registers.
  static constexpr int kTickCompletedCpu = 2;

  // One tick of the clock scheduler.
  int SchedulerTick() {
    if (HighSpeed()) {
      DispatchClock(kClockOsc3);
      const bool completed = DispatchClock(kClockCpu);
      // Compared with "at least", so that any counter a state file carries ends here.
      if (state_.high_speed_divider >= kHighSpeedTicksPerOsc1 - 1) {
        state_.high_speed_divider = 0;
        DispatchClock(kClockOsc1);
      } else {
        ++state_.high_speed_divider;
      }
      state_.time_ms += kHighSpeedTickMs;
      return kTickHighSpeed | (completed ? kTickCompletedCpu : 0);
    }
    DispatchClock(kClockOsc1);
    const bool completed = DispatchClock(kClockCpu);
    state_.time_ms += kLowSpeedTickMs;
    return completed ? kTickCompletedCpu : 0;
  }

  // Hands the clock kind to every clocked device in the order of their clock
  // ranks (device_list.h); each acts on the kinds it uses. True when the CPU
  // completed an instruction or an interrupt entry.
  bool DispatchClock(int kind) {
    return DispatchInOrder(kind, std::make_index_sequence<kClockOrder.size()>{});
  }

  // State files. Save: false (and an error box) when the file cannot be
  // written. Load: false when it cannot be opened or is too short; the block is
  // then unchanged. A load, like a reset, starts the call stack and the last
  // writers afresh.
  bool SaveState(const std::string& file_name);
  bool LoadState(const std::string& file_name);
  // Replaces the whole block (a loaded state, a restored snapshot).
  void ReplaceState(const StateBlock& block);

  // Hands the emulated time to the audio thread (the run loop after each pass,
  // and every change of the block as a whole).
  void PublishTime() { buzzer_.PublishTime(); }

  // Every writer of the EEPROM contents (the engine's commits, the reset's
  // erase, windows, installers, the watch link) calls this after writing, so
  // that the step-back history knows when it must copy the 32 KB again.
  void NoteEepromWritten() { ++eeprom_generation_; }
  uint64_t eeprom_generation() const { return eeprom_generation_; }
  // While on, the step-back history checks that the EEPROM copy it shares
  // equals the contents whenever no write was noted, and stops the program
  // when it does not: a writer that forgot NoteEepromWritten then fails at
  // once instead of leaving stale contents to be restored. On in debug
  // builds; the tests turn it on; off in release runs.
  void SetEepromSharingChecks(bool on) { eeprom_sharing_checks_ = on; }
  bool eeprom_sharing_checks() const { return eeprom_sharing_checks_; }

 private:
  // The calls of DispatchClock and ResetMachine, one per ranked device,
  // unrolled at compile time: no call through a table or an interface. The
  // dispatch's are forced inline, so that a tick compiles to the same code as
  // the calls written out one after the other would.
  template <std::size_t... kIndex>
  [[gnu::always_inline]] bool DispatchInOrder(int kind, std::index_sequence<kIndex...>) {
    bool completed = false;
    (TickDevice<kClockOrder[kIndex]>(kind, completed), ...);
    return completed;
  }
  // Each clocked device's tick; the CPU's says whether it completed an
  // instruction or an interrupt entry.
  template <Device kDevice>
  [[gnu::always_inline]] void TickDevice(int kind, bool& completed) {
    if constexpr (kDevice == Device::kCpu) {
      completed = cpu_.Tick(kind);
    } else if constexpr (kDevice == Device::kClockTimer) {
      clock_timer_.Tick(kind);
    } else if constexpr (kDevice == Device::kStopwatch) {
      stopwatch_.Tick(kind);
    } else if constexpr (kDevice == Device::kEeprom) {
      eeprom_.Tick(kind);
    } else if constexpr (kDevice == Device::kBuzzer) {
      buzzer_.Tick(kind);
    } else {
      static_assert(kDevice == Device::kCpu, "a device with a clock rank needs its tick here");
    }
  }
  template <std::size_t... kIndex>
  void ResetInOrder(std::index_sequence<kIndex...>) {
    (ResetDevice<kResetOrder[kIndex]>(), ...);
  }
  // Each reset device's step.
  template <Device kDevice>
  void ResetDevice() {
    if constexpr (kDevice == Device::kCpu) {
      cpu_.Reset();
    } else if constexpr (kDevice == Device::kDisplay) {
      lcd_.Reset();
    } else if constexpr (kDevice == Device::kClockTimer) {
      clock_timer_.Reset();
    } else if constexpr (kDevice == Device::kStopwatch) {
      stopwatch_.RegisterCallbacks();
    } else if constexpr (kDevice == Device::kEeprom) {
      eeprom_.Reset();
    } else if constexpr (kDevice == Device::kPorts) {
      ports_.Reset();
    } else if constexpr (kDevice == Device::kBuzzer) {
      buzzer_.Reset();
    } else if constexpr (kDevice == Device::kSupplyVoltage) {
      supply_voltage_.Reset();
    } else {
      static_assert(kDevice == Device::kCpu, "a device with a reset rank needs its step here");
    }
  }

  StateBlock state_{};
  Messages& messages_;
  HostFiles files_;
  Bus bus_;
  InstructionTable table_;
  RomImages rom_images_;
  Cpu cpu_;
  // The devices, each made on the machine it belongs to.
  Lcd lcd_{*this};
  ClockTimer clock_timer_{*this};
  Stopwatch stopwatch_{*this};
  SerialEeprom eeprom_{*this};
  Ports ports_{*this};
  Buzzer buzzer_{*this};
  SupplyVoltage supply_voltage_{*this};
  DebugAids debug_;
  uint64_t eeprom_generation_ = 0;
#ifdef NDEBUG
  bool eeprom_sharing_checks_ = false;
#else
  bool eeprom_sharing_checks_ = true;
#endif
};

}  // namespace orvane
