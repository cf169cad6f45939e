/*
 * Turns the machine's mode tables and EEPROM into lines of text, which a caller can join into one
 * string. A single pass over the modes writes each mode's section and, on the way, gathers rows
 * for the three allocation tables, so those tables can only be printed after the pass. The banner
 * dump closes the listing and uses the same dump routine that callers can run on another range.
 * Memory is reached through the peek functions, and addresses taken from the tables are checked
 * against the EEPROM size before a length is read there.
 */
#include "wristapp/wristapp_report.h"

#include <cstdint>
#include <cstdio>

#include "core/number_text.h"
#include "core/state_block.h"
#include "devices/fonts/glyphs.h"
#include "devices/fonts/peek.h"
#include "wristapp/mode_tables.h"

namespace orvane {

namespace {

// At least two or four upper-case digits; a wider value keeps all of its
// digits (an end address past 0xFFFF prints as 10500).
std::string Hex(long long value, int digits) {
  // Sixteen digits, the most a 64-bit value can need, and the terminating zero fit in 24
  // characters.
  char text[24];
  std::snprintf(text, sizeof text, "%0*llX", digits, value);
  return text;
}
std::string Hex2(long long value) { return Hex(value, 2); }
std::string Hex4(long long value) { return Hex(value, 4); }
std::string Mode2(int mode) { return ZeroPad(mode, 2); }

// A byte as the watch's small dot-matrix font shows it; codes past the set
// are blanks.
std::string Character(uint8_t code) { return GlyphText(code, kSmallDotMatrixSet); }

constexpr uint8_t kTextEnd = 0xFF;

// The characters of a text in the CPU address space, up to its 0xFF or the
// end of the address space.
std::string CpuText(Machine& machine, int address) {
  std::string text;
  // The counter is an int because a 16-bit one would wrap from 0xFFFF to 0 and the loop would
  // never end on a text without a terminator.
  for (int a = address; a <= 0xFFFF; ++a) {
    const uint8_t code = PeekByte(machine, a);
    if (code == kTextEnd) break;
    text += Character(code);
  }
  return text;
}

// The same in the EEPROM, up to its 0xFF or the end of the EEPROM.
std::string EepromText(Machine& machine, int address) {
  std::string text;
  // Both bounds are tested because the caller computes the address from a mode number instead of
  // reading it from a table.
  for (int a = address; a >= 0 && a < kEepromSize; ++a) {
    const uint8_t code = PeekEepromByte(machine, a);
    if (code == kTextEnd) break;
    text += Character(code);
  }
  return text;
}

// Labels of the ACD bit lines, padded so that the values line up.
constexpr const char* kAcdLines[8] = {
    "  Bit 0 - Application Index is Reserved              :",
    "  Bit 1 - Code Located in External memory (EEPROM)   :",
    "  Bit 2 - Database Located in External Memory(EEPROM):",
    "  Bit 3 - Code is marked invalid                     :",
    "  Bit 4 - Database modified                          :",
    "  Bit 5 - Database is marked invalid                 :",
    "  Bit 6 - Password required                          :",
    "  Bit 7 - Mode name located EEPROM                   :",
};

// An area in the EEPROM whose first word is its length.
struct EepromArea {
  // The size and end labels finish with 0x because hex digits follow; the outside label has no 0x
  // because a sentence follows it.
  const char* size_label;
  const char* end_label;
  const char* outside_label;
};
constexpr EepromArea kDatabaseArea = {
    "  - Size of the database in Eeprom                   :0x",
    "  - End address of the database in Eeprom            :0x",
    "  - Size of the database in Eeprom                   :",
};
constexpr EepromArea kCodeArea = {
    "  - Size of the code in Eeprom                       :0x",
    "  - End address of the code in Eeprom                :0x",
    "  - Size of the code in Eeprom                       :",
};

// An address whose length word would lie (even in part) past the 32 KB
// EEPROM has no length to read: the report says so instead of reading
// outside the EEPROM, and notes no allocation line.
constexpr const char* kOutsideEeprom = "none, the address is past the end of the Eeprom";

// Builds one report and is then spent: Lines() moves the collected lines out, and the allocation
// rows would pile up if it ran again.
class WristappReport {
 public:
  explicit WristappReport(Machine& machine) : m_(machine) {}

