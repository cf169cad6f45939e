/*
 * Decides which viewer bytes can be typed over and writes them. EditRefusal gives the reason in
 * words and CanEditByte the same decision as a bool; the searches and WriteTypedByte rest on
 * CanEditByte, so a change to one test must be made in both.
 */
#include "machine/inspect/viewer_edits.h"

#include "core/bus.h"
#include "core/state_block.h"
#include "machine/machine.h"

namespace orvane {

namespace {

constexpr int kLastCpuAddress = 0xFFFF;

int LastAddress(Viewer viewer) {
  return viewer == Viewer::kMemory ? kLastCpuAddress : kEepromSize - 1;
}

}  // namespace

std::string EditRefusal(Viewer viewer, int address) {
  if (viewer == Viewer::kEeprom) {
    if (address < 0 || address > LastAddress(viewer)) return "is past 7FFF, the end of the EEPROM";
    return "";
  }
  if (address < 0 || address > kLastCpuAddress) return "is past FFFF, the end of the addresses";
  if (address < kRomSize) return "is in the ROM (0000-BFFF), which is read-only";
  // Must follow the ROM test, as ROM pages are listed too.
  if (PageIndexOf(Viewer::kMemory, address) < 0) return "holds no memory (C000-EFFF, FE00-FEFF)";
  if (MemoryCellUnreadable(address)) {
    return address >= 0xFF00 ? "holds no byte: the register has no implemented bit (--)"
                             : "holds no byte: LCD RAM has the columns 00-42 only (--)";
  }
  return "";
}

bool CanEditByte(Viewer viewer, int address) {
  if (viewer == Viewer::kEeprom) return address >= 0 && address <= LastAddress(viewer);
  return address >= kRomSize && address <= kLastCpuAddress &&
         PageIndexOf(Viewer::kMemory, address) >= 0 && !MemoryCellUnreadable(address);
}

// Starts after the address, so -1 finds the first editable byte. In the memory viewer F842 leads
// to F900, skipping the columns without a byte.
int NextEditableByte(Viewer viewer, int address) {
  for (int a = address + 1; a <= LastAddress(viewer); ++a) {
    if (CanEditByte(viewer, a)) return a;
  }
  return -1;
}

// An address past the end also works, as CanEditByte rejects the values out of range on the way
// down.
int PreviousEditableByte(Viewer viewer, int address) {
  for (int a = address - 1; a >= 0; --a) {
    if (CanEditByte(viewer, a)) return a;
  }
  return -1;
}

bool WriteTypedByte(Machine& machine, Viewer viewer, int address, uint8_t value) {
  if (!CanEditByte(viewer, address)) return false;
  if (viewer == Viewer::kEeprom) {
    // This store bypasses the bus, so the machine has to be told separately.
    machine.state().eeprom[address] = value;
    machine.NoteEepromWritten();
    machine.debug().NoteEepromWrittenByHand(address);
  } else {
    machine.bus().WriteByte(address, value, kAccessNone);
    machine.debug().NoteWrittenByHand(address);
  }
  return true;
}

}  // namespace orvane
