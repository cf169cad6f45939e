#include "machine/machine.h"

#include "core/state_file.h"
#include "platform/messages.h"

namespace orvane {

Machine::Machine(Messages& messages, HostFiles files)
    : messages_(messages),
      files_(std::move(files)),
      bus_(*this, state_),
      table_(InstructionTableSource()),
      rom_images_(bus_, messages_, files_),
      cpu_(state_, bus_, table_),
      lcd_(*this),
      clock_timer_(*this),
      stopwatch_(*this),
      eeprom_(*this),
      ports_(*this),
      buzzer_(*this),
      supply_voltage_(*this),
      debug_(bus_, eeprom_, cpu_, table_, state_.cpu) {}

void Machine::ValidateInstructionTable() {
  orvane::ValidateInstructionTable(table_, messages_);
  cpu_.ClearDecodeCache();
}

void Machine::LoadRomImages() {
  rom_images_.LoadRomImages();
  bus_.ClearAccessFlags();
}

void Machine::ResetMachine() {
  state_.time_ms = 0;
  bus_.ResetMemory();
  cpu_.Reset();
  lcd_.Reset();
  clock_timer_.Reset();
  stopwatch_.RegisterCallbacks();
  eeprom_.Reset();
  ports_.Reset();
  buzzer_.Reset();
  supply_voltage_.Reset();
  NoteEepromWritten();
  debug_.ClearRecords();
  PublishTime();
}

bool Machine::SaveState(const std::string& file_name) {
  return WriteStateFile(state_, file_name, messages_);
}

bool Machine::LoadState(const std::string& file_name) {
  if (!ReadStateFile(state_, file_name, messages_)) return false;
  NoteEepromWritten();
  debug_.ClearRecords();
  PublishTime();
  return true;
}

void Machine::ReplaceState(const StateBlock& block) {
  state_ = block;
  NoteEepromWritten();
  PublishTime();
}

}  // namespace orvane