  std::vector<std::string> Lines() {
    Add("");
    Add("## WRISTAPP REPORT ###");
    // Must come before the allocation tables below, since Mode() fills their rows as it goes.
    for (int mode = 0; mode < kModeCount; ++mode) Mode(mode);
    Add("");
    Add(" - Code allocation in Eeprom -");
    Add(" Mode   Start   End     Length");
    AddAll(code_allocations_);
    Add("");
    Add(" - ASD allocation in RAM -");
    Add(" Mode   Start");
    AddAll(asd_allocations_);
    Add("");
    Add(" - Database allocation in Eeprom -");
    Add(" Mode   Start   End     Length");
    AddAll(database_allocations_);
    Add("");
    Add(" - Eeprom Dump - Banner area -");
    AddAll(EepromDumpLines(m_, kBannerDumpFirst, kBannerDumpLast));
    // A member is not moved implicitly on return, so without std::move the whole report would be
    // copied.
    return std::move(lines_);
  }

 private:
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  void AddAll(const std::vector<std::string>& lines) {
    lines_.insert(lines_.end(), lines.begin(), lines.end());
  }

  void Mode(int mode) {
    Add("");
    Add("--< MODE " + Mode2(mode) + " >----");
    const uint8_t application = PeekByte(m_, kModelistAddress + mode);
    Add("> Modelist :" + Hex2(application));
    // A mode without an application ends here, so its ACD and ACB are not decoded and it adds no
    // allocation row.
    if (application == kNoApplication) return;

    const uint8_t acd = PeekByte(m_, kAcdTableAddress + mode);
    Add("> Application Configuration Data (ACD)");
    for (int bit = 0; bit < 8; ++bit) Add(kAcdLines[bit] + std::to_string(acd >> bit & 1));

    // The control blocks lie one after another, kAcbSize bytes each, so the mode number selects
    // the block and the offsets below count from its start.
    const int acb = kAcbTableAddress + kAcbSize * mode;
    auto word = [&](int offset) { return PeekWord(m_, acb + offset); };
    Add("> Application Control Block (ACB)");
    Add("  Application ID (Type)                              :0x" +
        Hex2(PeekByte(m_, acb + kAcbType)));
    Add("  Application ID (Instance)                          :0x" +
        Hex2(PeekByte(m_, acb + kAcbInstance)));
    const uint16_t asd = word(kAcbAsdAddress);
    Add("  Application System Data Address                    :0x" + Hex4(asd));
    // A zero address means there is nothing to list, so the mode gets its line above but no row in
    // the ASD table.
    if (asd != 0) asd_allocations_.push_back("  " + Mode2(mode) + "    Ox" + Hex4(asd));

    const uint16_t database = word(kAcbDatabaseAddress);
    Add("  Application Database Data Address                  :0x" + Hex4(database));
    // The address is followed only when the ACD bit places the database in EEPROM; otherwise it is
    // printed but not used to read a length there.
    if (database != 0 && (acd & kAcdDatabaseInEeprom)) {
      Area(mode, database, kDatabaseArea, database_allocations_);
    }
    Add("  Application Mode State Manager Address             :0x" + Hex4(word(kAcbStateManager)));
    Add("  Application Refresh Handler Address                :0x" +
        Hex4(word(kAcbRefreshHandler)));
    const uint16_t banner = word(kAcbBannerMessage);
    Add("  Application Mode Banner Message Address            :0x" + Hex4(banner));
    Banner(mode, acd, banner);

    const uint16_t code = word(kAcbCodeAddress);
    Add("  Address of code in EEPROM                          :0x" + Hex4(code));
    // Same rule as for the database: a nonzero address and the matching ACD bit are both needed
    // before the length word is read.
    if (code != 0 && (acd & kAcdCodeInEeprom)) Area(mode, code, kCodeArea, code_allocations_);
  }

