// The main window: its menus, toolbar and status bar, the fast-state buttons,
// the state file dialogs and the watch for a changed ROM file.
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "tests/ui/gui_fixture.h"
#include "ui/status_text.h"

namespace orvane {
namespace {

using testing::GuiFixture;

// A menu as lines "caption\tshortcut", "-" for a separator, "(off)" for a
// disabled item.
std::vector<std::string> MenuLines(QMenu* menu) {
  // Flattening a menu to text lets one vector comparison catch a moved, renamed, added, removed or
  // disabled item. The captions keep their ampersands, so the mnemonic keys are compared too.
  std::vector<std::string> lines;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) {
      lines.push_back("-");
      continue;
    }
    std::string line = a->text().toStdString();
    // The key goes in before the off mark, so a disabled item with a shortcut would read
    // "caption\tkey (off)". An item without a shortcut gets no tab at all.
    if (!a->shortcut().isEmpty()) line += '\t' + a->shortcut().toString().toStdString();
    if (!a->isEnabled()) line += " (off)";
    lines.push_back(line);
  }
  return lines;
}

TEST(MainWindowTest, MenusWithTheirShortcutsAndSeparators) {
  GuiFixture f;
  f.Start();
  TFMain& m = f.main();
  EXPECT_EQ(m.windowTitle(), "Orvane");
  EXPECT_FALSE(m.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(m.windowFlags() & Qt::WindowMinimizeButtonHint);
  // resize() sets the size without the window frame while frameGeometry() includes it, so 250 by
  // 155 comes out only if the minimum allows for the frame's share.
  m.resize(10, 10);
  EXPECT_EQ(m.frameGeometry().size(), QSize(250, 155));  // the minimum, frame included

  // The captions are read from the menu bar itself, in the order shown. Real Watch is off because
  // no watch was plugged in before Start().
  std::vector<std::string> tops;
  for (QAction* a : m.menuBar()->actions()) {
    tops.push_back(a->text().toStdString() + (a->isEnabled() ? "" : " (off)"));
  }
  EXPECT_EQ(tops,
            (std::vector<std::string>{"&File", "&Debug", "&Window", "&Real Watch (off)", "&Help"}));
  // One list per entry of top_menus, in the menu bar's order. Get ROM and Get State carry no off
  // mark although their menu is disabled: the menu's own action is switched, not the items in it.
  const std::vector<std::vector<std::string>> expected = {
      {"Load wristapps...", "-", "Run script...", "-", "Load s&tate...\tCtrl+O",
       "&Save state...\tCtrl+S", "-", "Record sound...", "Record face...", "-", "&Options", "-",
       "E&xit"},
      {"R&eset\tCtrl+F2", "-", "Edit &Breakpoints...", "-", "&Run\tF9", "Run to &Cursor\tF4",
       "&Pause\tCtrl+C", "C&lock Step\tF6", "&Single Step\tF7", "Step &Backwards\tF5",
       "Step &Over\tF8", "Step O&ut\tShift+F8", "-", "Real &Time", "Log Active", "Trace Active",
       "Forget Who &Wrote"},
      {"&CPU", "&Display", "-", "&Memory RAM/ROM/SFR", "&EEPROM", "-", "Clock &Timer",
       "&Stopwatch", "&Ports", "&Buzzer", "SVD", "&USB Comm", "-", "S&ystem",
       "Current &Wristapp", "&Report", "-", "Tr&ace", "-", "Arra&nge windows"},
      {"Get ROM", "Get State"},
      {"&About..."},
  };
  // The loop follows the expected lists, so top_menus must hold at least these five. A further
  // menu on the bar is caught by the caption check above.
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(MenuLines(m.menus().top_menus[i]), expected[i]) << i;
  }
  // Of the five checkable items only Real Time starts ticked; logging, tracing and both recordings
  // start off.
  EXPECT_TRUE(m.menus().real_time->isCheckable() && m.menus().real_time->isChecked());
  EXPECT_TRUE(m.menus().log_active->isCheckable() && !m.menus().log_active->isChecked());
  EXPECT_TRUE(m.menus().trace_active->isCheckable() && !m.menus().trace_active->isChecked());
  EXPECT_TRUE(m.menus().record_sound->isCheckable() && !m.menus().record_sound->isChecked());
  EXPECT_TRUE(m.menus().record_face->isCheckable() && !m.menus().record_face->isChecked());
}

