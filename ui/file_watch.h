// A window that keeps one of the program directory's files in view: when the
// application becomes active the main window asks it, in the watch's order
// (after the ROM file, before the wristapp files), whether its file changed
// behind the program's back, and the window offers the reload itself.
#pragma once

namespace orvane {

enum FileWatchSlot {
  kWatchSystemConfig,  // System_Read.cfg, the System window
  kFileWatchCount
};

class FileWatch {
 public:
  virtual ~FileWatch() = default;
  virtual void CheckChangedFile() = 0;
};

}  // namespace orvane
