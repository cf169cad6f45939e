/*
 * Fills a main window's menu bar and its two toolbar rows from constant tables and the window
 * list. Picking an item or clicking a command button calls the one handler with a command and a
 * window id, while a fast-state button calls a handler of its own with its tag and the mouse
 * button. Both builders also record their items and command buttons as controls.
 * UpdateCommandControls later walks those records to enable or grey them, so it has to run after
 * the builders, and again whenever the set of registered windows changes.
 */
#include "ui/main_menus.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

#include "ui/tool_icons.h"
#include "ui/window_list.h"

namespace orvane {

namespace {

using C = Command;

struct TopMenu {
  const char* caption;
  const char* object_name;
};

// The values index both kTopMenus and MainMenus::top_menus, so their order must match the rows of
// kTopMenus. kRealWatch is 3, for example, and picks the fourth menu in both. kMenuCount stays
// last because it gives the table its size.
enum Menu { kFile, kDebug, kWindow, kRealWatch, kHelp, kMenuCount };

constexpr TopMenu kTopMenus[kMenuCount] = {
    {"&File", "MenuFile"},     {"&Debug", "MenuDebug"},
    {"&Window", "MenuWindow"}, {"&Real Watch", "MenuRealWatch"},
    {"&Help", "MenuHelp"},
};

// One row becomes one action. The window field decides when the item is enabled: kNoWindow means
// at once, any other id means only while that window is registered.
struct MenuItem {
  Menu menu;
  const char* caption;
  const char* shortcut;  // nullptr for none
  Command command;
  WindowId window;
  bool separator_after;
  // Given where the caption would produce another name than the one wanted: "Record sound..."
  // would become MenuRecordsound, so its row says MenuRecordSound.
  const char* object_name;  // nullptr: named after its caption
};

// Each row is appended to the menu it names, so only the order among rows of the same menu shows
// on screen. A shortcut may stand in one row only: Qt treats a key shared by two enabled actions
// as ambiguous and triggers neither.
constexpr MenuItem kMenuItems[] = {
    {kFile, "Load wristapps...", nullptr, C::kLoadWristapps, kWindowManageWristapp, true, nullptr},
    {kFile, "Run script...", nullptr, C::kRunScript, kNoWindow, true, "MenuRunScript"},
    {kFile, "Load s&tate...", "Ctrl+O", C::kLoadState, kNoWindow, false, nullptr},
    {kFile, "&Save state...", "Ctrl+S", C::kSaveState, kNoWindow, true, nullptr},
    {kFile, "Record sound...", nullptr, C::kRecordSound, kNoWindow, false, "MenuRecordSound"},
    {kFile, "Record face...", nullptr, C::kRecordFace, kNoWindow, true, "MenuRecordFace"},
    {kFile, "&Options", nullptr, C::kOptions, kNoWindow, true, nullptr},
    {kFile, "E&xit", nullptr, C::kExit, kNoWindow, false, nullptr},

    {kDebug, "R&eset", "Ctrl+F2", C::kReset, kNoWindow, true, nullptr},
    {kDebug, "Edit &Breakpoints...", nullptr, C::kEditBreakpoints, kWindowBreakpoints, true,
     nullptr},
    {kDebug, "&Run", "F9", C::kRun, kNoWindow, false, nullptr},
    {kDebug, "Run to &Cursor", "F4", C::kRunToCursor, kNoWindow, false, nullptr},
    {kDebug, "&Pause", "Ctrl+C", C::kPause, kNoWindow, false, nullptr},
    {kDebug, "C&lock Step", "F6", C::kClockStep, kNoWindow, false, nullptr},
    {kDebug, "&Single Step", "F7", C::kSingleStep, kNoWindow, false, nullptr},
    {kDebug, "Step &Backwards", "F5", C::kStepBackwards, kNoWindow, false, nullptr},
    {kDebug, "Step &Over", "F8", C::kStepOver, kNoWindow, false, nullptr},
    {kDebug, "Step O&ut", "Shift+F8", C::kStepOut, kNoWindow, true, nullptr},
    {kDebug, "Real &Time", nullptr, C::kRealTime, kNoWindow, false, "MenuRealTime"},
    {kDebug, "Log Active", nullptr, C::kLogActive, kNoWindow, false, "MenuLogActive"},
    {kDebug, "Trace Active", nullptr, C::kTraceActive, kNoWindow, false, "MenuTraceActive"},
    {kDebug, "Forget Who &Wrote", nullptr, C::kClearLastWriters, kNoWindow, false, nullptr},

    {kWindow, "Arra&nge windows", nullptr, C::kArrangeWindows, kNoWindow, false,
     "MenuArrangeWindows"},

    {kRealWatch, "Get ROM", nullptr, C::kGetRom, kNoWindow, false, nullptr},
    {kRealWatch, "Get State", nullptr, C::kGetState, kNoWindow, false, nullptr},

    {kHelp, "&About...", nullptr, C::kAbout, kNoWindow, false, nullptr},
};

// A button of the toolbar's first row; the second row holds the buttons that
// open windows (window_list.h).
struct ToolItem {
  bool group_start;  // a separator goes in front (except at the row's start)
  Command command;
  WindowId window;
  // Zero means an ordinary command button, so fast-state tags have to start at 1.
  // TFMain::FastStateFile puts the tag into a file name, 2 giving FastState2.sta.
  int fast_state_tag;  // 1-3 for the fast-state buttons, else 0
  const char* hint;
  ToolPicture picture;
  const char* object_name;
};

// Stands in rows whose picture is a short badge text and a colour. SP_CustomBase lies above Qt's
// built-in pixmap ids, so it cannot be mistaken for one of them.
constexpr QStyle::StandardPixmap kNoPixmap = QStyle::SP_CustomBase;
constexpr QRgb kBlue = qRgb(40, 90, 170);
constexpr QRgb kGreen = qRgb(40, 140, 70);
constexpr QRgb kGrey = qRgb(100, 100, 110);
constexpr QRgb kRed = qRgb(190, 40, 40);
constexpr QRgb kBrown = qRgb(150, 100, 40);

// Turns the window list's colour names into the RGB values that the first row's table uses
// directly, so both rows share one palette.
constexpr QRgb RgbOf(BadgeColour colour) {
  switch (colour) {
    case BadgeColour::kBlue:
      return kBlue;
    case BadgeColour::kGreen:
      return kGreen;
    case BadgeColour::kGrey:
      return kGrey;
    case BadgeColour::kBrown:
      return kBrown;
    case BadgeColour::kRed:
      return kRed;
  }
  // Reached only by a value that matches no case above; the function must still return a colour.
  return kGrey;
}

// Rows appear left to right in this order. In the fast-state rows the command and window are not
// used, because BuildToolbar connects those buttons by tag alone.
constexpr ToolItem kToolItems[] = {
    {true,
     C::kLoadState,
     kNoWindow,
     0,
     "Load a watch state from disk (Ctrl+O)",
     {QStyle::SP_DialogOpenButton, nullptr, 0},
     "TBLoadState"},
    {false,
     C::kSaveState,
     kNoWindow,
     0,
     "Save the current watch state to disk (Ctrl+S)",
     {QStyle::SP_DialogSaveButton, nullptr, 0},
     "TBSaveState"},
    {true, C::kLoadState, kNoWindow, 1, kFastStateHint, {kNoPixmap, "1", kBrown}, "TBFastState1"},
    {false, C::kLoadState, kNoWindow, 2, kFastStateHint, {kNoPixmap, "2", kBrown}, "TBFastState2"},
    {false, C::kLoadState, kNoWindow, 3, kFastStateHint, {kNoPixmap, "3", kBrown}, "TBFastState3"},
    {true,
     C::kLoadWristapps,
     kWindowManageWristapp,
     0,
     "Load wristapps from disk",
     {kNoPixmap, "APP", kGreen},
     "TBLoadWristapps"},
    {true, C::kRun, kNoWindow, 0, "Run emulator (F9)", {QStyle::SP_MediaPlay, nullptr, 0}, "TBRun"},
    {false,
     C::kPause,
     kNoWindow,
     0,
     "Pause the emulator (Ctrl+C)",
     {QStyle::SP_MediaPause, nullptr, 0},
     "TBPause"},
    {true,
     C::kSingleStep,
     kNoWindow,
     0,
     "Single step (F7)",
     {QStyle::SP_ArrowRight, nullptr, 0},
     "TBSingleStep"},
    {false,
     C::kClockStep,
     kNoWindow,
     0,
     "Clock step (F6)",
     {kNoPixmap, "CLK", kBlue},
     "TBClockStep"},
    {false,
     C::kStepBackwards,
     kNoWindow,
     0,
     "Step backward (F5)",
     {QStyle::SP_ArrowLeft, nullptr, 0},
     "TBStepBack"},
    {false,
     C::kStepOver,
     kNoWindow,
     0,
     "Step over (F8)",
     {QStyle::SP_MediaSkipForward, nullptr, 0},
     "TBStepOver"},
    {false,
     C::kStepOut,
     kNoWindow,
     0,
     "Step out (Shift+F8)",
     {QStyle::SP_ArrowUp, nullptr, 0},
     "TBStepOut"},
    {false,
     C::kEditBreakpoints,
     kWindowBreakpoints,
     0,
     "Show the breakpoint window",
     {kNoPixmap, "BP", kRed},
     "TBBreakpoints"},
};

// With the 32 by 32 icon set in BuildToolbar, this leaves 7 pixels across and 6 down for the
// button's edges.
constexpr int kToolButtonWidth = 39;
constexpr int kToolButtonHeight = 38;

// Acts when the mouse button goes down, with which button it was, since the
// right button saves and the left one loads.
class FastStateButton : public QToolButton {
 public:
  FastStateButton(int tag, FastStateHandler handler, QWidget* parent)
      : QToolButton(parent), tag_(tag), handler_(std::move(handler)) {}

