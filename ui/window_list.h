// Every window of the program, one row each, with its place in each of the
// orders the program keeps among them:
//   - the order the windows are created in, the main window first;
//   - UpdateWindows: the visible windows redraw themselves in this order;
//   - CommitEdits: the visible windows write their edits back in this order;
//   - the order the visible windows are brought to the front at start-up, so
//     the last ones end on top;
//   - its section of Orvn.cfg, with its keys: the sections are read and
//     written in this order (a window that keeps no settings has none);
//   - its item in the Window menu and its button in the toolbar's second
//     row, in the order they stand there.
// The registry of the fan-outs (window_registry.h), the sections of Orvn.cfg
// (config_layout.h), the menus and the toolbar (main_menus.h) and the
// program's construction of its windows (gui.cpp) are all built from this
// list. Nothing here needs Qt, so the configuration's fuzz target and tests
// build it alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "ui/config_layout.h"

namespace orvane {

// A window, by name; the orders come from its row, not from here.
enum WindowId {
  kWindowMain,
  kWindowCpu,
  kWindowMemory,
  kWindowDisplay,
  kWindowClockTimer,
  kWindowEeprom,
  kWindowPorts,
  kWindowStopwatch,
  kWindowAbout,
  kWindowBuzzer,
  kWindowSvd,
  kWindowBreakpoints,
  kWindowSystem,
  kWindowCurrentWristapp,
  kWindowUsb,
  kWindowProgress,
  kWindowEndLoading,
  kWindowManageWristapp,
  kWindowReport,
  kWindowOptions,
  kWindowDisassembler,
  kWindowTrace,
  kWindowIdCount,
  kNoWindow = kWindowIdCount
};

// A rank: 1 comes first; 0 leaves the window out of that order.
inline constexpr int kNotInOrder = 0;
inline constexpr int kSectionCount = 16;

// The colours of the toolbar's badges.
enum class BadgeColour { kBlue, kGreen, kGrey, kBrown, kRed };

struct WindowMenuItem {
  int rank = kNotInOrder;
  const char* caption = nullptr;
  bool separator_after = false;
};

// A button of the toolbar's second row that opens the window.
struct WindowToolButton {
  int rank = kNotInOrder;
  bool group_start = false;  // a separator goes in front (except at the row's start)
  const char* hint = nullptr;
  const char* badge = nullptr;  // the word on its picture
  BadgeColour colour = BadgeColour::kGrey;
  const char* object_name = nullptr;
};

struct WindowRow {
  WindowId id;
  int create = kNotInOrder;
  int refresh = kNotInOrder;  // UpdateWindows
  int commit = kNotInOrder;   // CommitEdits
  int raise = kNotInOrder;    // brought to the front at start-up
  int section_rank = kNotInOrder;
  SectionLayout section{};
  WindowMenuItem menu{};
  WindowToolButton tool{};
  // Opening it from the Window menu or the toolbar refreshes it first, so it
  // never shows stale contents; a window that only shows what it keeps
  // itself is just shown.
  bool refresh_on_open = true;
};

const WindowRow& RowOf(WindowId id);

enum class WindowOrder { kCreate, kRefresh, kCommit, kRaise, kSection, kMenu, kTool };

// The windows of an order, first to last.
std::span<const WindowId> OrderOf(WindowOrder order);

// The window's section of Orvn.cfg; it must have one.
const SectionLayout& SectionLayoutOf(WindowId id);
// Where it stands among the sections, 0 first.
int SectionIndexOf(WindowId id);
// The section at that place, 0 to kSectionCount - 1.
const SectionLayout& SectionAt(int index);

}  // namespace orvane
