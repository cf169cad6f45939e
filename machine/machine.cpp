/*
 * Ties the machine's parts together and carries out the operations that replace its whole state.
 * Reset, load and replace each note the old time first, change the state, then tell the parts that
 * depend on it, and publish the time last.
 */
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
      debug_(bus_, eeprom_, cpu_, table_, state_.cpu) {}

void Machine::ValidateInstructionTable() {
  orvane::ValidateInstructionTable(table_, messages_);
  // Drops instructions decoded before the table was checked.
  cpu_.ClearDecodeCache();
}

bool Machine::LoadRomImages(bool report_none) {
  const bool loaded = rom_images_.LoadRomImages(report_none);
  // Done even when loading fails.
  bus_.ClearAccessFlags();
  return loaded;
}

void Machine::ResetMachine() {
  // Saved before the clock is zeroed, because the buzzer needs the time it jumped from.
  const double before = state_.time_ms;
  state_.time_ms = 0;
  bus_.ResetMemory();
  // The devices in the order of their reset ranks (device_list.h).
  ResetInOrder(std::make_index_sequence<kResetOrder.size()>{});
  NoteEepromWritten();
  debug_.ClearRecords();
  buzzer_.NoteTimeSet(before);
  PublishTime();
}

bool Machine::SaveState(const std::string& file_name) {
  return WriteStateFile(files_.disk(), state_, file_name, messages_);
}

bool Machine::LoadState(const std::string& file_name) {
  const double before = state_.time_ms;
  // A failed read returns before anything is notified.
  if (!ReadStateFile(files_.disk(), state_, file_name, messages_)) return false;
  NoteEepromWritten();
  debug_.ClearRecords();
  buzzer_.NoteTimeSet(before);
  PublishTime();
  return true;
}

// Unlike LoadState, this leaves the debug records in place.
void Machine::ReplaceState(const StateBlock& block) {
  const double before = state_.time_ms;
  state_ = block;
  NoteEepromWritten();
  buzzer_.NoteTimeSet(before);
  PublishTime();
}

}  // namespace orvane
