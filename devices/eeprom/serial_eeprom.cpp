#include "devices/eeprom/serial_eeprom.h"

#include <algorithm>
#include <cstring>

#include "machine/machine.h"
#include "devices/ports/ports.h"

namespace orvane {

namespace {

// The engine's counters may hold anything a state file carried: count and
// shift in unsigned arithmetic, which wraps instead of overflowing.
void Increment(int32_t& counter) {
  counter = static_cast<int32_t>(static_cast<uint32_t>(counter) + 1);
}

int32_t ShiftIn(int32_t shift_register, int bit) {
  return static_cast<int32_t>(static_cast<uint32_t>(shift_register) << 1 | bit);
}

}  // namespace

SerialEeprom::SerialEeprom(Machine& machine) : machine_(machine), state_(machine.state()) {}

void SerialEeprom::Reset() {
  ResetEngine();
  std::memset(state_.eeprom, 0xFF, sizeof state_.eeprom);
  machine_.NoteEepromWritten();
}

void SerialEeprom::ResetEngine() {
  EepromEngineState& e = state_.eeprom_engine;
  e.state = kEepromIdle;
  e.last_scl = 1;
  e.last_sda = 1;
  e.bit_counter = 0;
  e.shift_register = 0;
  e.control_byte = 0;
  e.pointer = 0;
  e.buffer_length = 0;
  DriveData(1);
}

// Getting power back starts the engine afresh: bytes buffered before the power
// was lost are dropped.
void SerialEeprom::PowerUp() {
  ResetEngine();
  state_.eeprom_engine.powered = 1;
}

void SerialEeprom::CommitWrite() {
  EepromEngineState& e = state_.eeprom_engine;
  // The length may come from a state file: never read past the buffer.
  int length = std::clamp(e.buffer_length, 0, kEepromBufferSize);
  e.buffer_length = 0;
  if (length < 2) return;
  e.pointer = static_cast<uint16_t>(e.buffer[0] << 8 | e.buffer[1]);
  if (length == 2) return;
  // The byte is charged to the instruction whose line change made the STOP
  // or START that commits it.
  const uint16_t pc = AccessPc(state_.cpu);
  for (int i = 2; i < length; ++i) {
    const int address = e.pointer & kEepromAddressMask;
    state_.eeprom[address] = e.buffer[i];
    watch_.NoteWriter(address, pc);
    if (watch_.Watched(address, kAccessWrite)) watch_.Note(address, e.buffer[i], kAccessWrite, pc);
    ++e.pointer;  // wraps at 0x10000; only the low 15 bits address the array
  }
  machine_.NoteEepromWritten();
}

void SerialEeprom::LinesChanged(int scl, int sda) {
  EepromEngineState& e = state_.eeprom_engine;
  bool scl_changed = scl != e.last_scl;
  if (!scl_changed && scl == 0) {
    // Data may change freely while the clock is low.
    e.last_sda = sda;
    return;
  }
  e.last_scl = scl;
  e.last_sda = sda;
  if (scl_changed) {
    // When both lines move in one clock, the clock edge wins.
    if (scl == 1) {
      ClockRise(sda);
    } else {
      ClockFall();
    }
    return;
  }
  // The data line moved while the clock was high: a STOP or a START.
  CommitWrite();
  if (sda == 1) {
    e.state = kEepromIdle;
  } else {
    e.state = kEepromControlByte;
    e.bit_counter = 0;
    e.shift_register = 0;
  }
  DriveData(1);
}

void SerialEeprom::ClockRise(int sda) {
  EepromEngineState& e = state_.eeprom_engine;
  switch (e.state) {
    case kEepromControlByte:
    case kEepromWriteData:
      e.shift_register = ShiftIn(e.shift_register, sda);
      Increment(e.bit_counter);
      break;
    case kEepromReadData:
      // No acknowledge from the CPU ends the read.
      if (e.bit_counter == 8 && sda == 1) e.state = kEepromIdle;
      break;
    default:
      break;
  }
}

void SerialEeprom::ClockFall() {
  EepromEngineState& e = state_.eeprom_engine;
  switch (e.state) {
    case kEepromControlByte:
      if (e.bit_counter == 8) {
        e.control_byte = static_cast<uint8_t>(e.shift_register);
        if ((e.control_byte & 0xFE) == 0xA0) {
          DriveData(0);  // the acknowledge
        } else {
          // A byte for another chip: not acknowledged, and the data line left
          // free, so the master can still make its STOP or next START (on an
          // open-drain bus a held line would lock both out). Idle until then.
          e.state = kEepromIdle;
          DriveData(1);
        }
      } else if (e.bit_counter == 9) {
        DriveData(1);
        e.bit_counter = 0;
        if ((e.control_byte & 0x01) != 0) {
          e.state = kEepromReadData;
          LoadReadByte();
        } else {
          e.state = kEepromWriteData;
        }
      }
      break;
    case kEepromWriteData:
      if (e.bit_counter == 8) {
        // A length from a state file may be anything: below 0 counts as empty.
        int length = std::max(e.buffer_length, 0);
        if (length < kEepromMaxBuffered) {
          e.buffer[length] = static_cast<uint8_t>(e.shift_register);
          e.buffer_length = length + 1;
          DriveData(0);
        } else {
          e.state = kEepromIdle;
        }
      } else if (e.bit_counter == 9) {
        DriveData(1);
        e.bit_counter = 0;
      }
      break;
    case kEepromReadData:
      Increment(e.bit_counter);
      if (e.bit_counter == 8) {
        DriveData(1);  // the CPU's acknowledge slot
      } else if (e.bit_counter == 9) {
        LoadReadByte();
        e.bit_counter = 0;
      } else {
        DriveData((e.shift_register >> 7) & 1);
        e.shift_register = ShiftIn(e.shift_register, 0);
      }
      break;
    default:
      break;
  }
}

// The byte's first bit goes on the line at once, before the first rising edge;
// the other seven follow on the falling edges.
void SerialEeprom::LoadReadByte() {
  EepromEngineState& e = state_.eeprom_engine;
  const int address = e.pointer & kEepromAddressMask;
  e.shift_register = state_.eeprom[address];
  if (watch_.Watched(address, kAccessRead)) {
    watch_.Note(address, state_.eeprom[address], kAccessRead, AccessPc(state_.cpu));
  }
  ++e.pointer;
  DriveData((e.shift_register >> 7) & 1);
  e.shift_register = ShiftIn(e.shift_register, 0);
}

void SerialEeprom::DriveData(int level) { machine_.ports().SetInputLine(kLineEepromData, level); }

}  // namespace orvane
