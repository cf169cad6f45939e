/*
 * Joins the watchpoints, call stack and trace to the bus, EEPROM and CPU, with one stop request
 * that the watchpoints, the call stack and the listener share. With a listener set, Attend hands
 * over to AttendWithListener, which saves the listened writes, lets the watchpoints judge the
 * tick, then passes both results on. Last writers stay in the bus and EEPROM watches and are
 * reached here by wrapped address.
 */
#include "machine/debug/debug_aids.h"

#include <array>

#include "core/bus.h"
#include "devices/eeprom/serial_eeprom.h"

namespace orvane {

DebugAids::DebugAids(Bus& bus, SerialEeprom& eeprom, Cpu& cpu, const InstructionTable& table,
                     const CpuState& cpu_state)
    : bus_(bus),
      eeprom_(eeprom),
      watchpoints_(bus, eeprom.watch(), cpu_state, stop_),
      call_stack_(cpu, bus, stop_),
      trace_(bus, cpu) {
  cpu.SetObserver(this, CallStack::OperationsToObserve(table));
}

int DebugAids::LastWriter(int32_t address) const {
  // The mask wraps the address into 64 KB: 0x10005 reads entry 5, and -1 reads entry 0xFFFF.
  return bus_.watch().LastWriter(static_cast<size_t>(address) & 0xFFFF);
}

int DebugAids::LastEepromWriter(int32_t address) const {
  return eeprom_.watch().LastWriter(static_cast<size_t>(address) & (kEepromSize - 1));
}

void DebugAids::NoteWrittenByHand(int32_t address) {
  bus_.watch().NoteWrittenByHand(static_cast<size_t>(address) & 0xFFFF);
}

void DebugAids::NoteEepromWrittenByHand(int32_t address) {
  eeprom_.watch().NoteWrittenByHand(static_cast<size_t>(address) & (kEepromSize - 1));
}

void DebugAids::ClearLastWriters() {
  bus_.watch().ClearWriters();
  eeprom_.watch().ClearWriters();
}

void DebugAids::ChargeEntryPushes(const CpuState& cpu) {
  // The entry's frame: SC at SP, the return address (where the entry was
  // taken) above it.
  const int32_t sp = cpu.regs.sp;
  // The frame takes three bytes, so 0xFFFD is the highest SP at which it still ends at 0xFFFF.
  if (sp > 0xFFFD) return;  // the entry failed on the bus before it got here
  const uint16_t interrupted = bus_.ReadWord(sp + 1, kAccessNone);
  // With SP at 0xF7F0, the word at 0xF7F1 becomes the writer of 0xF7F0 to 0xF7F2.
  for (int32_t a = sp; a <= sp + 2; ++a) bus_.watch().NoteWriter(a, interrupted);
}

bool DebugAids::AttendWithListener() {
  listener_changed_ = false;
  // The notes go when the watchpoints take them: the listened writes are
  // kept first, in the order the bus noted them.
  std::array<WatchedAccess, kMaxWatchedAccesses> writes;
  size_t count = 0;
  AccessWatch<65536>& watch = bus_.watch();
  if (watchpoints_.Listening()) {
    for (int i = 0; i < watch.noted(); ++i) {
      const WatchedAccess& a = watch.noted_access(i);
      if (a.kind == kAccessWrite && watchpoints_.ListenedWrite(a.address)) writes[count++] = a;
    }
  }
  // Taken before TakeNoted, so that a watchpoint stop already pending is not reported to the
  // listener as a new hit.
  const bool hit_before = stop_.requested() && stop_.cause() == StopCause::kWatchpoint;
  watchpoints_.TakeNoted();
  const bool hit_now =
      !hit_before && stop_.cause() == StopCause::kWatchpoint && watchpoints_.hit().has_value();
  if (count == 0 && !hit_now) return stop_.requested();
  const WatchHit* hit = hit_now ? &*watchpoints_.hit() : nullptr;
  const ListenerAnswer answer = listener_->AfterTick(std::span(writes.data(), count), hit);
  listener_changed_ = answer != ListenerAnswer::kNothing;
  if (answer == ListenerAnswer::kStop) {
    stop_.Request(StopCause::kListener);
    // Attend called this before the listener made its request, so it is called again here.
    stop_.Attended();
  }
  return stop_.requested();
}

void DebugAids::ClearRecords() {
  call_stack_.Clear();
  ClearLastWriters();
}

}  // namespace orvane
