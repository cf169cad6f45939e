/*
 * Turns fixed-column configuration lines into rows, then reads and prints the value each row
 * points at. ParseSystemConfig fills the rows. RawValue follows a row's access to a number or a
 * negative marker, and TextOf turns that into cell text. SystemVariables keeps rows, texts and raw
 * numbers in three vectors sharing one index: Load sizes them together, Refresh updates the last
 * two, and SaveText joins rows with the texts already there.
 */
#include "machine/inspect/system_variables.h"

#include <cstdint>
#include <cstdio>

#include "core/number_text.h"
#include "core/state_block.h"
#include "core/typed_hex.h"
#include "devices/fonts/peek.h"
#include "platform/file_system.h"

namespace orvane {

namespace {

// Positions of the fields, counted from 0.
constexpr size_t kMemoryAt = 5;
constexpr size_t kAccessAt = 7;
constexpr size_t kSizeAt = 9;
constexpr size_t kAddressAt = 11;
constexpr size_t kOffsetAt = 16;
constexpr size_t kFormatAt = 19;
// This is the position 21 of a count from 1. Requiring a character here makes every smaller fixed
// position valid to index.
constexpr size_t kMarkerAt = 20;
constexpr size_t kDescriptionAt = 21;

// A value that is not there: no value at all, or an EEPROM location past
// the end of the chip.
constexpr int64_t kNoValue = -1;
// Both markers are negative, so they stay apart from the 0 to FFFF of a byte or word.
constexpr int64_t kOutsideEeprom = -2;
constexpr const char* kOutsideEepromText = "--";
// Before the first refresh: differs from every value.
constexpr int64_t kNotRead = INT64_MIN;

// A field of hexadecimal digits; anything else in it makes it 0.
unsigned HexField(std::string_view field) {
  // Callers pass at most four characters, so the result fits 16 bits. An empty field gives 0, and
  // so does one with a space in it: "F1 0" is 0, not F1.
  unsigned value = 0;
  for (char c : field) {
    const int d = HexDigitValue(c);
    if (d < 0) return 0;
    value = value << 4 | static_cast<unsigned>(d);
  }
  return value;
}

SystemMemory MemoryOf(char c) {
  if (c == 'I') return SystemMemory::kCpu;
  if (c == 'E') return SystemMemory::kEeprom;
  return SystemMemory::kNone;
}

SystemAccess AccessOf(char c) {
  if (c == 'D') return SystemAccess::kDirect;
  if (c == 'I') return SystemAccess::kPointer;
  if (c == 'A') return SystemAccess::kPointerOffset;
  return SystemAccess::kNone;
}

SystemSize SizeOf(char c) {
  if (c == 'N') return kSystemBit;
  if (c == 'B') return kSystemByte;
  if (c == 'W') return kSystemWord;
  return kSystemNoSize;
}

// The letters are tested before the hex digits, so B gives 2 and D gives 3, not 11 and 13, while A
// gives 10. An unknown character gives 0, which is bit 0 for a bit variable and binary for a wider
// one.
uint8_t FormatOf(char c) {
  if (c == 'H') return kSystemHex;
  if (c == 'B') return kSystemBinary;
  if (c == 'D') return kSystemDecimal;
  const int d = HexDigitValue(c);
  return static_cast<uint8_t>(d < 0 ? 0 : d);
}

// A bit variable whose format is a digit also shows B.
char TypeOf(char c) { return c == 'H' || c == 'D' ? c : 'B'; }

std::string Hex(unsigned value, int digits) {
  char text[12];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// Needs a line that reaches the marker position; ParseSystemConfig checks this before calling.
SystemRow VariableRow(std::string_view line) {
  SystemRow row;
  row.identifier = static_cast<uint16_t>(HexField(line.substr(0, 4)));
  row.memory = MemoryOf(line[kMemoryAt]);
  row.access = AccessOf(line[kAccessAt]);
  row.size = SizeOf(line[kSizeAt]);
  row.address = static_cast<uint16_t>(HexField(line.substr(kAddressAt, 4)));
  row.offset = static_cast<uint8_t>(HexField(line.substr(kOffsetAt, 2)));
  row.format = FormatOf(line[kFormatAt]);
  // Printed from the parsed number, not copied from the line, so it is never empty. SystemSaveLine
  // relies on that to tell a variable from a title.
  row.address_cell = Hex(row.address, 4);
  // A line that ends at the marker gives an empty description: substr accepts a start equal to the
  // size.
  row.description_cell = std::string(line.substr(kDescriptionAt));
  row.type_cell.assign(1, TypeOf(line[kFormatAt]));
  return row;
}

// Reads bytes and words of one memory; an EEPROM location past the chip has
// no defined value.
struct Reader {
  Machine& machine;
  bool eeprom;
  // Stays set once any read misses the chip, so a pointer that lies outside marks the whole
  // variable even though the 0 returned for it is then used as a location.
  bool outside = false;

  int64_t Byte(int64_t address) {
    if (!eeprom) return PeekByte(machine, static_cast<int32_t>(address));
    if (address > kEepromSize - 1) {
      outside = true;
      return 0;
    }
    return PeekEepromByte(machine, static_cast<int32_t>(address));
  }
  int64_t Word(int64_t address) {
    // A pointer of FFFF plus an offset of FF gives 100FE, so a sum can pass the 16-bit range; a
    // word there reads as 0.
    if (!eeprom) return address > 0xFFFF ? 0 : PeekWord(machine, static_cast<int32_t>(address));
    // A word takes two bytes, so the last start is one lower than for a byte: 7FFE, not 7FFF.
    if (address > kEepromSize - 2) {
      outside = true;
      return 0;
    }
    return PeekEepromWord(machine, static_cast<int32_t>(address));
  }
};

int64_t RawValue(Machine& machine, const SystemRow& row) {
  if (row.memory != SystemMemory::kCpu && row.memory != SystemMemory::kEeprom) return kNoValue;
  if (row.access == SystemAccess::kNone || row.size == kSystemNoSize) return kNoValue;
  Reader reader{machine, row.memory == SystemMemory::kEeprom};
  int64_t location = row.address;
  // The pointer is a word whatever the variable's own size. With address F100, offset 10 and F234
  // stored at F100, the value is read from F244.
  if (row.access != SystemAccess::kDirect) location = reader.Word(row.address);
  // Added without wrapping at 16 bits.
  if (row.access == SystemAccess::kPointerOffset) location += row.offset;
  // A bit variable reads its whole byte here; TextOf picks the bit.
  const int64_t value = row.size == kSystemWord ? reader.Word(location) : reader.Byte(location);
  // Tested only after both reads, since either of them can set it.
  return reader.outside ? kOutsideEeprom : value;
}

std::string TextOf(const SystemRow& row, int64_t raw) {
  // The markers must be handled before the casts below, which would print them as large unsigned
  // numbers.
  if (raw == kNoValue) return "";
  if (raw == kOutsideEeprom) return kOutsideEepromText;
  // For this size the format is a bit number, so it must not reach the switch, where 1 to 3 mean
  // printing styles.
  if (row.size == kSystemBit) return TestBit(static_cast<uint32_t>(raw), row.format) ? "1" : "0";
  const bool word = row.size == kSystemWord;
  switch (row.format) {
    case kSystemHex:
      return Hex(static_cast<unsigned>(raw), word ? 4 : 2);
    case kSystemDecimal:
      return std::to_string(raw);
    default:
      return word ? WordToBitString(static_cast<uint16_t>(raw))
                  : ByteToBitString(static_cast<uint8_t>(raw));
  }
}

// A file whose time cannot be read gets the default time instead of an exception. Its
// disappearance therefore counts as one change in Changed, and its return as another.
std::filesystem::file_time_type ModificationTime(const std::string& file_name) {
  std::error_code ec;
  auto time = std::filesystem::last_write_time(file_name, ec);
  return ec ? std::filesystem::file_time_type{} : time;
}

}  // namespace

std::vector<SystemRow> ParseSystemConfig(std::string_view text) {
  std::vector<SystemRow> rows;
  size_t start = 0;
  // Titles count towards the limit; skipped lines do not.
  while (start < text.size() && rows.size() < static_cast<size_t>(kMaxSystemRows)) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // After a last line without a line feed this is one past the text's size, which ends the loop.
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == ';') continue;
    // Every line starting with T ends here, so it can never be taken for a variable.
    if (line[0] == 'T') {
      if (line.size() < 2 || line[1] != '=') continue;
      SystemRow title;
      title.memory = SystemMemory::kTitle;
      // "T=Clock" becomes "#Clock".
      title.description_cell.assign(1, '#').append(line.substr(2));
      rows.push_back(std::move(title));
      continue;
    }
    if (line.size() <= kMarkerAt || line[kMarkerAt] != '=') continue;
    rows.push_back(VariableRow(line));
  }
  return rows;
}