  void Area(int mode, uint16_t address, const EepromArea& area,
            std::vector<std::string>& allocations) {
    // The length word takes two bytes, so both must lie inside. With 32 KB, 0x7FFE is the last
    // address accepted; 0x7FFF would need a byte at 0x8000.
    if (address + 1 >= kEepromSize) {
      Add(area.outside_label + std::string(kOutsideEeprom));
      return;
    }
    const long long size = PeekEepromWord(m_, address);
    // The end is start plus length, the first address after the area. It is kept wider than 16
    // bits so that a bad length shows: 0x7F00 with length 0x8600 gives 10500, not 0500.
    const long long end = address + size;
    Add(area.size_label + Hex4(size) + " (" + std::to_string(size) + ")");
    Add(area.end_label + Hex4(end));
    allocations.push_back("  " + Mode2(mode) + "    Ox" + Hex4(address) + "  0x" + Hex4(end) +
                          "  0x" + Hex4(size) + " (" + std::to_string(size) + ")");
  }

  // Picks the source of the name from two ACD bits. Code outside the EEPROM uses the banner
  // address, except that modes 0 and 1 get fixed names; with a zero address no line is added. Code
  // in the EEPROM uses the name table if the mode name bit is set, and otherwise only a note is
  // printed.
  void Banner(int mode, uint8_t acd, uint16_t banner) {
    const bool code_in_eeprom = acd & kAcdCodeInEeprom;
    if (!code_in_eeprom && banner != 0) {
      std::string text = mode == 0 ? "TIME OF DAY" : mode == 1 ? "COMM" : CpuText(m_, banner);
      Add("  - Banner Message :" + text);
    } else if (code_in_eeprom && (acd & kAcdModeNameInEeprom)) {
      // Mode 5, for example, reads from 0x0040 + 27 * 3 = 0x0091.
      Add("  - Banner Message in Eeprom:" +
          EepromText(m_, kModeNamesAddress + kModeNameSize * (mode - 2)));
    } else if (code_in_eeprom) {
      Add("  - Banner Message in the banner State");
    }
  }

  // Borrowed, not owned; the machine must outlive the report object.
  Machine& m_;
  std::vector<std::string> lines_;
  std::vector<std::string> code_allocations_;
  std::vector<std::string> asd_allocations_;
  std::vector<std::string> database_allocations_;
};

}  // namespace

std::vector<std::string> WristappReportLines(Machine& machine) {
  return WristappReport(machine).Lines();
}

std::vector<std::string> EepromDumpLines(Machine& machine, int first, int last) {
  std::vector<std::string> lines = {
      "        00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F",
      "        -----------------------------------------------",
  };
  std::string hex;
  std::string characters;
  // Clearing the low four bits starts the row on a multiple of 16: 0x01BA gives 0x01B0, so ten
  // blank groups come before the first hex value.
  int line_start = first & ~0xF;
  // "0x%s: %-40s %s": the hex column is padded to 40 characters, so a whole
  // line's 48 stand as they are.
  auto flush = [&] {
    // Only a short last row is padded: 3 bytes make 9 characters and are filled to 40, while 14
    // bytes already make 42 and stay.
    if (hex.size() < 40) hex.resize(40, ' ');
    lines.push_back("0x" + Hex4(line_start) + ": " + hex + " " + characters);
    hex.clear();
    characters.clear();
  };
  for (int a = line_start; a <= last; ++a) {
    const uint8_t byte = PeekEepromByte(machine, a);
    hex += a < first ? "   " : Hex2(byte) + " ";
    characters += Character(byte);
    if ((a - line_start) % 16 == 15) {
      flush();
      // Moved only after flush(), which prints line_start as the address of the row just finished.
      line_start = a + 1;
    }
  }
  // Writes a last row of fewer than 16 bytes. When last ends a row, as 0x043F does, the loop has
  // already flushed it and hex is empty, so no blank row follows.
  if (!hex.empty()) flush();
  return lines;
}

std::string ReportText(const std::vector<std::string>& lines) {
  std::string text;
  // The last line gets its line feed too, and an empty list gives an empty string.
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

}  // namespace orvane
