// Orvn.cfg as text lines: values are read and written by section and key,
// and every line the program does not know is kept where it stands. Section
// and key names compare without regard to case, as INI files always have.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

class FileSystem;

class IniFile {
 public:
  // Reads the file; a missing or unreadable file, and one past the bound of
  // text files, gives an empty one.
  bool Load(const FileSystem& files, const std::string& path);
  // Through the save path, so a failure leaves the old file whole. False
  // when the file cannot be written.
  bool Save(FileSystem& files, const std::string& path) const;

  void Parse(std::string_view text);
  std::string Text() const;

  // The rest of the line after the first "=" of the key's first line in the
  // section's first occurrence; nothing when absent.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;

  // Absent keys and texts that are not decimal integers give the default.
  int ReadInteger(std::string_view section, std::string_view key, int default_value) const;
  // An integer, non-zero for true.
  bool ReadBool(std::string_view section, std::string_view key, bool default_value) const;
  std::string ReadString(std::string_view section, std::string_view key,
                         const std::string& default_value) const;

  // Replaces the value of an existing key, else adds the key at the end of its
  // section, else adds the section at the end of the file.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);

  const std::vector<std::string>& lines() const { return lines_; }

 private:
  // Line range of a section's body: after its header up to the next header.
  struct Range {
    size_t header;
    size_t end;
  };
  std::optional<Range> FindSection(std::string_view section) const;
  // Index of the key's line inside the range, if any.
  std::optional<size_t> FindKey(const Range& range, std::string_view key) const;

  std::vector<std::string> lines_;
  bool crlf_ = false;  // keep the line ends the file came with
};

// A decimal integer with an optional sign and surrounding blanks; nothing when
// the text is anything else or does not fit an int.
std::optional<int> ParseConfigInteger(std::string_view text);

}  // namespace orvane
