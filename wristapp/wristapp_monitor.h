// The current-wristapp monitor's three stops, asked by the run loop before
// every tick: at the beginning of the running mode's state manager when the
// mode is the chosen one, at that same address when the event being handled
// is the chosen one, and at the beginning of the running mode's refresh
// handler (the background state), whatever the mode.
//
// A stop fires when its condition becomes true, not again while it stays
// true: the condition (PC at the handler's first instruction) holds until
// that instruction's last clock, and a test that answered yes for as long as
// it held would stop every Run again one clock further on. So the monitor
// keeps the condition's value at its last evaluation, as a breakpoint keeps
// its last state, and answers yes only when it goes from false to true.
// Changing the settings takes the condition as it stands on the machine as
// its last value, so ticking a box while the machine sits at the handler
// does not stop the next run there on the spot.
//
// What the stop test reads, and nothing else (a faster run path may evaluate
// it only where one of these can have changed):
// - PC, the word at state block offset 0x3A (one of the 20 register bytes
//   0x30-0x43);
// - RAM 0xF100 (CORECurrentMode) and, while the event box is ticked, 0xF102
//   (CORECurrentEvent), state block offsets 0x0144 and 0x0146;
// - the ROM word at 0x0034 (the ACB table's address), which changes only
//   with the ROM image, never during a run;
// - the four bytes ACB+6 ... ACB+9 of the running mode, where ACB = that ROM
//   word + 14 * mode; on the watch (and the demo firmware) they are watch RAM
//   0xF139 + 14 * mode ... 0xF13C + 14 * mode, but they are read with
//   PeekByte wherever the ROM word points (ROM, RAM, LCD RAM or SFRs; 0
//   elsewhere and past 0xFFFF);
// - its own settings and the condition's last value.
// Should the ROM word point the table into the SFRs, which the devices change
// between instructions, the monitor says so (reads_device_bytes_) for the
// fast run path to ask it before every tick while that lasts.
// While no box is ticked it returns at its first test and reads nothing; the
// run loop does not even call it then, but tests the monitor's flag of
// whether any box is ticked, which only the settings change.
//
// An event listener (a script's on_event) is told by the same test, first,
// when PC reaches the running mode's state manager while the event being
// handled is one it listens for (again on the rising edge only). It may
// change the machine there; the monitor's own stops are then tested on the
// machine as it left it, and the fast run path is told to look again before
// the next tick (the flag it reads for a test that must be asked before
// every tick), so that both run paths go on from the same looks.
#pragma once

#include <array>
#include <cstdint>

#include "core/bus.h"
#include "machine/debug/debug_listener.h"

namespace orvane {

class Machine;
class RunControl;
struct StateBlock;

inline constexpr int kMaxStateNumber = 15;
inline constexpr int kDefaultStateNumber = 2;

struct WristappStopSettings {
  bool state_stop = false;                     // "STOP at the beginning of the state n°"
  bool event_stop = false;                     // "STOP if the event is"
  bool background_stop = false;                // "STOP at the beginning of the background state"
  uint8_t state_number = kDefaultStateNumber;  // the chosen mode, 0-15
  uint8_t event_code = 0x00;                   // the chosen event
};

// Told when the running mode's state manager begins with an event it listens
// for: between two ticks, after the tick that brought PC there. kStop stops
// the run one tick later, as the monitor's own stops do.
class EventListener {
 public:
  virtual ~EventListener() = default;
  virtual ListenerAnswer EventBegan(uint8_t event) = 0;
};

// The events listened for, bit e of word e / 64 for event e.
using EventCodes = std::array<uint64_t, 4>;

class CurrentWristappMonitor {
 public:
  // Registers the stop test with the run control, once, for the monitor's
  // lifetime; it must not outlive the run control.
  CurrentWristappMonitor(Machine& machine, RunControl& run);
  ~CurrentWristappMonitor();
  CurrentWristappMonitor(const CurrentWristappMonitor&) = delete;
  CurrentWristappMonitor& operator=(const CurrentWristappMonitor&) = delete;

  const WristappStopSettings& settings() const { return settings_; }
  void SetStateStop(bool on);
  void SetEventStop(bool on);
  void SetBackgroundStop(bool on);
  // 0-15; other numbers are kept to that range.
  void SetStateNumber(int number);
  void SetEventCode(uint8_t code);
  void UntickAll();

  // The listener, or nullptr, and the events it listens for. A state manager
  // already begun with one of them when this is called is not told of.
  void SetEventListener(EventListener* listener, const EventCodes& events);

  // ShouldStopForWristapp: true when a stop's condition has become true since
  // the last evaluation. Allocates nothing.
  bool ShouldStopForWristapp() {
    if (!armed_) return false;
    if (listener_ != nullptr) return CheckWithListener();
    const bool holds = ConditionHolds();
    const bool fire = holds && !last_holds_;
    last_holds_ = holds;
    if (fire) ++stops_;
    return fire;
  }

  // How many times the test has answered yes, so that a caller can tell that
  // the monitor ended a run.
  uint64_t stops() const { return stops_; }

 private:
  static bool Check(void* context);
  // Whether one of the ticked stops' conditions holds on the machine now.
  bool ConditionHolds() const;
  // The test with a listener: the listener's event first, then the stops.
  bool CheckWithListener();
  // Whether PC is at the running mode's state manager with an event the
  // listener listens for; *event is the event.
  bool ListenedEventHolds(uint8_t* event) const;
  bool Ticked() const {
    return settings_.state_stop || settings_.event_stop || settings_.background_stop;
  }
  void SettingsChanged();
  uint16_t Word(int32_t address) const;

  const std::array<uint8_t, kRomSize>& rom_;
  const StateBlock& state_;
  RunControl& run_;
  WristappStopSettings settings_;
  // Whether any box is ticked; the run loop reads it before calling the test.
  bool armed_ = false;
  // Whether the last evaluation read a handler address from the SFRs (a ROM
  // that points the ACB table there): the answer may then change between
  // instructions, and a fast run asks the test before every tick.
  // With a listener, also whether it changed the machine at the last
  // evaluation: the fast path then asks again before the next tick.
  mutable bool reads_device_bytes_ = false;
  bool last_holds_ = false;
  EventListener* listener_ = nullptr;
  EventCodes listened_{};
  bool listener_last_holds_ = false;
  uint64_t stops_ = 0;
};

}  // namespace orvane
