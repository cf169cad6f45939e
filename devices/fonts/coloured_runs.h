// How a dump line with inline colour codes is painted: split into runs of one
// colour, each at its character column. Every colour but grey is painted a
// second time one pixel to the right, which makes it bold, so never-accessed
// bytes stay thin. The viewers' painter only draws what this returns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// A character cell of the dump font is this many pixels wide.
inline constexpr int kDumpCellWidth = 7;

struct ColouredRun {
  std::string text;  // UTF-8, no control bytes
  int column;        // characters painted before it: x = left + 7 * column
  int code;          // colour code 8-15
  bool twice;        // painted again at x + 1

  friend bool operator==(const ColouredRun&, const ColouredRun&) = default;
};

// The runs of a line. The colour starts as black (code 8); a code byte equal
// to the current one is skipped; another code byte 8-15 ends the run and
// switches colour. Empty runs are left out. Control bytes other than 8-15 are
// dropped: they neither print nor switch colour. Columns count characters,
// not bytes, so the accented glyphs of the dot-matrix set take one cell.
std::vector<ColouredRun> SplitColouredRuns(std::string_view line);

}  // namespace orvane
