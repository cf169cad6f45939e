/*
 * Supplies the viewers' page lists, page contents, dump text and save data. ReadPage copies a
 * page's values and flags into a PageBytes, and PageDumpLines formats that copy without touching
 * the machine. For a save, SaveRangeFromBoxes turns the typed texts into a range that SaveBytes
 * then reads byte by byte.
 */
#include "machine/inspect/viewer_pages.h"

#include <cstdio>

#include "core/bus.h"
#include "core/state_block.h"
#include "core/typed_hex.h"
#include "devices/fonts/dump_colours.h"
#include "devices/fonts/peek.h"
#include "machine/machine.h"

namespace orvane {

namespace {

// 192 ROM pages, 14 from F000 to FD00, and FF00: 207 in all. MemoryPages must fill exactly this
// many.
constexpr int kMemoryPageCount = 0xC0 + 0x0E + 1;
constexpr int kEepromPageCount = kEepromSize / kPageSize;
constexpr int kLastLcdColumn = 0x42;
// Lies outside 0 to FF, which is why page values are wider than a byte.
constexpr int kNoByte = -1;

constexpr std::array<int, kMemoryPageCount> MemoryPages() {
  std::array<int, kMemoryPageCount> pages{};
  int n = 0;
  for (int p = 0x00; p <= 0xBF; ++p) pages[n++] = p << 8;
  for (int p = 0xF0; p <= 0xFD; ++p) pages[n++] = p << 8;
  pages[n++] = 0xFF00;
  return pages;
}

constexpr std::array<int, kEepromPageCount> EepromPages() {
  std::array<int, kEepromPageCount> pages{};
  for (int p = 0; p < kEepromPageCount; ++p) pages[p] = p << 8;
  return pages;
}

constexpr std::array<int, kMemoryPageCount> kMemoryPages = MemoryPages();
constexpr std::array<int, kEepromPageCount> kEepromPages = EepromPages();

// A box's text read as typed hexadecimal, kept to 16 bits.
int BoxAddress(std::string_view text, int fallback) {
  // Higher bits are dropped, so a value of 12345 becomes 2345.
  uint32_t value = 0;
  return ParseTypedHex(text, value) ? static_cast<int>(value & 0xFFFF) : fallback;
}

}  // namespace

// The memory viewer has no byte to show where the bus keeps nothing: LCD RAM
// columns past the last one and SFRs without a single implemented bit.
bool MemoryCellUnreadable(int address) {
  // The low byte of the address is the column: F842 has a byte, F843 has none.
  if (address >= 0xF800 && address < 0xFE00) return (address & 0xFF) > kLastLcdColumn;
  if (address >= 0xFF00 && address <= 0xFFFF) return kSfrMask[address - 0xFF00] == 0;
  return false;
}

std::span<const int> ViewerPages(Viewer viewer) {
  if (viewer == Viewer::kMemory) return kMemoryPages;
  return kEepromPages;
}

// The list has gaps, so the index cannot be computed from the address alone: F000 is at 192,
// straight after BF00.
int PageIndexOf(Viewer viewer, int address) {
  std::span<const int> pages = ViewerPages(viewer);
  for (size_t i = 0; i < pages.size(); ++i) {
    if (address >= pages[i] && address < pages[i] + kPageSize) return static_cast<int>(i);
  }
  return -1;
}

std::string PageText(int base) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(base & 0xFFFF));
  return text;
}

std::string BookmarkCaption(Viewer viewer, int index) {
  std::span<const int> pages = ViewerPages(viewer);
  if (index < 0 || static_cast<size_t>(index) >= pages.size()) return "-";
  std::string caption = PageText(pages[index]);
  // Builds on its own first two digits: "F000" grows to "F000-", "F000-F0" and "F000-F0FF".
  caption.append(1, '-').append(caption, 0, 2).append("FF");
  return caption;
}

void ReadPage(Machine& machine, Viewer viewer, int base, PageBytes& page) {
  if (viewer == Viewer::kEeprom) {
    const StateBlock& state = machine.state();
    for (int i = 0; i < kPageSize; ++i) page.values[i] = PeekEepromByte(state, base + i);
    // Cleared because the caller may pass a page filled earlier from the memory viewer.
    page.flags.fill(0);
    return;
  }
  const auto& rom = machine.bus().rom();
  const auto& flags = machine.bus().access_flags();
  const StateBlock& state = machine.state();
  for (int i = 0; i < kPageSize; ++i) {
    const int address = base + i;
    page.values[i] = MemoryCellUnreadable(address) ? kNoByte : PeekByte(rom, state, address);
    page.flags[i] = flags[address & 0xFFFF];
  }
}

// The base must be the one the page was read from, since it turns each address back into an index.
std::array<std::string, kDumpLines> PageDumpLines(const PageBytes& page, int base, int set) {
  return DumpLines(
      set,
      [&page, base](int address) {
        const int i = address - base;
        return DumpByte{page.values[i], page.flags[i]};
      },
      base);
}

std::string BracedColourCodes(std::string_view line) {
  std::string text;
  for (char c : line) {
    // Without the cast, a code above 127 could be negative where char is signed. The number in the
    // braces is decimal.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (IsColourCode(byte)) {
      text.append(1, '{').append(std::to_string(byte)).append(1, '}');
    } else {
      text += c;
    }
  }
  return text;
}

std::optional<SaveRange> SaveRangeFromBoxes(Viewer viewer, std::string_view start,
                                            std::string_view end) {
  // Two empty boxes give 0000-FFFF, cut to 0000-7FFF for the EEPROM. An End below Start is passed
  // on as it is, and SaveBytes makes no bytes of it.
  SaveRange range{BoxAddress(start, 0), BoxAddress(end, 0xFFFF)};
  if (viewer == Viewer::kEeprom) {
    // The chip holds 32 KB: an End left empty (FFFF) means its last byte,
    // and a Start past it names no byte at all.
    const int last = kEepromSize - 1;
    if (range.start > last) return std::nullopt;
    if (range.end > last) range.end = last;
  }
  return range;
}

std::string SaveBytes(Machine& machine, Viewer viewer, SaveRange range) {
  std::string bytes;
  // Has to come before the reserve, where a negative length would turn into a huge size.
  if (range.end < range.start) return bytes;
  bytes.reserve(static_cast<size_t>(range.end - range.start + 1));
  for (int address = range.start; address <= range.end; ++address) {
    bytes += static_cast<char>(viewer == Viewer::kMemory ? PeekByte(machine, address)
                                                         : PeekEepromByte(machine, address));
  }
  return bytes;
}

}  // namespace orvane
