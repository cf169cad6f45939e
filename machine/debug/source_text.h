// The source files the line tables name, read for the CPU window's source
// pane: each file once, again when its time stamp changes, within the text
// files' bound.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "machine/debug/line_table.h"

namespace orvane {

class FileSystem;

struct SourceTextLine {
  int number;        // from 1
  std::string text;  // tabs spread to the next multiple of 8 columns
};

class SourceFiles {
 public:
  explicit SourceFiles(const FileSystem& files) : files_(files) {}

  // The lines of the file around the line: up to `before` lines before it,
  // the line itself and up to `after` after it, fewer at the file's ends.
  // Empty when the file cannot be read or is shorter than the line.
  std::vector<SourceTextLine> Around(const SourceLine& line, int before, int after);

 private:
  struct File {
    int64_t time = kNoTime;
    bool read = false;
    std::vector<std::string> lines;
  };
  static constexpr int64_t kNoTime = INT64_MIN;
  const File& Get(const std::string& path);

  const FileSystem& files_;
  std::map<std::string, File> cache_;
};

}  // namespace orvane
