/*
 * Reads tables that tie instruction addresses to source lines, and answers which line an address
 * came from. Reading stores each file name once, refers to it by index, and leaves the entries
 * sorted with one per address, which the binary search in LineTable::At relies on. LineLookup then
 * asks several tables in turn and takes the first answer.
 */
#include "machine/debug/line_table.h"

#include <algorithm>
#include <map>

#include "core/typed_hex.h"
#include "platform/file_system.h"

namespace orvane {

namespace {

// The folder of a path with its separator, "" for a bare file name.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// 1 to 4 hexadecimal digits, or -1.
int AddressOf(std::string_view digits) {
  // At most four digits keep the value within FFFF, so it fits the 16 bits of Entry::address.
  if (digits.empty() || digits.size() > 4) return -1;
  int value = 0;
  for (char c : digits) {
    const int d = HexDigitValue(c);
    if (d < 0) return -1;
    value = value * 16 + d;
  }
  return value;
}

// A decimal number from 1 to 2^31 - 1, or -1.
int32_t LineNumberOf(std::string_view digits) {
  // Ten digits cannot overflow the 64-bit sum; 9999999999 gets through the loop and is refused by
  // the INT32_MAX test.
  if (digits.empty() || digits.size() > 10) return -1;
  int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= INT32_MAX ? static_cast<int32_t>(value) : -1;
}

}  // namespace

std::string SourceLineText(const SourceLine& line) {
  const size_t slash = line.path.rfind('/');
  const std::string_view name =
      slash == std::string_view::npos ? line.path : line.path.substr(slash + 1);
  return std::string(name) + ":" + std::to_string(line.line);
}

bool LineTable::Load(const FileSystem& files, const std::string& path) {
  // The path is kept and the old contents dropped before the read, so a failed load leaves an
  // empty table that still names its file.
  path_ = path;
  files_.clear();
  entries_.clear();
  const FileRead read = files.ReadWhole(path, kTextFileLimit);
  if (!read.ok()) return false;
  Read(read.bytes, FolderOf(path));
  return true;
}

void LineTable::Read(std::string_view text, const std::string& folder) {
  std::map<std::string, uint32_t, std::less<>> file_index;
  // Files already known keep their indexes, since the entries of an earlier Read still refer to
  // them.
  for (uint32_t i = 0; i < files_.size(); ++i) file_index.emplace(files_[i], i);
  std::vector<Entry> read;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // a line end, not content
    const size_t eq = line.find('=');
    const size_t colon = line.rfind(':');
    if (eq == std::string_view::npos || colon == std::string_view::npos || colon <= eq + 1) {
      continue;
    }
    const int address = AddressOf(line.substr(0, eq));
    const int32_t number = LineNumberOf(line.substr(colon + 1));
    if (address < 0 || number < 0) continue;
    std::string file(line.substr(eq + 1, colon - eq - 1));
    if (file[0] != '/') file = folder + file;
    // The index offered is the slot the push below will fill; for a known file emplace changes
    // nothing and yields the old index.
    auto [it, added] = file_index.emplace(file, static_cast<uint32_t>(files_.size()));
    if (added) files_.push_back(std::move(file));
    read.push_back({static_cast<uint16_t>(address), it->second, number});
  }
  // The later line for an address wins: sorted stably, the last of each run
  // of one address is kept, and the table's earlier entries come before.
  read.insert(read.begin(), entries_.begin(), entries_.end());
  std::stable_sort(read.begin(), read.end(),
                   [](const Entry& x, const Entry& y) { return x.address < y.address; });
  entries_.clear();
  for (size_t i = 0; i < read.size(); ++i) {
    if (i + 1 < read.size() && read[i + 1].address == read[i].address) continue;
    entries_.push_back(read[i]);
  }
}

std::optional<SourceLine> LineTable::At(int address) const {
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), address & 0xFFFF,
                                   [](const Entry& e, int wanted) { return e.address < wanted; });
  // The search stops at the first entry not below the address, which may belong to a higher one,
  // so equality is still checked.
  if (it == entries_.end() || it->address != (address & 0xFFFF)) return std::nullopt;
  // The path is a view into files_, so it must not be used after the table is read into again or
  // destroyed.
  return SourceLine{files_[it->file], it->line};
}

std::optional<SourceLine> LineLookup::At(int address) const {
  // The order decides when several tables name the address: mode, then task, then the always
  // tables in their own order.
  for (const LineTable* table : {mode, task}) {
    if (!table) continue;
    if (auto line = table->At(address)) return line;
  }
  for (const LineTable& table : always) {
    if (auto line = table.At(address)) return line;
  }
  return std::nullopt;
}

std::string LineLookup::Text(int address) const {
  const std::optional<SourceLine> line = At(address);
  return line ? SourceLineText(*line) : std::string();
}

}  // namespace orvane
