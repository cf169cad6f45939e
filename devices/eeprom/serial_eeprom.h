// The 32 KB serial EEPROM at the far end of the firmware's bit-banged
// two-wire bus: it watches the clock and data lines on every CPU clock and
// follows START, STOP, control byte, write and read transfers.
#pragma once

#include <cstdint>

#include "core/access_watch.h"
#include "core/state_block.h"

namespace orvane {

class Machine;

// Input lines of the chip's three wires.
inline constexpr int kLineEepromPower = 0x750;  // 0xFF75 bit 0: the chip works only while 1
inline constexpr int kLineEepromClock = 0x742;  // 0xFF74 bit 2, driven by the CPU
// The data line is P00 (0x620): the CPU drives it as an output, the chip
// through the pin's external level.

// Engine states.
inline constexpr int kEepromIdle = 0;
inline constexpr int kEepromControlByte = 1;
inline constexpr int kEepromWriteData = 2;
inline constexpr int kEepromReadData = 3;

inline constexpr uint16_t kEepromAddressMask = 0x7FFF;
// The most bytes one write transaction buffers (two of them the address).
inline constexpr int kEepromMaxBuffered = 255;

class SerialEeprom {
 public:
  explicit SerialEeprom(Machine& machine);

  // Engine reset, then the whole contents erased to 0xFF.
  void Reset();
  // Engine back to idle with the data line released; contents kept.
  void ResetEngine();

  // Watches the lines on CPU clocks (kind 2) only. The common case, no line
  // moved since the last clock, leaves after the bit tests.
  void Tick(int clock_kind) {
    if (clock_kind != 2) return;
    EepromEngineState& e = state_.eeprom_engine;
    if ((state_.sfr[0x75] & 0x01) == 0) {
      // Unpowered is the firmware's usual state between transfers: no store
      // on every clock once the flag is down.
      if (e.powered != 0) e.powered = 0;
      return;
    }
    if (e.powered == 0) PowerUp();
    int scl = (state_.sfr[0x74] >> 2) & 1;
    int sda = state_.sfr[0x62] & 1;
    if (scl == e.last_scl && sda == e.last_sda) return;
    LinesChanged(scl, sda);
  }

  // True when a CPU clock would find nothing to do: unpowered and known to be,
  // or powered with both lines where they were seen last. The engine moves only
  // when its lines move (CPU writes to the port, clock and power registers, the
  // pins driven from outside or by the chip itself), so a run that skips
  // clocks asks this after each of those and ticks the chip until it holds.
  bool Settled() const {
    const EepromEngineState& e = state_.eeprom_engine;
    if ((state_.sfr[0x75] & 0x01) == 0) return e.powered == 0;
    if (e.powered == 0) return false;
    return ((state_.sfr[0x74] >> 2) & 1) == e.last_scl && (state_.sfr[0x62] & 1) == e.last_sda;
  }

  // Stores the buffered write (address high, address low, data...) and empties
  // the buffer. Safe whatever length and bytes a state file left there.
  void CommitWrite();

  // Watch table and last writers of the contents, tested where the engine
  // stores a committed byte and where it loads a byte to send (machine/debug
  // fills them). The windows' and installers' direct writes pass by them.
  AccessWatch<kEepromSize>& watch() { return watch_; }
  const AccessWatch<kEepromSize>& watch() const { return watch_; }

 private:
  void PowerUp();
  void LinesChanged(int scl, int sda);
  void ClockRise(int sda);
  void ClockFall();
  void LoadReadByte();
  void DriveData(int level);

  Machine& machine_;
  StateBlock& state_;
  AccessWatch<kEepromSize> watch_;
};

}  // namespace orvane