TEST(MainWindowTest, ToolbarRowsAndHints) {
  GuiFixture f;
  f.Start();
  // The three fast-state buttons share one hint, down to its \r\n line ends and the padding after
  // LEFT CLICK.
  const char* const fast =
      "Fast save state feature\r\nRIGHT CLICK : Save the current watch state to disk\r\n"
      "LEFT CLICK    : Load the saved watch state from disk";
  const std::vector<std::vector<std::string>> expected = {
      {"Load a watch state from disk (Ctrl+O)", "Save the current watch state to disk (Ctrl+S)",
       "-", fast, fast, fast, "-", "Load wristapps from disk", "-", "Run emulator (F9)",
       "Pause the emulator (Ctrl+C)", "-", "Single step (F7)", "Clock step (F6)",
       "Step backward (F5)", "Step over (F8)", "Step out (Shift+F8)",
       "Show the breakpoint window"},
      {"Show the CPU window", "Show the ports window", "-", "Show the watch screen", "-",
       "Show the RAM/ROM/SFR window", "Show the Eeprom window",
       "Show the Clock/Timer window", "Show the Stopwatch window", "Show the USB window",
       "Show Supply Voltage Detection window", "Show the buzzer window", "-",
       "Show the system window", "Show the current wristapp window",
       "Show the report window"},
  };
  const char* const rows[] = {"ToolBarRow1", "ToolBarRow2"};
  for (int r = 0; r < 2; ++r) {
    QToolBar* bar = f.Child<QToolBar>(f.main(), rows[r]);
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> hints;
    for (QAction* a : bar->actions()) {
      // A separator has no QToolButton behind it, so it has to be sorted out before the cast
      // below, which would give null and end the test.
      if (a->isSeparator()) {
        hints.push_back("-");
        continue;
      }
      auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
      ASSERT_NE(button, nullptr);
      // The same size for each button on both rows, whatever its icon.
      EXPECT_EQ(button->size(), QSize(39, 38));
      EXPECT_FALSE(button->icon().isNull());
      hints.push_back(button->toolTip().toStdString() + (button->isEnabled() ? "" : " (off)"));
    }
    EXPECT_EQ(hints, expected[r]) << rows[r];
  }
  // The hints alone would also match two bars lying side by side; the break is what puts the
  // second one on a row of its own.
  EXPECT_EQ(f.main().toolBarBreak(f.Child<QToolBar>(f.main(), "ToolBarRow2")), true);
}

