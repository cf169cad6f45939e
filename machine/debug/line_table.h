// Source lines: which line of which source file each instruction was
// assembled from, read from the line tables s88asm writes (--lines): one
// "ADDR=FILE:LINE" line per instruction, ADDR in hexadecimal, LINE counted
// from 1, FILE up to the last colon so that a file name may hold colons.
// The windows and orvane-cli show a line as "file:line" with the file's
// name without its folder, and read the source file itself by its path.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

class FileSystem;

struct SourceLine {
  std::string_view path;  // as the table names the file, relative ones from the table's folder
  int line = 0;           // from 1
};

// "counter.s:42": the file's name without its folder, and the line.
std::string SourceLineText(const SourceLine& line);

class LineTable {
 public:
  // Reads a table file of at most the text files' bound; false when it
  // cannot be read (the table is then empty). A file named by a relative
  // path in it is taken from the table's own folder.
  bool Load(const FileSystem& files, const std::string& path);
  // Reads the lines of a table; folder is put before relative file names
  // ("" for none). A line that is not ADDR=FILE:LINE (ADDR one to four
  // hexadecimal digits, FILE not empty, LINE a decimal number from 1) names
  // nothing; a later line for the same address replaces the earlier one.
  void Read(std::string_view text, const std::string& folder = "");

  // The line the instruction at address was assembled from, if the table
  // names one.
  std::optional<SourceLine> At(int address) const;
  bool empty() const { return entries_.empty(); }
  // The table's file, as Load was given it.
  const std::string& path() const { return path_; }

 private:
  struct Entry {
    uint16_t address;
    uint32_t file;  // index into files_
    int32_t line;
  };
  std::string path_;
  std::vector<std::string> files_;
  std::vector<Entry> entries_;  // in address order, one per address
};

// The tables that name an address's line at one moment: the running
// wristapp's and the periodic task's (whose code areas all wristapps share,
// so which table applies depends on what runs), then the tables that apply
// whatever runs. It points into the tables it was made from and is used at
// once, never kept.
struct LineLookup {
  const LineTable* mode = nullptr;
  const LineTable* task = nullptr;
  std::span<const LineTable> always;

  std::optional<SourceLine> At(int address) const;
  // SourceLineText of the address's line, or "" when no table names one.
  std::string Text(int address) const;
};

}  // namespace orvane
