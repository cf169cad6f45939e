// What the memory viewer (the CPU's address space) and the EEPROM viewer show,
// without a toolkit: their page lists, the byte each shows at an address with
// its access flags, the 16 dump lines of a page under their header, the
// bookmark captions, and the range and bytes their Save writes. orvane-cli's
// --dump, --eeprom-dump, --save-memory and --save-eeprom are built from the
// same functions, so what it prints is what the windows show.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "devices/fonts/dump_lines.h"

namespace orvane {

class Machine;

enum class Viewer { kMemory, kEeprom };

inline constexpr int kPageSize = kDumpLines * kDumpBytesPerLine;

// The strip above the dump: the column of each byte, then of its character.
inline constexpr std::string_view kDumpHeader =
    "     00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F  0123456789ABCDEF";

// The start addresses of the pages the viewer lists, in list order. The
// memory viewer: ROM 0000-BF00, RAM and LCD RAM F000-FD00, the SFRs FF00 (207
// pages; nothing at C000-EFFF or FE00). The EEPROM viewer: 0000-7F00.
std::span<const int> ViewerPages(Viewer viewer);
// The list index of the page that holds the address, or -1 when the viewer
// lists no such page.
int PageIndexOf(Viewer viewer, int address);
// A page as the list shows it: four upper-case hex digits.
std::string PageText(int base);
// The caption of a bookmark button: "F000-F0FF" for the page at the index,
// "-" for an index that names no page of the list.
std::string BookmarkCaption(Viewer viewer, int index);

// One page as the viewer shows it: each byte's value, or -1 where the viewer
// has no byte to show, and its access flags (always 0 in the EEPROM viewer).
struct PageBytes {
  std::array<int16_t, kPageSize> values{};
  std::array<uint8_t, kPageSize> flags{};

  friend bool operator==(const PageBytes&, const PageBytes&) = default;
};

// Whether the memory viewer shows no byte ("--") at a CPU address where the
// bus keeps none, on a page of its list: LCD RAM columns past 0x42 and SFRs
// whose read mask is 0.
bool MemoryCellUnreadable(int address);

// Reads the page from base without side effects: the memory viewer through
// PeekByte with the bus's access flags, LCD RAM columns above 0x42 and SFRs
// whose read mask is 0 shown as no byte; the EEPROM viewer its contents.
void ReadPage(Machine& machine, Viewer viewer, int base, PageBytes& page);

// The 16 dump lines of the page, with the characters of set 1-3 and the
// inline colour codes of dump_colours.h.
std::array<std::string, kDumpLines> PageDumpLines(const PageBytes& page, int base, int set);

// A dump line for reading as text: each colour code byte written as its
// number in braces ("{15}86").
std::string BracedColourCodes(std::string_view line);

// The range the Save button writes, both ends included; empty when end is
// below start.
struct SaveRange {
  int start;
  int end;
};

// The range from the texts of the Start and End boxes: each read as
// hexadecimal, 0 for Start and FFFF for End when empty or not a number, as
// 16-bit values. The EEPROM viewer limits End to its 32 KB (7FFF at most);
// a Start past 7FFF leaves it nothing to save (no range, and no file
// written, with the box kNothingToSave).
std::optional<SaveRange> SaveRangeFromBoxes(Viewer viewer, std::string_view start,
                                            std::string_view end);
inline constexpr const char* kNothingToSave = "Nothing to save: the EEPROM ends at 7FFF.";

// The bytes a save of the range writes, in address order: the memory viewer's
// PeekByte of each address (unreadable addresses give 0), the EEPROM
// viewer's contents.
std::string SaveBytes(Machine& machine, Viewer viewer, SaveRange range);

}  // namespace orvane