TEST(MainWindowTest, StatusPanelsRightAfterReset) {
  GuiFixture f;
  f.Start();
  // A time other than zero beforehand makes the zero in the time panel the work of Reset and not
  // what was left from start-up.
  f.machine().state().time_ms = 5000;
  f.main().menus().top_menus[1]->actions().first()->trigger();  // R&eset
  struct Panel {
    const char* text;
    int width;  // 0: the emulated time's, as wide as its longest text
    Qt::Alignment alignment;
  };
  const Panel panels[] = {
      {"", 150, Qt::AlignLeft},        {"   0h 0m 0.000000s", 0, Qt::AlignRight},
      {"", 80, Qt::AlignHCenter},      {"HS:0", 120, Qt::AlignHCenter},
      {"LS:0", 120, Qt::AlignHCenter},
  };
  std::vector<QLabel*> labels;
  for (int i = 0; i < 5; ++i) {
    const std::string name = "StatusPanel" + std::to_string(i);
    QLabel* label = f.Child<QLabel>(f.main(), name.c_str());
    ASSERT_NE(label, nullptr);
    labels.push_back(label);
    EXPECT_EQ(label->text().toStdString(), panels[i].text) << name;
    // A label's alignment also holds vertical bits, so only the horizontal part is compared.
    EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, panels[i].alignment) << name;
  }
  QLabel* time = labels[1];
  // The panel must be at least 110 wide, and inside its frame it must also hold the longest time
  // text in the font in use, so its exact width differs between hosts.
  EXPECT_GE(time->width(), 110);
  EXPECT_GE(time->contentsRect().width(),
            time->fontMetrics().horizontalAdvance(kLongestEmulatedTime));

  // At the smallest window the panels keep their widths, side by side, and the
  // window's edge cuts off what does not fit.
  f.main().resize(10, 10);
  // Lets the layout react to the new window size before the panels are measured.
  QCoreApplication::processEvents();
  const int time_width = time->width();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(labels[i]->width(), panels[i].width ? panels[i].width : time_width) << i;
    if (i > 0) {
      // right() is x + width - 1, so neighbours may touch but not overlap: a panel at 0 that is
      // 150 wide has its right at 149, and the next may start at 150.
      EXPECT_GT(labels[i]->x(), labels[i - 1]->geometry().right()) << i;
    }
  }
  // The last panel's right edge in window coordinates. The four fixed widths make 470 and the time
  // panel adds at least 110, so 580 or more cannot fit a window whose frame is 250 wide.
  EXPECT_GT(labels[4]->mapTo(&f.main(), QPoint(labels[4]->width(), 0)).x(), f.main().width());

  // The counters count run-loop ticks, and Reset leaves them alone.
  f.main().DoCommand(Command::kSingleStep);
  QLabel* ls = f.Child<QLabel>(f.main(), "StatusPanel4");
  // The text is kept instead of a fixed count, so the check after Reset holds however many ticks
  // one step takes.
  const QString after_step = ls->text();
  EXPECT_NE(after_step, "LS:0");
  f.main().DoCommand(Command::kReset);
  EXPECT_EQ(ls->text(), after_step);
  // The bit is set straight in the machine's state, with no command run, so UpdateStatusBar() has
  // to be called to bring it to the panel, which was empty after Reset.
  f.machine().state().sfr[0x02] |= 0x08;
  f.main().UpdateStatusBar();
  EXPECT_EQ(f.Child<QLabel>(f.main(), "StatusPanel2")->text(), "High Speed");
}

// Runs one button through a declined save, an accepted save and a load, then loads from a second
// button that has nothing saved. Only presses are sent, no releases, so the buttons must act on
// the press.
TEST(MainWindowTest, FastStateButtonsSaveOnRightAndLoadOnLeft) {
  GuiFixture f;
  f.Start();
  QToolButton* first = f.Child<QToolButton>(f.main(), "TBFastState1");
  QToolButton* second = f.Child<QToolButton>(f.main(), "TBFastState2");
  ASSERT_TRUE(first && second);
  const std::string file = f.dir().File("FastState1.sta");

  // The answer the recorded question box gives: No first, which must leave the disk untouched,
  // then Yes.
  f.messages().answer = false;
  QTest::mousePress(first, Qt::RightButton);
  EXPECT_FALSE(std::filesystem::exists(file));
  f.messages().answer = true;
  f.machine().state().ram[0x20] = 0xA5;
  QTest::mousePress(first, Qt::RightButton);
  // Two entries because the question is asked at each right click, the declined one included.
  EXPECT_EQ(f.messages().questions,
            std::vector<std::string>(2, "Assign the current state to this button?"));
  ASSERT_TRUE(std::filesystem::exists(file));

  const StateBlock saved = f.machine().state();
  // Reset and the cleared cell make the live state differ from the saved one, so a load that did
  // nothing would fail the comparison. Clearing the cell by hand avoids relying on what Reset does
  // to RAM.
  f.main().DoCommand(Command::kReset);
  f.machine().state().ram[0x20] = 0;
  QTest::mousePress(first, Qt::LeftButton);
  // Compares the whole block byte for byte, so the registers, the time and the memories must all
  // come back, not just the cell changed above.
  EXPECT_EQ(std::memcmp(&f.machine().state(), &saved, sizeof saved), 0);

  // Earlier messages are dropped so that the list can be compared as a whole.
  f.messages().errors.clear();
  QTest::mousePress(second, Qt::LeftButton);
  EXPECT_EQ(f.messages().errors, std::vector<std::string>{"No state saved !"});
}

