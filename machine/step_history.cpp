#include "machine/step_history.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "machine/machine.h"

namespace orvane {

namespace {

// The block is the EEPROM contents and two runs of bytes around them.
constexpr size_t kEepromStart = offsetof(StateBlock, eeprom);
constexpr size_t kEepromEnd = kEepromStart + kEepromSize;
constexpr size_t kTailSize = kStateBlockSize - kEepromEnd;
constexpr int kPoolBuffers = StepHistory::kSlots + 1;  // one more: a slot is refilled before it is released

}  // namespace

struct StepHistory::Slot {
  uint8_t head[kEepromStart];
  uint8_t tail[kTailSize];
  int eeprom_buffer = -1;
  // The call stack lives outside the block but must step back with it. The
  // vector keeps its capacity, so after the first rounds logging allocates
  // nothing.
  std::vector<CallFrame> call_frames;
};

uint16_t StepHistory::PcOf(const Slot& slot) {
  constexpr size_t kPc = offsetof(StateBlock, cpu.regs.pc);
  return static_cast<uint16_t>(slot.head[kPc] | slot.head[kPc + 1] << 8);
}

StepHistory::StepHistory(Machine& machine) : machine_(machine), state_(machine.state()) {}

StepHistory::~StepHistory() = default;

void StepHistory::Allocate() {
  slots_ = std::make_unique<Slot[]>(kSlots);
  eeprom_pool_ = std::make_unique<uint8_t[]>(static_cast<size_t>(kPoolBuffers) * kEepromSize);
  eeprom_refs_.assign(kPoolBuffers, 0);
  free_buffers_.clear();
  for (int i = kPoolBuffers - 1; i >= 0; --i) free_buffers_.push_back(i);
}

const uint8_t* StepHistory::EepromCopy(int buffer) const {
  return eeprom_pool_.get() + static_cast<size_t>(buffer) * kEepromSize;
}

// While no write was noted since the latest copy was made or restored, the
// contents must still equal it, or a snapshot sharing it would hold stale
// contents and stepping back would restore them without a word.
void StepHistory::CheckSharedCopy() const {
  if (!machine_.eeprom_sharing_checks()) return;
  if (latest_buffer_ < 0 || machine_.eeprom_generation() != latest_generation_) return;
  if (std::memcmp(EepromCopy(latest_buffer_), state_.eeprom, kEepromSize) == 0) return;
  std::fputs(
      "orvane: the EEPROM contents were written without Machine::NoteEepromWritten; "
      "the step-back history would restore a stale copy\n",
      stderr);
  std::abort();
}

int StepHistory::AcquireEepromCopy() {
  const uint64_t generation = machine_.eeprom_generation();
  if (latest_buffer_ >= 0 && eeprom_refs_[latest_buffer_] > 0 && generation == latest_generation_) {
    CheckSharedCopy();
    ++eeprom_refs_[latest_buffer_];
    return latest_buffer_;
  }
  int buffer = free_buffers_.back();
  free_buffers_.pop_back();
  std::memcpy(eeprom_pool_.get() + static_cast<size_t>(buffer) * kEepromSize, state_.eeprom,
              kEepromSize);
  eeprom_refs_[buffer] = 1;
  latest_buffer_ = buffer;
  latest_generation_ = generation;
  return buffer;
}

void StepHistory::Release(int buffer) {
  if (buffer < 0) return;
  if (--eeprom_refs_[buffer] == 0) free_buffers_.push_back(buffer);
}

void StepHistory::Log() {
  if (!slots_) Allocate();
  Slot& slot = slots_[index_ % kSlots];
  const uint8_t* bytes = StateBytes(state_);
  std::memcpy(slot.head, bytes, kEepromStart);
  std::memcpy(slot.tail, bytes + kEepromEnd, kTailSize);
  int buffer = AcquireEepromCopy();
  Release(slot.eeprom_buffer);
  slot.eeprom_buffer = buffer;
  machine_.debug().call_stack().SaveTo(slot.call_frames);
  latest_pc_ = state_.cpu.regs.pc;
  ++index_;
  if (count_ < kSlots) ++count_;
}

bool StepHistory::StepBack() {
  if (count_ == 0) return false;
  CheckSharedCopy();
  --count_;
  --index_;
  const Slot& slot = slots_[index_ % kSlots];
  uint8_t* bytes = StateBytes(state_);
  std::memcpy(bytes, slot.head, kEepromStart);
  std::memcpy(bytes + kEepromEnd, slot.tail, kTailSize);
  std::memcpy(state_.eeprom, EepromCopy(slot.eeprom_buffer), kEepromSize);
  machine_.NoteEepromWritten();
  machine_.debug().call_stack().RestoreFrom(slot.call_frames);
  // The contents now equal that copy: the next snapshot may share it again.
  latest_buffer_ = slot.eeprom_buffer;
  latest_generation_ = machine_.eeprom_generation();
  if (count_ > 0) latest_pc_ = PcOf(slots_[(index_ - 1) % kSlots]);
  return true;
}

void StepHistory::Clear() {
  if (slots_) {
    for (int i = 0; i < kSlots; ++i) {
      Release(slots_[i].eeprom_buffer);
      slots_[i].eeprom_buffer = -1;
    }
  }
  index_ = 0;
  count_ = 0;
  latest_buffer_ = -1;
}

}  // namespace orvane
