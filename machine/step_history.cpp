#include "machine/step_history.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "machine/machine.h"

namespace orvane {

namespace {

// The block, in the parts a snapshot treats apart: the CPU fields (copied
// each time), RAM, LCD RAM, the SFRs and the device fields (in pieces, shared
// while unwritten), the EEPROM contents (shared whole), and the bytes after
// them (copied each time).
constexpr size_t kPiecesStart = offsetof(StateBlock, ram);
constexpr size_t kEepromStart = offsetof(StateBlock, eeprom);
constexpr size_t kEepromEnd = kEepromStart + kEepromSize;
constexpr size_t kTailSize = kStateBlockSize - kEepromEnd;
constexpr int kPoolBuffers = StepHistory::kSlots + 1;  // one more: a slot is refilled before it is released

constexpr int kPieces = kWrittenPieces;
constexpr size_t kPiecesSize = kEepromStart - kPiecesStart;
static_assert(kPiecesSize == kWrittenBytes);
constexpr uint64_t kAllPieces = (uint64_t{1} << kPieces) - 1;
size_t PieceSize(int piece) {
  const size_t start = static_cast<size_t>(piece) * kWrittenPieceBytes;
  return std::min<size_t>(kWrittenPieceBytes, kPiecesSize - start);
}
// A piece is copied afresh at least once in every kRefreshLogs snapshots:
// one of them in turn at every kRefreshEvery-th. A snapshot therefore refers
// to copies made by itself or by the snapshots at most kRefreshLogs - 1
// before it, and no snapshot makes more than kPieces copies. The copies are
// made one after the other in a ring of this many, so one is written over
// only after kSlots + kRefreshLogs further snapshots, when no live snapshot
// can refer to it any more. A step back takes the ring back to where the
// snapshot it drops began its copies, so that the snapshots made after a
// step back count as if the dropped one had never been made: stepping back
// and forth, however often, cannot wrap the ring over the oldest ones.
constexpr int kRefreshEvery = 4;
constexpr int kRefreshLogs = kRefreshEvery * kPieces;
constexpr int kRingPieces = kPieces * (StepHistory::kSlots + kRefreshLogs);
static_assert(kRingPieces <= 65536, "copies are numbered in 16 bits");
// Which copy holds each piece, in tables shared by the snapshots between two
// that copied anything: a new table for each of those, in a ring as well. A
// table is written over kTables tables later, and each snapshot makes at
// most one, so every snapshot that refers to it (made before the next table)
// has left the history by then. A step back takes this ring back too.
constexpr int kTables = StepHistory::kSlots + 1;

}  // namespace

struct StepHistory::Slot {
  uint8_t cpu[kPiecesStart];
  uint8_t tail[kTailSize];
  uint16_t table;        // which copy holds each piece
  uint16_t first_copy;   // where this snapshot's copies began in their ring
  uint16_t first_table;  // where the tables' ring was before it
  int eeprom_buffer = -1;
  // The call stack lives outside the block but must step back with it. The
  // vector keeps its capacity, so after the first rounds logging allocates
  // nothing.
  std::vector<CallFrame> call_frames;
};

uint16_t StepHistory::PcOf(const Slot& slot) {
  constexpr size_t kPc = offsetof(StateBlock, cpu.regs.pc);
  return static_cast<uint16_t>(slot.cpu[kPc] | slot.cpu[kPc + 1] << 8);
}

uint8_t* StepHistory::Piece(int copy) const {
  return pieces_.get() + static_cast<size_t>(copy) * kWrittenPieceBytes;
}

uint16_t* StepHistory::Table(int table) const {
  return tables_.get() + static_cast<size_t>(table) * kPieces;
}

StepHistory::StepHistory(Machine& machine) : machine_(machine), state_(machine.state()) {}

StepHistory::~StepHistory() = default;

void StepHistory::Allocate() {
  slots_ = std::make_unique<Slot[]>(kSlots);
  eeprom_pool_ = std::make_unique<uint8_t[]>(static_cast<size_t>(kPoolBuffers) * kEepromSize);
  eeprom_refs_.assign(kPoolBuffers, 0);
  free_buffers_.clear();
  for (int i = kPoolBuffers - 1; i >= 0; --i) free_buffers_.push_back(i);
  // One piece more: a copy is always a whole piece, the last one too.
  pieces_ = std::make_unique<uint8_t[]>((static_cast<size_t>(kRingPieces) + 1) *
                                        kWrittenPieceBytes);
  tables_ = std::make_unique<uint16_t[]>(static_cast<size_t>(kTables) * kPieces);
  tables_made_ = 0;
  latest_table_ = 0;
  latest_pieces_.assign(kPieces, 0);
  sharing_ = false;
}

// The pieces a snapshot shares must still equal their copies: a writer that
// went around the bus, or a device whose caller did not say, without
// ForgetSharing being called would otherwise leave stale copies to be
// restored.
void StepHistory::CheckSharedPieces(uint64_t copied) const {
  const uint8_t* bytes = StateBytes(state_) + kPiecesStart;
  for (int p = 0; p < kPieces; ++p) {
    if ((copied >> p & 1) != 0) continue;
    const size_t at = static_cast<size_t>(p) * kWrittenPieceBytes;
    if (std::memcmp(Piece(latest_pieces_[p]), bytes + at, PieceSize(p)) == 0) continue;
    std::fputs(
        "orvane: the block was written around the bus without StepHistory::ForgetSharing; "
        "the step-back history would restore a stale copy\n",
        stderr);
    std::abort();
  }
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
  std::memcpy(slot.cpu, bytes, kPiecesStart);
  std::memcpy(slot.tail, bytes + kEepromEnd, kTailSize);

  // The pieces written since the last snapshot, one more in turn, and all of
  // them when anything but the CPU and the devices may have written.
  const uint8_t* pieces = bytes + kPiecesStart;
  const uint64_t written = machine_.bus().TakeWrittenPieces();
  slot.first_copy = static_cast<uint16_t>(pieces_made_);
  slot.first_table = static_cast<uint16_t>(tables_made_);
  uint64_t copy = kAllPieces;
  if (sharing_) {
    copy = written & kAllPieces;
    if (machine_.eeprom_sharing_checks()) CheckSharedPieces(copy);
  }
  if (index_ % kRefreshEvery == 0) copy |= uint64_t{1} << (index_ / kRefreshEvery % kPieces);
  for (uint64_t left = copy; left != 0; left &= left - 1) {
    const int p = std::countr_zero(left);
    const int made = pieces_made_;
    pieces_made_ = made + 1 == kRingPieces ? 0 : made + 1;
    // Whole pieces, the last one with the bytes after it (the ring has room).
    std::memcpy(Piece(made), pieces + static_cast<size_t>(p) * kWrittenPieceBytes,
                kWrittenPieceBytes);
    latest_pieces_[p] = static_cast<uint16_t>(made);
  }
  if (copy != 0) {
    latest_table_ = tables_made_;
    tables_made_ = tables_made_ + 1 == kTables ? 0 : tables_made_ + 1;
    std::memcpy(Table(latest_table_), latest_pieces_.data(), kPieces * sizeof(uint16_t));
  }
  slot.table = static_cast<uint16_t>(latest_table_);
  sharing_ = true;

  int buffer = AcquireEepromCopy();
  Release(slot.eeprom_buffer);
  slot.eeprom_buffer = buffer;
  machine_.debug().call_stack().SaveTo(slot.call_frames);
  latest_pc_ = state_.cpu.regs.pc;
  ++index_;
  if (count_ < kSlots) ++count_;
  // The next snapshot's slot and copies are in memory the ring last used
  // hundreds of snapshots ago: fetched now, they are at hand when it comes.
  const uint8_t* next = reinterpret_cast<const uint8_t*>(&slots_[index_ % kSlots]);
  for (size_t line = 0; line < sizeof(Slot); line += 64) __builtin_prefetch(next + line, 1);
  __builtin_prefetch(Piece(pieces_made_), 1);
  __builtin_prefetch(Piece(pieces_made_) + 64, 1);
}

bool StepHistory::StepBack() {
  if (count_ == 0) return false;
  CheckSharedCopy();
  --count_;
  --index_;
  const Slot& slot = slots_[index_ % kSlots];
  uint8_t* bytes = StateBytes(state_);
  std::memcpy(bytes, slot.cpu, kPiecesStart);
  const uint16_t* table = Table(slot.table);
  for (int p = 0; p < kPieces; ++p) {
    std::memcpy(bytes + kPiecesStart + static_cast<size_t>(p) * kWrittenPieceBytes,
                Piece(table[p]), PieceSize(p));
  }
  std::memcpy(bytes + kEepromEnd, slot.tail, kTailSize);
  // The next snapshot goes where this one was, its copies where this one's
  // were: it must not refer to them.
  pieces_made_ = slot.first_copy;
  tables_made_ = slot.first_table;
  sharing_ = false;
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
  sharing_ = false;
}

}  // namespace orvane
