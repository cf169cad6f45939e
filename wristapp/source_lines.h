// The line tables the debugger has loaded, and which of them name the
// source lines of the code that runs now.
//
// Every wristapp runs at the same addresses (the wristapp area, into which
// the firmware copies the running mode's code block), so their tables name
// the same addresses. A wristapp's table is therefore kept with the code
// image it was assembled with, and used while the running mode's code block
// in the EEPROM, at the mode's code address (ACB+12, the ACB found as the
// monitor finds it through the ROM word at 0x0034), holds exactly that
// image's bytes; the periodic task's likewise, while the task's code block
// (its EEPROM address in watch RAM at 0xF223) holds it. Each answer is read
// from the machine when it is asked for: when a window refreshes or a line
// is printed, never per instruction. A table without such an image (the
// firmware's lines.cfg) applies whatever runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/debug/line_table.h"

namespace orvane {

class FileSystem;
class Machine;
class WristappManager;

class SourceLines {
 public:
  SourceLines(Machine& machine, const FileSystem& files) : machine_(machine), files_(files) {}

  // Reads a line table; false (nothing added) when it cannot be read. When
  // its folder holds a code image under the same name with ".bin" (s88asm's
  // outputs NAME.lines and NAME.bin), a code block whose first word is its
  // own length, the table is that image's.
  bool Add(const std::string& path);

  // From now on also the tables beside the code files of the wristapps and
  // the task the manager has installed: NAME.lines beside each NAME.*,
  // read again when the manager installs again, silently absent when there
  // is none. nullptr stops it.
  void FollowInstalls(const WristappManager* manager) {
    manager_ = manager;
    installed_.clear();
    followed_.clear();
  }

  // The tables for the code that runs now.
  LineLookup Now();

  // Whether any table has been read.
  bool empty() const { return always_.empty() && images_.empty() && followed_.empty(); }

 private:
  struct ImageLines {
    LineTable lines;
    std::string image;  // the code block as its file holds it
  };
  // Reads the table, with the image it goes with ("" for none).
  bool AddTo(std::vector<ImageLines>* images, const std::string& table, const std::string& image);
  void FollowManager();
  // The table whose image the EEPROM holds at address, or nullptr.
  const LineTable* Holding(int address) const;

  Machine& machine_;
  const FileSystem& files_;
  std::vector<LineTable> always_;
  std::vector<ImageLines> images_;    // from Add
  std::vector<ImageLines> followed_;  // from the manager's installs
  const WristappManager* manager_ = nullptr;
  // What the manager had installed when followed_ was read: each code
  // file's path and time stamp.
  std::vector<std::pair<std::string, int64_t>> installed_;
};

}  // namespace orvane