// Answers the next file dialog with a file name, after checking how it was set up.
void AnswerFileDialog(const QString& title, const QString& directory, const QString& name) {
  // Must be called before the command that opens the dialog: the command blocks in the dialog's
  // own event loop, and the zero timer fires inside that loop. The arguments are captured by value
  // because this function has returned by then.
  QTimer::singleShot(0, [=] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), title);
    EXPECT_EQ(dialog->nameFilters(), QStringList{"State file (*.sta)"});
    EXPECT_EQ(dialog->defaultSuffix(), "sta");
    // absolutePath() ends without a slash while the expected folders end with one, hence the added
    // "/".
    EXPECT_EQ(dialog->directory().absolutePath() + "/", directory);
    dialog->selectFile(name);
    // accept() is protected in QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(dialog, "accept");
  });
}

TEST(MainWindowTest, SaveAndLoadStateThroughTheirDialogs) {
  GuiFixture f;
  f.Start();
  const QString program_dir = QString::fromStdString(f.dir().path());
  std::filesystem::create_directory(f.dir().File("states"));
  const QString states = QString::fromStdString(f.dir().File("states/"));

  f.machine().state().ram[0x30] = 0x77;
  // The name is given without an extension; the dialog's default suffix turns it into snap.sta,
  // the file looked for below.
  AnswerFileDialog("Save Kelvane State", program_dir, states + "snap");
  f.main().DoCommand(Command::kSaveState);
  ASSERT_TRUE(std::filesystem::exists(f.dir().File("states/snap.sta")));

  // The save dialog remembers its folder; the load dialog keeps its own.
  f.machine().state().ram[0x30] = 0;
  // The load dialog still starts in the program's folder although the save just went to states,
  // which shows that the two folders are kept apart.
  AnswerFileDialog("Open Kelvane State", program_dir, states + "snap.sta");
  f.main().DoCommand(Command::kLoadState);
  EXPECT_EQ(f.machine().state().ram[0x30], 0x77);
  // Each dialog has now been accepted once in states, so from here on both must start there.
  AnswerFileDialog("Save Kelvane State", states, states + "again.sta");
  f.main().DoCommand(Command::kSaveState);
  AnswerFileDialog("Open Kelvane State", states, states + "again.sta");
  f.main().DoCommand(Command::kLoadState);
}

// Cancels the next file dialog, after checking the folder it starts in.
void CancelFileDialog(const QString& directory) {
  QTimer::singleShot(0, [=] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->directory().absolutePath() + "/", directory);
    QMetaObject::invokeMethod(dialog, "reject");
  });
}

// With no folder remembered the dialogs start in the program's folder, and a
// cancelled dialog leaves DirSaveState and DirLoadState empty in Orvn.cfg.
TEST(MainWindowTest, ACancelledStateDialogRemembersNoFolder) {
  GuiFixture f;
  f.Start();
  const QString program_dir = QString::fromStdString(f.dir().path());
  CancelFileDialog(program_dir);
  f.main().DoCommand(Command::kSaveState);
  CancelFileDialog(program_dir);
  f.main().DoCommand(Command::kLoadState);
  // Closing the main window is what writes Orvn.cfg, so the file is read only afterwards.
  f.main().close();
  const std::string config = f.dir().Read("Orvn.cfg");
  // The newline right after the equals sign is the point: it matches only when the value is empty,
  // not merely when the key exists.
  EXPECT_NE(config.find("DirLoadState=\n"), std::string::npos) << config;
  EXPECT_NE(config.find("DirSaveState=\n"), std::string::npos) << config;
}