std::string SystemValueText(Machine& machine, const SystemRow& row) {
  return TextOf(row, RawValue(machine, row));
}

std::string SystemSaveLine(const SystemRow& row, const std::string& value) {
  if (row.address_cell.empty()) return row.description_cell;
  std::string line = row.address_cell;
  // An address F100 described as Hours, of type H and value 0C, gives "F100,Hours,H,0C".
  for (const std::string* cell : {&row.description_cell, &row.type_cell, &value}) {
    line.append(1, ',').append(*cell);
  }
  return line;
}

bool SystemVariables::Load(const FileSystem& files, const std::string& file_name) {
  // Kept even when the read below fails, so Changed goes on watching the file and can report when
  // it appears.
  file_name_ = file_name;
  rows_.clear();
  values_.clear();
  raw_.clear();
  // Taken before the read: a write that lands during or after the read then has a different time,
  // and Changed reports it.
  time_ = ModificationTime(file_name);
  // A folder, a FIFO or a file past the bound of text files is no file to
  // read either.
  const FileRead read = files.ReadWhole(file_name, kTextFileLimit);
  if (!read.ok()) return false;
  rows_ = ParseSystemConfig(read.bytes);
  values_.assign(rows_.size(), "");
  // Makes the first Refresh treat every variable as moved. All three vectors must keep the same
  // length, since Refresh and SaveText index them together.
  raw_.assign(rows_.size(), kNotRead);
  return true;
}

