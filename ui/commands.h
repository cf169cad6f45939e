// The main window's commands. Menu items and tool buttons name one of these
// (and a window, for the commands that open one); the main window carries
// them out in one place.
#pragma once

namespace orvane {

enum class Command {
  kLoadWristapps,
  kRunScript,
  kLoadState,
  kSaveState,
  kRecordSound,
  kRecordFace,
  kOptions,
  kExit,
  kReset,
  kEditBreakpoints,
  kRun,
  kRunToCursor,
  kPause,
  kClockStep,
  kSingleStep,
  kStepBackwards,
  kStepOver,
  kStepOut,
  kRealTime,
  kLogActive,
  kTraceActive,
  kClearLastWriters,
  kOpenWindow,
  kArrangeWindows,
  kGetRom,
  kGetState,
  kAbout,
};

}  // namespace orvane