// Found by the monkey test: Qt's file dialog saves its history in the user's
// settings when it closes, which went to ~/.config/QtProject.conf.
TEST(MainWindowTest, FileDialogsKeepQtsSettingsInTheProgramDirectory) {
  GuiFixture f;
  f.Start();
  // Cancelling is enough here, since Qt writes its history when the dialog closes, whichever way
  // that happens.
  CancelFileDialog(QString::fromStdString(f.dir().path()));
  f.main().DoCommand(Command::kLoadState);
  EXPECT_TRUE(std::filesystem::exists(f.dir().File("QtProject.conf")));
}

TEST(MainWindowTest, AChangedRomFilePromptsOnceAndReloadsOnYes) {
  // The byte at 0x100 is the one changed on disk later: 0x11 as assembled, 0x22 after the reload.
  GuiFixture f(".org 0\n.dw 0x100\n.org 0x100\n.db 0x11\n");
  f.Start();
  ASSERT_EQ(f.machine().bus().rom()[0x100], 0x11);
  // A time other than zero, so that the reset after the reload can be seen.
  f.machine().state().time_ms = 500;

  std::string rom = f.dir().Read("romdump.bin");
  rom[0x100] = 0x22;
  f.dir().Write("romdump.bin", rom);
  const auto file = f.dir().File("romdump.bin");
  // The rewrite may fall within the same clock tick of the file system as the first write. Moving
  // the time five seconds on makes the change visible for certain.
  std::filesystem::last_write_time(
      file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
  f.messages().answer = true;
  // Stands for the user coming back to the program, which triggers the check of the file. The
  // second signal must not ask again about the same change.
  emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_EQ(f.messages().questions,
            std::vector<std::string>{"The ROM file was modified !\r\nReload it?"});
  EXPECT_EQ(f.machine().bus().rom()[0x100], 0x22);
  EXPECT_EQ(f.machine().state().time_ms, 0);  // and the machine reset
}

// The ROM named on the command line is checked as orvane-cli checks it: an
// empty or oversized file shows what is wrong, and the start goes on.
TEST(MainWindowTest, ARomArgumentThatIsEmptyOrTooLargeShowsWhy) {
  struct Case {
    std::string bytes;
    std::string problem;
  };
  // The first file is 848 bytes over the limit. Its 0x11 filling differs from the zero expected at
  // ROM address 0, so bytes loaded in spite of the message would show.
  const Case cases[] = {
      {std::string(50000, '\x11'), ": 50000 bytes, larger than the 49152 bytes allowed"},
      {"", ": the file is empty"},
  };
  // The Gui is put together by hand here, with the ROM argument in its HostFiles. All that it is
  // given is declared before it and so is destroyed after it.
  for (const Case& c : cases) {
    testing::TempDir dir;
    dir.Write("bad.bin", c.bytes);
    RecordingMessages messages;
    HostFiles files;
    files.program_dir = dir.path();
    files.has_rom_argument = true;
    files.rom_argument = dir.File("bad.bin");
    SteadyClock clock;
    FakeAudioOut audio;
    NoHidService hid;
    Gui gui(files, messages, HostDevices{clock, audio, hid});
    gui.Show();
    const std::string text = "Could not read " + dir.File("bad.bin") + c.problem;
    // The text is searched for instead of comparing the list, since the start may report other
    // errors as well.
    EXPECT_NE(std::find(messages.errors.begin(), messages.errors.end(), text),
              messages.errors.end())
        << text;
    EXPECT_EQ(gui.machine().bus().rom()[0], 0);
  }
}

}  // namespace
}  // namespace orvane
