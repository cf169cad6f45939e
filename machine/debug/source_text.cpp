/*
 * Serves excerpts of source files from a cache keyed by path. Around calls Get, which compares the
 * file's time stamp on each call and reads and splits the file again only when it differs. Lines
 * sit from index 0 but are numbered from 1.
 */
#include "machine/debug/source_text.h"

#include <algorithm>

#include "platform/file_system.h"

namespace orvane {

namespace {

constexpr int kTabWidth = 8;

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  // The step past the end acts as a line feed and flushes an unterminated last line.
  for (size_t i = 0; i <= bytes.size(); ++i) {
    const char c = i < bytes.size() ? bytes[i] : '\n';
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(std::move(line));
      line.clear();
    } else if (c == '\t') {
      // At column 3 a tab adds 5 spaces, at column 8 it adds 8.
      line.append(kTabWidth - line.size() % kTabWidth, ' ');
    } else {
      line += c;
    }
  }
  // The line feed that ends the last line starts no line of its own.
  if (!bytes.empty() && bytes.back() == '\n') lines.pop_back();
  return lines;
}

}  // namespace

const SourceFiles::File& SourceFiles::Get(const std::string& path) {
  File& file = cache_[path];
  const int64_t time = files_.FileTime(path);
  if (time != file.time) {
    // Set before the read, so a failed read is not retried until the stamp changes.
    file.time = time;
    const FileRead read = files_.ReadWhole(path, kTextFileLimit);
    file.read = read.ok();
    file.lines = read.ok() ? SplitLines(read.bytes) : std::vector<std::string>();
  }
  return file;
}

std::vector<SourceTextLine> SourceFiles::Around(const SourceLine& line, int before, int after) {
  const File& file = Get(std::string(line.path));
  const int count = static_cast<int>(file.lines.size());
  if (!file.read || line.line < 1 || line.line > count) return {};
  std::vector<SourceTextLine> around;
  for (int n = std::max(1, line.line - before); n <= std::min(count, line.line + after); ++n) {
    around.push_back({n, file.lines[n - 1]});
  }
  return around;
}

}  // namespace orvane
