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

namespace orvane {

namespace {

using C = Command;

struct TopMenu {
  const char* caption;
  const char* object_name;
};

enum Menu { kFile, kDebug, kWindow, kRealWatch, kHelp, kMenuCount };

constexpr TopMenu kTopMenus[kMenuCount] = {
    {"&File", "MenuFile"},     {"&Debug", "MenuDebug"},
    {"&Window", "MenuWindow"}, {"&Real Watch", "MenuRealWatch"},
    {"&Help", "MenuHelp"},
};

struct MenuItem {
  Menu menu;
  const char* caption;
  const char* shortcut;  // nullptr for none
  Command command;
  WindowId window;
  bool separator_after;
  const char* object_name;  // nullptr: named after its caption
};

constexpr MenuItem kMenuItems[] = {
    {kFile, "Load wristapps...", nullptr, C::kLoadWristapps, kWindowManageWristapp, true, nullptr},
    {kFile, "Run script...", nullptr, C::kRunScript, kNoWindow, true, "MenuRunScript"},
    {kFile, "Load s&tate...", "Ctrl+O", C::kLoadState, kNoWindow, false, nullptr},
    {kFile, "&Save state...", "Ctrl+S", C::kSaveState, kNoWindow, true, nullptr},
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

    {kWindow, "&CPU", nullptr, C::kOpenWindow, kWindowCpu, false, nullptr},
    {kWindow, "&Display", nullptr, C::kOpenWindow, kWindowDisplay, true, nullptr},
    {kWindow, "&Memory RAM/ROM/SFR", nullptr, C::kOpenWindow, kWindowMemory, false, nullptr},
    {kWindow, "&EEPROM", nullptr, C::kOpenWindow, kWindowEeprom, true, nullptr},
    {kWindow, "Clock &Timer", nullptr, C::kOpenWindow, kWindowClockTimer, false, nullptr},
    {kWindow, "&Stopwatch", nullptr, C::kOpenWindow, kWindowStopwatch, false, nullptr},
    {kWindow, "&Ports", nullptr, C::kOpenWindow, kWindowPorts, false, nullptr},
    {kWindow, "&Buzzer", nullptr, C::kOpenWindow, kWindowBuzzer, false, nullptr},
    {kWindow, "SVD", nullptr, C::kOpenWindow, kWindowSvd, false, nullptr},
    {kWindow, "&USB Comm", nullptr, C::kOpenWindow, kWindowUsb, true, nullptr},
    {kWindow, "S&ystem", nullptr, C::kOpenWindow, kWindowSystem, false, nullptr},
    {kWindow, "Current &Wristapp", nullptr, C::kOpenWindow, kWindowCurrentWristapp, false, nullptr},
    {kWindow, "&Report", nullptr, C::kOpenWindow, kWindowReport, true, nullptr},
    {kWindow, "Tr&ace", nullptr, C::kOpenWindow, kWindowTrace, true, nullptr},
    {kWindow, "Arra&nge windows", nullptr, C::kArrangeWindows, kNoWindow, false,
     "MenuArrangeWindows"},

    {kRealWatch, "Get ROM", nullptr, C::kGetRom, kNoWindow, false, nullptr},
    {kRealWatch, "Get State", nullptr, C::kGetState, kNoWindow, false, nullptr},

    {kHelp, "&About...", nullptr, C::kAbout, kNoWindow, false, nullptr},
};

struct ToolItem {
  int row;           // 0 or 1
  bool group_start;  // a separator goes in front (except at a row's start)
  Command command;
  WindowId window;
  int fast_state_tag;  // 1-3 for the fast-state buttons, else 0
  const char* hint;
  ToolPicture picture;
  const char* object_name;
};

constexpr QStyle::StandardPixmap kNoPixmap = QStyle::SP_CustomBase;
constexpr QRgb kBlue = qRgb(40, 90, 170);
constexpr QRgb kGreen = qRgb(40, 140, 70);
constexpr QRgb kGrey = qRgb(100, 100, 110);
constexpr QRgb kRed = qRgb(190, 40, 40);
constexpr QRgb kBrown = qRgb(150, 100, 40);

constexpr ToolItem kToolItems[] = {
    {0,
     true,
     C::kLoadState,
     kNoWindow,
     0,
     "Load a watch state from disk (Ctrl+O)",
     {QStyle::SP_DialogOpenButton, nullptr, 0},
     "TBLoadState"},
    {0,
     false,
     C::kSaveState,
     kNoWindow,
     0,
     "Save the current watch state to disk (Ctrl+S)",
     {QStyle::SP_DialogSaveButton, nullptr, 0},
     "TBSaveState"},
    {0,
     true,
     C::kLoadState,
     kNoWindow,
     1,
     kFastStateHint,
     {kNoPixmap, "1", kBrown},
     "TBFastState1"},
    {0,
     false,
     C::kLoadState,
     kNoWindow,
     2,
     kFastStateHint,
     {kNoPixmap, "2", kBrown},
     "TBFastState2"},
    {0,
     false,
     C::kLoadState,
     kNoWindow,
     3,
     kFastStateHint,
     {kNoPixmap, "3", kBrown},
     "TBFastState3"},
    {0,
     true,
     C::kLoadWristapps,
     kWindowManageWristapp,
     0,
     "Load wristapps from disk",
     {kNoPixmap, "APP", kGreen},
     "TBLoadWristapps"},
    {0,
     true,
     C::kRun,
     kNoWindow,
     0,
     "Run emulator (F9)",
     {QStyle::SP_MediaPlay, nullptr, 0},
     "TBRun"},
    {0,
     false,
     C::kPause,
     kNoWindow,
     0,
     "Pause the emulator (Ctrl+C)",
     {QStyle::SP_MediaPause, nullptr, 0},
     "TBPause"},
    {0,
     true,
     C::kSingleStep,
     kNoWindow,
     0,
     "Single step (F7)",
     {QStyle::SP_ArrowRight, nullptr, 0},
     "TBSingleStep"},
    {0,
     false,
     C::kClockStep,
     kNoWindow,
     0,
     "Clock step (F6)",
     {kNoPixmap, "CLK", kBlue},
     "TBClockStep"},
    {0,
     false,
     C::kStepBackwards,
     kNoWindow,
     0,
     "Step backward (F5)",
     {QStyle::SP_ArrowLeft, nullptr, 0},
     "TBStepBack"},
    {0,
     false,
     C::kStepOver,
     kNoWindow,
     0,
     "Step over (F8)",
     {QStyle::SP_MediaSkipForward, nullptr, 0},
     "TBStepOver"},
    {0,
     false,
     C::kStepOut,
     kNoWindow,
     0,
     "Step out (Shift+F8)",
     {QStyle::SP_ArrowUp, nullptr, 0},
     "TBStepOut"},
    {0,
     false,
     C::kEditBreakpoints,
     kWindowBreakpoints,
     0,
     "Show the breakpoint window",
     {kNoPixmap, "BP", kRed},
     "TBBreakpoints"},

    {1,
     true,
     C::kOpenWindow,
     kWindowCpu,
     0,
     "Show the CPU window",
     {kNoPixmap, "CPU", kBlue},
     "TBCpu"},
    {1,
     false,
     C::kOpenWindow,
     kWindowPorts,
     0,
     "Show the ports window",
     {kNoPixmap, "I/O", kBlue},
     "TBPorts"},
    {1,
     true,
     C::kOpenWindow,
     kWindowDisplay,
     0,
     "Show the watch screen",
     {kNoPixmap, "LCD", kGreen},
     "TBDisplay"},
    {1,
     true,
     C::kOpenWindow,
     kWindowMemory,
     0,
     "Show the RAM/ROM/SFR window",
     {kNoPixmap, "RAM", kGrey},
     "TBMemory"},
    {1,
     false,
     C::kOpenWindow,
     kWindowEeprom,
     0,
     "Show the Eeprom window",
     {kNoPixmap, "EEP", kGrey},
     "TBEeprom"},
    {1,
     false,
     C::kOpenWindow,
     kWindowClockTimer,
     0,
     "Show the Clock/Timer window",
     {kNoPixmap, "TMR", kGrey},
     "TBClockTimer"},
    {1,
     false,
     C::kOpenWindow,
     kWindowStopwatch,
     0,
     "Show the Stopwatch window",
     {kNoPixmap, "SW", kGrey},
     "TBStopwatch"},
    {1,
     false,
     C::kOpenWindow,
     kWindowUsb,
     0,
     "Show the USB window",
     {kNoPixmap, "USB", kGrey},
     "TBUsb"},
    {1,
     false,
     C::kOpenWindow,
     kWindowSvd,
     0,
     "Show Supply Voltage Detection window",
     {kNoPixmap, "SVD", kGrey},
     "TBSvd"},
    {1,
     false,
     C::kOpenWindow,
     kWindowBuzzer,
     0,
     "Show the buzzer window",
     {kNoPixmap, "BZ", kGrey},
     "TBBuzzer"},
    {1,
     true,
     C::kOpenWindow,
     kWindowSystem,
     0,
     "Show the system window",
     {kNoPixmap, "SYS", kBrown},
     "TBSystem"},
    {1,
     false,
     C::kOpenWindow,
     kWindowCurrentWristapp,
     0,
     "Show the current wristapp window",
     {kNoPixmap, "CUR", kBrown},
     "TBCurrentWristapp"},
    {1,
     false,
     C::kOpenWindow,
     kWindowReport,
     0,
     "Show the report window",
     {kNoPixmap, "REP", kBrown},
     "TBReport"},
};

constexpr int kToolButtonWidth = 39;
constexpr int kToolButtonHeight = 38;

// Acts when the mouse button goes down, with which button it was, since the
// right button saves and the left one loads.
class FastStateButton : public QToolButton {
 public:
  FastStateButton(int tag, FastStateHandler handler, QWidget* parent)
      : QToolButton(parent), tag_(tag), handler_(std::move(handler)) {}

