// The main window's menu bar and its two-row toolbar, built from tables.
// Items and buttons of windows that are not built yet stand in place,
// disabled; they come alive when their window registers.
#pragma once

#include <Qt>
#include <functional>
#include <vector>

#include "ui/commands.h"
#include "ui/window_registry.h"

class QAction;
class QMainWindow;
class QMenu;
class QToolButton;

namespace orvane {

using CommandHandler = std::function<void(Command, WindowId)>;
using FastStateHandler = std::function<void(int tag, Qt::MouseButton button)>;

inline constexpr const char* kFastStateHint =
    "Fast save state feature\r\nRIGHT CLICK : Save the current watch state to disk\r\n"
    "LEFT CLICK    : Load the saved watch state from disk";
inline constexpr int kFastStateCount = 3;

// A menu entry or a tool button that can be switched on once its window or
// device exists.
struct CommandControl {
  Command command;
  WindowId window;      // kNoWindow when the command needs none
  QAction* action;      // menu item, or nullptr
  QToolButton* button;  // tool button, or nullptr
};

struct MainMenus {
  std::vector<QMenu*> top_menus;  // File, Debug, Window, Real Watch, Help
  QMenu* real_watch = nullptr;
  QAction* real_time = nullptr;
  QAction* log_active = nullptr;
  QAction* trace_active = nullptr;
  QAction* record_sound = nullptr;  // File > Record sound... (ui/record_menu.h)
  QAction* record_face = nullptr;   // File > Record face...
  std::vector<CommandControl> controls;
};

// Fills the window's menu bar. Every top-level menu, and the extension menu
// that holds those the bar has no room for, calls menu_opened (which pauses
// the machine) from its aboutToShow.
MainMenus BuildMenus(QMainWindow& window, const CommandHandler& handler,
                     const std::function<void()>& menu_opened);

// Adds the two toolbar rows; the fast-state buttons act on mouse-button-down.
void BuildToolbar(QMainWindow& window, const CommandHandler& handler,
                  const FastStateHandler& fast_state, std::vector<CommandControl>& controls);

// Enables each control whose window is registered, or that needs none.
void UpdateCommandControls(const std::vector<CommandControl>& controls,
                           const WindowRegistry& windows);

}  // namespace orvane
