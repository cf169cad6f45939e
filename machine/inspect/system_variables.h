// The watch operating system's variables as System_Read.cfg describes them:
// the parser of its fixed-column lines, the value of each variable read from
// the machine without side effects, and the grid's text as "Save to disk"
// writes it. The System window shows these rows; orvane-cli --system prints
// the saved text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

class FileSystem;
class Machine;

inline constexpr const char* kSystemConfigFileName = "System_Read.cfg";
inline constexpr const char* kSystemConfigOpenError = "Fail to open System_Read.cfg";
// Lines past this many rows are ignored.
inline constexpr int kMaxSystemRows = 1024;

enum class SystemMemory : uint8_t { kNone = 0, kCpu = 1, kEeprom = 2, kTitle = 3 };
enum class SystemAccess : uint8_t { kNone = 0, kDirect = 1, kPointer = 2, kPointerOffset = 3 };
enum SystemSize : uint8_t { kSystemNoSize = 0, kSystemBit = 1, kSystemByte = 2, kSystemWord = 4 };
enum SystemFormat : uint8_t { kSystemHex = 1, kSystemBinary = 2, kSystemDecimal = 3 };

// One accepted line: a title, or a variable with where it is, how to reach
// it, its width and how to print it, and the grid's first three cells.
struct SystemRow {
  uint16_t identifier = 0;  // read and kept, not used
  SystemMemory memory = SystemMemory::kNone;
  SystemAccess access = SystemAccess::kNone;
  SystemSize size = kSystemNoSize;
  uint16_t address = 0;
  uint8_t offset = 0;  // added to the pointer of kPointerOffset
  // kSystemHex, kSystemBinary or kSystemDecimal; the bit number of a bit
  // variable, from the same letters or a hex digit.
  uint8_t format = 0;
  std::string address_cell;      // "F100"; empty for a title
  std::string description_cell;  // the description; "#" and the text for a title
  std::string type_cell;         // "H", "D" or "B"; empty for a title

  bool is_title() const { return memory == SystemMemory::kTitle; }
};

// The rows of a System_Read.cfg text (lines ending in LF or CR LF): empty
// lines and lines starting with ";" are skipped, "T=" starts a title, and any
// other line whose position 21 holds "=" is a variable. At most
// kMaxSystemRows rows.
std::vector<SystemRow> ParseSystemConfig(std::string_view text);

// The Value cell of a variable now: "" for a row that has no value (a title,
// an unknown memory, access or size letter); "--" for an EEPROM variable
// that lies past the end of the chip.
std::string SystemValueText(Machine& machine, const SystemRow& row);

// A row of the grid as "Save to disk" writes it: the four cells joined by ","
// when the Address cell is not empty, otherwise the Description cell alone.
std::string SystemSaveLine(const SystemRow& row, const std::string& value);

// The rows of System_Read.cfg with their values, as the System window keeps
// them.
class SystemVariables {
 public:
  // LoadSystemConfig: forgets every row, reads the file and records its
  // modification time. False when it cannot be opened; no rows are left then.
  bool Load(const FileSystem& files, const std::string& file_name);
  // SystemConfigChanged: true once for each change of the file's
  // modification time since it was last read or asked.
  bool Changed();

  // RefreshSystemValues: the Value of every variable row. True when a value
  // differs from the one the last refresh gave; a row that has none keeps "".
  bool Refresh(Machine& machine);

  const std::vector<SystemRow>& rows() const { return rows_; }
  const std::vector<std::string>& values() const { return values_; }
  // The text "Save to disk" writes: one line per row, each ending in "\n".
  std::string SaveText() const;

 private:
  std::string file_name_;
  std::filesystem::file_time_type time_{};
  bool loaded_ = false;
  std::vector<SystemRow> rows_;
  std::vector<std::string> values_;
  std::vector<int64_t> raw_;  // the value each row's text was printed from
};

}  // namespace orvane
