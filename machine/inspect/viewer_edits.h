// Typing over the bytes of the memory and EEPROM viewers, without a toolkit:
// which bytes can be typed over, why the others cannot, and the write of a
// typed byte. The windows and orvane-cli's --poke and --eeprom-poke share
// them, so a script can change exactly what a user can.
#pragma once

#include <cstdint>
#include <string>

#include "machine/inspect/viewer_pages.h"

namespace orvane {

class Machine;

// Empty when the viewer lets the user type over the byte at the address;
// otherwise why not, as words that follow the address ("is in the ROM ...").
// The memory viewer takes RAM, the LCD RAM columns 00-42 and every SFR with
// an implemented bit; the ROM is read-only, and where it shows "--" or no
// page there is no byte to type over. The EEPROM viewer takes 0000-7FFF.
std::string EditRefusal(Viewer viewer, int address);
bool CanEditByte(Viewer viewer, int address);

// The nearest byte after (or before) the address that can be typed over, in
// the viewer's address order; -1 when there is none.
int NextEditableByte(Viewer viewer, int address);
int PreviousEditableByte(Viewer viewer, int address);

// Writes a typed byte as Get State writes the watch's bytes: the memory
// viewer through the bus with access kind 0 (the SFR masks and write
// callbacks apply, an LCD RAM byte tells the display), the EEPROM viewer
// into the contents directly (with Machine::NoteEepromWritten). Nothing
// else sees it as an access: no colour, no watchpoint; who wrote the byte
// then answers "typed over by hand". The step-back history takes it, like
// any command's write, into the snapshot of the next run or step. False,
// with nothing written, where CanEditByte says no.
bool WriteTypedByte(Machine& machine, Viewer viewer, int address, uint8_t value);

}  // namespace orvane