 protected:
  // The base class is not called, so the button neither sinks nor emits clicked. Every mouse
  // button is passed on, the middle one too, so the handler must ignore those it has no use for.
  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    handler_(tag_, event->button());
  }

 private:
  int tag_;
  FastStateHandler handler_;
};

// Calls its function when the mouse button goes down on the watched widget,
// before the widget sees it.
class PressWatch : public QObject {
 public:
  PressWatch(std::function<void()> pressed, QObject* parent)
      : QObject(parent), pressed_(std::move(pressed)) {}

 protected:
  // The base filter returns false, so the press still reaches the widget after the function has
  // run.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) pressed_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> pressed_;
};

// Without a given name, drops the ampersands, dots, spaces and slashes from the caption and puts
// "Menu" in front: "C&lock Step" becomes MenuClockStep. Letter case is kept, and changing such a
// caption changes the object name with it.
QString ObjectNameOf(const char* caption, const char* object_name) {
  if (object_name) return object_name;
  QString name = QString::fromLatin1(caption).remove('&').remove("...");
  name.remove(' ').remove('/');
  return "Menu" + name;
}

}  // namespace

// The returned pointers do not own anything: the menus and actions belong to the window and are
// valid only as long as it lives.
MainMenus BuildMenus(QMainWindow& window, const CommandHandler& handler,
                     const std::function<void()>& menu_opened) {
  MainMenus menus;
  for (const TopMenu& top : kTopMenus) {
    QMenu* menu = window.menuBar()->addMenu(top.caption);
    menu->setObjectName(top.object_name);
    // Merely opening a menu stops a running machine.
    QObject::connect(menu, &QMenu::aboutToShow, &window, menu_opened);
    menus.top_menus.push_back(menu);
  }
  // A bar narrower than its menus ends in a "»" button whose menu holds the
  // rest; opening it is opening a menu too. The bar makes that menu only when
  // it first needs it, and the button opens it as it goes down.
  if (auto* extension = window.menuBar()->findChild<QToolButton*>("qt_menubar_ext_button")) {
    // The filter is a child of the button, so it lives exactly as long as the widget it watches.
    extension->installEventFilter(new PressWatch(menu_opened, extension));
  }
  // The menu's own action is not among the controls, so UpdateCommandControls leaves it disabled
  // even though it enables the two items inside.
  menus.real_watch = menus.top_menus[kRealWatch];
  // The link to a real watch has no device yet.
  menus.real_watch->menuAction()->setEnabled(false);

  // The Window menu begins with the windows, in the list's order.
  for (WindowId id : OrderOf(WindowOrder::kMenu)) {
    const WindowMenuItem& item = RowOf(id).menu;
    QMenu* menu = menus.top_menus[kWindow];
    QAction* action = menu->addAction(item.caption);
    action->setObjectName(ObjectNameOf(item.caption, nullptr));
    // The lambda copies the handler, since the reference passed in may be gone by the time the
    // item is picked. With the window as context, the connection ends when the window is
    // destroyed.
    QObject::connect(action, &QAction::triggered, &window,
                     [handler, id] { handler(C::kOpenWindow, id); });
    if (item.separator_after) menu->addSeparator();
    menus.controls.push_back({C::kOpenWindow, id, action, nullptr});
  }
  for (const MenuItem& item : kMenuItems) {
    QMenu* menu = menus.top_menus[item.menu];
    QAction* action = menu->addAction(item.caption);
    action->setObjectName(ObjectNameOf(item.caption, item.object_name));
    if (item.shortcut) {
      action->setShortcut(QKeySequence(item.shortcut));
      // The commands reach the machine from every window, the display's too.
      action->setShortcutContext(Qt::ApplicationShortcut);
    }
    const Command command = item.command;
    const WindowId id = item.window;
    QObject::connect(action, &QAction::triggered, &window,
                     [handler, command, id] { handler(command, id); });
    if (item.separator_after) menu->addSeparator();
    // These items carry a tick that other code reads or sets, so their actions are kept by name as
    // well as in the controls.
    if (command == C::kRealTime) menus.real_time = action;
    if (command == C::kLogActive) menus.log_active = action;
    if (command == C::kTraceActive) menus.trace_active = action;
    if (command == C::kRecordSound) menus.record_sound = action;
    if (command == C::kRecordFace) menus.record_face = action;
    menus.controls.push_back({command, id, action, nullptr});
  }
  // The five pointers are used unchecked, so kMenuItems must keep a row for each of these
  // commands.
  menus.real_time->setCheckable(true);
  // Only sets the tick: setChecked does not emit triggered, so no command runs here. When the user
  // picks the item, Qt flips the tick before triggered, so TFMain::Execute reads the new state
  // from isChecked.
  menus.real_time->setChecked(true);
  menus.log_active->setCheckable(true);
  menus.trace_active->setCheckable(true);
  menus.record_sound->setCheckable(true);
  menus.record_face->setCheckable(true);
  return menus;
}