 protected:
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
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) pressed_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> pressed_;
};

QString ObjectNameOf(const MenuItem& item) {
  if (item.object_name) return item.object_name;
  QString name = QString::fromLatin1(item.caption).remove('&').remove("...");
  name.remove(' ').remove('/');
  return "Menu" + name;
}

}  // namespace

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
    extension->installEventFilter(new PressWatch(menu_opened, extension));
  }
  menus.real_watch = menus.top_menus[kRealWatch];
  // The link to a real watch has no device yet.
  menus.real_watch->menuAction()->setEnabled(false);

  for (const MenuItem& item : kMenuItems) {
    QMenu* menu = menus.top_menus[item.menu];
    QAction* action = menu->addAction(item.caption);
    action->setObjectName(ObjectNameOf(item));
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
    if (command == C::kRealTime) menus.real_time = action;
    if (command == C::kLogActive) menus.log_active = action;
    if (command == C::kTraceActive) menus.trace_active = action;
    menus.controls.push_back({command, id, action, nullptr});
  }
  menus.real_time->setCheckable(true);
  menus.real_time->setChecked(true);
  menus.log_active->setCheckable(true);
  menus.trace_active->setCheckable(true);
  return menus;
}

void BuildToolbar(QMainWindow& window, const CommandHandler& handler,
                  const FastStateHandler& fast_state, std::vector<CommandControl>& controls) {
  QToolBar* rows[2] = {new QToolBar("Row1", &window), new QToolBar("Row2", &window)};
  for (int r = 0; r < 2; ++r) {
    rows[r]->setObjectName(r == 0 ? "ToolBarRow1" : "ToolBarRow2");
    rows[r]->setMovable(false);
    rows[r]->setFloatable(false);
    rows[r]->toggleViewAction()->setVisible(false);
    if (r == 1) window.addToolBarBreak();
    window.addToolBar(rows[r]);
  }
  for (const ToolItem& item : kToolItems) {
    QToolBar* row = rows[item.row];
    if (item.group_start && !row->actions().isEmpty()) row->addSeparator();
    QToolButton* button = item.fast_state_tag != 0
                              ? new FastStateButton(item.fast_state_tag, fast_state, row)
                              : new QToolButton(row);
    button->setObjectName(item.object_name);
    button->setAutoRaise(true);
    button->setFixedSize(kToolButtonWidth, kToolButtonHeight);
    button->setIconSize(QSize(32, 32));
    button->setIcon(ToolIcon(item.picture));
    button->setToolTip(QString::fromLatin1(item.hint));
    button->setFocusPolicy(Qt::NoFocus);
    if (item.fast_state_tag == 0) {
      const Command command = item.command;
      const WindowId id = item.window;
      QObject::connect(button, &QToolButton::clicked, &window,
                       [handler, command, id] { handler(command, id); });
      controls.push_back({command, id, nullptr, button});
    }
    row->addWidget(button);
  }
}

void UpdateCommandControls(const std::vector<CommandControl>& controls,
                           const WindowRegistry& windows) {
  for (const CommandControl& c : controls) {
    const bool enabled = c.window == kNoWindow || windows.Has(c.window);
    if (c.action) c.action->setEnabled(enabled);
    if (c.button) c.button->setEnabled(enabled);
  }
}

}  // namespace orvane
