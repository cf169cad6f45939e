/*
 * Walks a dump line byte by byte, gathering text under the current colour and closing a run
 * whenever the colour changes or the line ends.
 */
#include "devices/fonts/coloured_runs.h"

#include "devices/fonts/dump_colours.h"

namespace orvane {

namespace {

// UTF-8 continuation bytes belong to the character before them.
int CharacterCount(const std::string& text) {
  int count = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace

std::vector<ColouredRun> SplitColouredRuns(std::string_view line) {
  std::vector<ColouredRun> runs;
  int code = kBlackCode;
  int drawn = 0;
  std::string run;
  auto finish = [&] {
    if (run.empty()) return;
    // Counted before the move takes the text away; an accented letter of two bytes advances the
    // column by one.
    int length = CharacterCount(run);
    runs.push_back({std::move(run), drawn, code, code != kGreyCode});
    drawn += length;
    run.clear();
  };
  for (char ch : line) {
    unsigned char byte = static_cast<unsigned char>(ch);
    if (byte >= 32) {
      run += ch;
    } else if (IsColourCode(byte) && byte != code) {
      // Closed before the switch, so the gathered text keeps its old colour.
      finish();
      code = byte;
    }
  }
  finish();
  return runs;
}

}  // namespace orvane