// Appends to the caller's list and leaves what it already holds, so menu items and buttons can
// share one list.
void BuildToolbar(QMainWindow& window, const CommandHandler& handler,
                  const FastStateHandler& fast_state, std::vector<CommandControl>& controls) {
  QToolBar* rows[2] = {new QToolBar("Row1", &window), new QToolBar("Row2", &window)};
  for (int r = 0; r < 2; ++r) {
    rows[r]->setObjectName(r == 0 ? "ToolBarRow1" : "ToolBarRow2");
    rows[r]->setMovable(false);
    rows[r]->setFloatable(false);
    // Takes the row out of the main window's context menu of toolbars, where the user could
    // otherwise hide it.
    rows[r]->toggleViewAction()->setVisible(false);
    // The break must come before the second row is added, or both rows would share one line.
    if (r == 1) window.addToolBarBreak();
    window.addToolBar(rows[r]);
  }
  // A button at the end of its row, after a separator when it starts a group.
  const auto add_button = [](QToolBar* row, QToolButton* button, bool group_start,
                             const char* object_name, const char* hint,
                             const ToolPicture& picture) {
    // The first button of a row gets no separator even if it starts a group, as TBLoadState does.
    if (group_start && !row->actions().isEmpty()) row->addSeparator();
    button->setObjectName(object_name);
    button->setAutoRaise(true);
    button->setFixedSize(kToolButtonWidth, kToolButtonHeight);
    button->setIconSize(QSize(32, 32));
    button->setIcon(ToolIcon(picture));
    button->setToolTip(QString::fromLatin1(hint));
    // A click leaves the keyboard focus where it was, so a field being edited does not lose it to
    // the toolbar.
    button->setFocusPolicy(Qt::NoFocus);
    row->addWidget(button);
  };
  const auto connect_command = [&](QToolButton* button, Command command, WindowId id) {
    QObject::connect(button, &QToolButton::clicked, &window,
                     [handler, command, id] { handler(command, id); });
    controls.push_back({command, id, nullptr, button});
  };
  for (const ToolItem& item : kToolItems) {
    QToolButton* button = item.fast_state_tag != 0
                              ? new FastStateButton(item.fast_state_tag, fast_state, rows[0])
                              : new QToolButton(rows[0]);
    add_button(rows[0], button, item.group_start, item.object_name, item.hint, item.picture);
    // Fast-state buttons are not recorded as controls, so UpdateCommandControls never greys them.
    if (item.fast_state_tag == 0) connect_command(button, item.command, item.window);
  }
  for (WindowId id : OrderOf(WindowOrder::kTool)) {
    const WindowToolButton& tool = RowOf(id).tool;
    auto* button = new QToolButton(rows[1]);
    add_button(rows[1], button, tool.group_start, tool.object_name, tool.hint,
               {kNoPixmap, tool.badge, RgbOf(tool.colour)});
    connect_command(button, C::kOpenWindow, id);
  }
}

// Controls are created enabled, so an item whose window is missing can be picked until this has
// run. It sets the state both ways and may be called repeatedly.
void UpdateCommandControls(const std::vector<CommandControl>& controls,
                           const WindowRegistry& windows) {
  for (const CommandControl& c : controls) {
    const bool enabled = c.window == kNoWindow || windows.Has(c.window);
    if (c.action) c.action->setEnabled(enabled);
    if (c.button) c.button->setEnabled(enabled);
  }
}

}  // namespace orvane