bool SystemVariables::Changed() {
  if (file_name_.empty()) return false;
  const auto now = ModificationTime(file_name_);
  // Any difference counts, so a file replaced by an older one is noticed too.
  if (now == time_) return false;
  time_ = now;
  return true;
}

bool SystemVariables::Refresh(Machine& machine) {
  bool changed = false;
  for (size_t i = 0; i < rows_.size(); ++i) {
    const SystemRow& row = rows_[i];
    // Titles and rows of unknown memory keep the empty text from Load.
    if (row.memory != SystemMemory::kCpu && row.memory != SystemMemory::kEeprom) continue;
    // Only a value that moved is printed again, so a refresh of an unchanged
    // machine costs a few reads per row.
    const int64_t raw = RawValue(machine, row);
    if (raw == raw_[i]) continue;
    raw_[i] = raw;
    std::string text = TextOf(row, raw);
    // Different numbers can print alike: for bit 0, a byte going from 01 to 03 still shows "1".
    // The raw value is updated but no change is reported.
    if (text != values_[i]) {
      values_[i] = std::move(text);
      changed = true;
    }
  }
  return changed;
}

// Reads nothing from the machine: the values are those of the last Refresh, and empty before the
// first one.
std::string SystemVariables::SaveText() const {
  std::string text;
  for (size_t i = 0; i < rows_.size(); ++i) {
    text.append(SystemSaveLine(rows_[i], values_[i])).append(1, '\n');
  }
  return text;
}

}  // namespace orvane
