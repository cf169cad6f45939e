// Step Out, the Trace window and the status bar's stop cause, clicked.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <functional>

#include "machine/debug/breakpoints.h"
#include "machine/machine.h"
#include "tests/ui/gui_fixture.h"
#include "ui/break_window.h"
#include "ui/cpu_window.h"
#include "ui/dump_view.h"
#include "ui/main_window.h"
#include "ui/trace_window.h"
#include "ui/viewer_window.h"
#include "ui/watch_dialog.h"

namespace orvane {
namespace {

using testing::GuiFixture;

const char* const kCalls =
    ".org 0\n.dw start\n.org 0x100\n"
    "start:  LD SP, 0xF800\n"
    "        LD HL, 0xF010\n"
    "main:   CARS sub\n"
    "back:   JRS main\n"
    "sub:    LD [HL], A\n"
    "        INC A\n"
    "        RET\n";

struct Rig {
  Rig() : f(kCalls) {
    f.Start();
    f.main().run_control().SetRealTime(false);
    f.gui().labels().Set(f.Symbol("sub"), "sub");
  }
  TFMain& m() { return f.main(); }
  GuiFixture f;
};

TEST(DebugAidsGuiTest, StepOutFromTheMenuAndTheToolButton) {
  Rig r;
  r.m().run_control().RunToCursor(r.f.Symbol("sub") + 1);
  ASSERT_EQ(r.f.machine().debug().call_stack().depth(), 1);
  QAction* item = r.m().findChild<QAction*>("MenuStepOut");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->shortcut(), QKeySequence("Shift+F8"));
  item->trigger();
  EXPECT_EQ(r.f.machine().state().cpu.regs.pc, r.f.Symbol("back"));
  EXPECT_EQ(r.f.machine().debug().call_stack().depth(), 0);
  r.f.messages().infos.clear();
  r.f.Child<QToolButton>(r.m(), "TBStepOut")->click();
  EXPECT_EQ(r.f.messages().infos, std::vector<std::string>{"Not inside a call or an interrupt"});
  EXPECT_EQ(r.f.machine().state().cpu.regs.pc, r.f.Symbol("back"));
}

TEST(DebugAidsGuiTest, TheStatusBarNamesTheWatchpointThatStoppedTheRun) {
  Rig r;
  Watchpoint w;
  w.start = w.end = 0xF010;
  w.value_filter = true;
  w.low = w.high = 3;
  ASSERT_EQ(r.f.machine().debug().watchpoints().Add(w), "");
  r.m().DoCommand(Command::kRun);
  char expected[96];
  std::snprintf(expected, sizeof expected,
                "Watchpoint 1 (w F010 = 03): write F010=03 at PC=%04X sub", r.f.Symbol("sub"));
  EXPECT_EQ(r.m().statusBar()->currentMessage().toStdString(), expected);
  r.m().DoCommand(Command::kSingleStep);  // a new step: the cause is gone
  EXPECT_EQ(r.m().statusBar()->currentMessage(), "");
  EXPECT_EQ(r.f.Child<QLabel>(r.m(), "StatusPanel1")->text().toStdString().find("0h"), 3u);
}

// A PC typed onto a breakpoint's address: the next F7 stops one clock into
// the instruction there, PC unchanged, and the status bar says why; the F7
// after it goes on.
TEST(DebugAidsGuiTest, TheStatusBarNamesTheBreakpointThatStoppedAStep) {
  Rig r;
  const int sub = r.f.Symbol("sub");
  ToggleBreakHere(r.m().run_control().breakpoints(), sub, "sub");
  r.m().DoCommand(Command::kSingleStep);
  QLineEdit* pc = r.f.Child<QLineEdit>(r.f.gui().cpu(), "EditPC");
  pc->selectAll();
  QTest::keyClicks(pc, QString::asprintf("%04X", sub));
  r.m().DoCommand(Command::kSingleStep);
  EXPECT_EQ(r.f.machine().state().cpu.regs.pc, sub);
  EXPECT_EQ(r.f.machine().state().cpu.clocks_done, 1);
  char expected[160];
  std::snprintf(expected, sizeof expected,
                "Stopped by breakpoint sub after 1 clock of the instruction at %04X", sub);
  EXPECT_EQ(r.m().statusBar()->currentMessage().toStdString(), expected);
  r.m().DoCommand(Command::kSingleStep);
  EXPECT_EQ(r.f.machine().state().cpu.regs.pc, sub + 1);  // LD [HL], A done
  EXPECT_EQ(r.m().statusBar()->currentMessage(), "");

  // A breakpoint and a watchpoint that end the same run are both named: A
  // typed one clock into the write, which then completes in the stop's tick.
  BreakpointList& list = r.m().run_control().breakpoints();
  list.Add("A is 7");
  BreakCondition a_is_7;
  ASSERT_TRUE(FindConditionRegister("A", a_is_7.size, a_is_7.register_index));
  a_is_7.mask = 0xFF;
  a_is_7.low = a_is_7.high = 7;
  list.AddCondition(1, a_is_7);
  r.m().run_control().RunToCursor(sub);
  const CpuState& cpu = r.f.machine().state().cpu;
  do {
    r.m().DoCommand(Command::kClockStep);
  } while (cpu.clocks_done + 1 < cpu.clocks_needed);
  Watchpoint w;
  w.start = w.end = 0xF010;
  ASSERT_EQ(r.f.machine().debug().watchpoints().Add(w), "");
  QLineEdit* a = r.f.Child<QLineEdit>(r.f.gui().cpu(), "EditA");
  a->selectAll();
  QTest::keyClicks(a, "07");
  r.m().DoCommand(Command::kRun);
  std::snprintf(expected, sizeof expected,
                "Stopped by breakpoints sub, A is 7 after %d clocks of the instruction at %04X; "
                "Watchpoint 1 (w F010): write F010=07 at PC=%04X sub",
                cpu.clocks_needed, sub, sub);
  EXPECT_EQ(r.m().statusBar()->currentMessage().toStdString(), expected);
}

// Step Backwards with nothing kept: the box says so, and the status bar
// what to do about it while Log Active is off.
TEST(DebugAidsGuiTest, StepBackwardsWithoutHistoryPointsToLogActive) {
  Rig r;
  r.m().DoCommand(Command::kStepBackwards);
  EXPECT_EQ(r.f.messages().infos, std::vector<std::string>{"Not enough data to go further"});
  EXPECT_EQ(r.m().statusBar()->currentMessage().toStdString(),
            "Switch on Debug > Log Active to keep the steps");
  r.m().DoCommand(Command::kSingleStep);
  EXPECT_EQ(r.m().statusBar()->currentMessage(), "");
  r.m().menus().log_active->trigger();  // on, with nothing kept yet
  r.m().DoCommand(Command::kStepBackwards);
  EXPECT_EQ(r.f.messages().infos.size(), 2u);
  EXPECT_EQ(r.m().statusBar()->currentMessage(), "");
}

TEST(DebugAidsGuiTest, TheTraceWindowListsSearchesCopiesAndSaves) {
  Rig r;
  r.m().DoCommand(Command::kOpenWindow, kWindowTrace);
  TFTrace& trace = r.f.gui().trace();
  ASSERT_TRUE(trace.isVisible());
  EXPECT_EQ(trace.windowTitle(), "Trace");
  QCheckBox* active = r.f.Child<QCheckBox>(trace, "CBTraceActive");
  active->click();
  EXPECT_TRUE(r.m().menus().trace_active->isChecked());
  EXPECT_TRUE(r.f.machine().debug().trace().active());
  for (int i = 0; i < 6; ++i) r.m().DoCommand(Command::kSingleStep);
  QListView* list = r.f.Child<QListView>(trace, "LBTrace");
  ASSERT_EQ(list->model()->rowCount(), 6);
  auto row = [list](int i) { return list->model()->index(i, 0).data().toString().toStdString(); };
  EXPECT_EQ(row(0).rfind(" 100 CF 6E 00 F8 LDw  SP, F800", 0), 0u) << row(0);
  EXPECT_EQ(row(5).find(" 10D "), 0u) << row(5);  // newest last: the RET

  // By label or text, then by address (as typed, leading zeros and all),
  // going round the ends.
  r.f.Child<QLineEdit>(trace, "EditFind")->setText("SUB");
  r.f.Child<QPushButton>(trace, "BFindNext")->click();
  EXPECT_EQ(list->currentIndex().row(), 2);  // CARS sub
  r.f.Child<QPushButton>(trace, "BFindNext")->click();
  EXPECT_EQ(list->currentIndex().row(), 3);  // LD [HL], A, labelled sub
  r.f.Child<QLineEdit>(trace, "EditFind")->setText("0107");
  r.f.Child<QPushButton>(trace, "BFindNext")->click();
  EXPECT_EQ(list->currentIndex().row(), 2);  // CARS sub
  r.f.Child<QPushButton>(trace, "BFindPrevious")->click();
  EXPECT_EQ(list->currentIndex().row(), 2);  // the only one

  r.f.Child<QPushButton>(trace, "BCopy")->click();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), row(2) + "\n");
  list->clearSelection();
  r.f.Child<QPushButton>(trace, "BCopy")->click();
  std::string all;
  for (int i = 0; i < 6; ++i) all += row(i) + "\n";
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), all);
  ASSERT_TRUE(trace.SaveLines(r.f.dir().File("trace.txt")));
  EXPECT_EQ(r.f.dir().Read("trace.txt"), all);
  EXPECT_FALSE(trace.SaveLines(r.f.dir().File("no/such/trace.txt")));
  EXPECT_EQ(
      r.f.messages().errors.back(),
      "Could not write the trace file " + r.f.dir().File("no/such/trace.txt") + ": no such folder");

  // Off from the menu: the box follows, nothing more is recorded.
  r.m().menus().trace_active->trigger();
  EXPECT_FALSE(active->isChecked());
  r.m().DoCommand(Command::kSingleStep);
  EXPECT_EQ(list->model()->rowCount(), 6);
  r.f.Child<QPushButton>(trace, "BClear")->click();
  EXPECT_EQ(list->model()->rowCount(), 0);
}

TEST(DebugAidsGuiTest, TheCpuWindowListsTheCallStackAndShowsAFramesCode) {
  GuiFixture f(
      ".org 0\n.dw start\n.org 0x100\n"
      "start:  LD SP, 0xF800\n"
      "main:   CARS outer\n"  // 0x104
      "        JRS main\n"
      "outer:  CARS inner\n"  // 0x108
      "        RET\n"
      "inner:  NOP\n"  // 0x10B
      "        RET\n"
      ".org 0x300\n"
      "far:    NOP\n");
  f.Start();
  f.gui().labels().Set(0x108, "outer");
  f.gui().labels().Set(0x10B, "inner");
  f.main().run_control().RunToCursor(0x10B);
  f.main().DoCommand(Command::kOpenWindow, kWindowCpu);
  TFCPU& cpu = f.gui().cpu();
  QListWidget* calls = f.Child<QListWidget>(cpu, "LBCallStack");
  ASSERT_EQ(calls->count(), 2);
  EXPECT_EQ(calls->item(0)->text(), "010A inner  from 0108");  // the newest first
  EXPECT_EQ(calls->item(1)->text(), "0106 outer  from 0104");

  QListWidget* code = f.Child<QListWidget>(cpu, "LDisAsm");
  f.machine().state().cpu.regs.pc = 0x300;  // the code list away from the frames
  cpu.Refresh();
  ASSERT_EQ(code->item(0)->text().left(4), " 300");
  const QPoint on_row = calls->visualItemRect(calls->item(1)).center();
  QTest::mouseClick(calls->viewport(), Qt::LeftButton, {}, on_row);
  QTest::mouseDClick(calls->viewport(), Qt::LeftButton, {}, on_row);
  ASSERT_NE(code->currentItem(), nullptr);
  EXPECT_TRUE(code->currentItem()->text().startsWith(" 104 "));
  EXPECT_EQ(cpu.SelectedLineAddress(), 0x104);  // Run to Cursor would go there

  f.main().DoCommand(Command::kReset);
  EXPECT_EQ(calls->count(), 0);
}

QPoint CellPoint(QWidget& dump, int line, int column) {
  return QPoint(DumpView::kTextLeft + column * kDumpCellWidth + 3,
                static_cast<QFrame&>(dump).contentsRect().top() + line * kDumpLineHeight + 7);
}

// The cell's tool tip as the dump shows it when the mouse rests there.
std::string TipAt(QWidget& dump, int line, int column) {
  const QPoint point = CellPoint(dump, line, column);
  QHelpEvent help(QEvent::ToolTip, point, dump.mapToGlobal(point));
  QApplication::sendEvent(&dump, &help);
  return QToolTip::isVisible() ? QToolTip::text().toStdString() : "";
}

TEST(DebugAidsGuiTest, TheMemoryViewersCellsSayWhoWroteThem) {
  Rig r;
  r.m().run_control().RunToCursor(r.f.Symbol("sub") + 1);  // F010 written once
  r.m().DoCommand(Command::kOpenWindow, kWindowMemory);
  QWidget& memory = *r.f.gui().memory().widget();
  r.f.Child<QListWidget>(memory, "LBBaseAddr")->setCurrentRow(192);  // page F000
  QWidget* dump = r.f.Child<QWidget>(memory, "LBDump");
  char expected[48];
  std::snprintf(expected, sizeof expected, "written by %04X sub", r.f.Symbol("sub"));
  EXPECT_EQ(TipAt(*dump, 1, 5), expected);       // F010's hex digits
  EXPECT_EQ(TipAt(*dump, 1, 7), expected);       // the blank after them
  EXPECT_EQ(TipAt(*dump, 1, 54), expected);      // its character
  EXPECT_EQ(TipAt(*dump, 1, 8), "not written");  // F011
  // No cell under the address column or the blank between the halves.
  EXPECT_EQ(static_cast<DumpView*>(dump)->OffsetAt(CellPoint(*dump, 1, 2)), -1);
  EXPECT_EQ(static_cast<DumpView*>(dump)->OffsetAt(CellPoint(*dump, 1, 53)), -1);
  // The viewer clears the access flags before each step; the writer stays
  // until Forget Who Wrote.
  r.m().DoCommand(Command::kSingleStep);
  EXPECT_EQ(TipAt(*dump, 1, 5), expected);
  r.m().DoCommand(Command::kClearLastWriters);
  EXPECT_EQ(TipAt(*dump, 1, 5), "not written");

  // The EEPROM viewer asks the EEPROM's writers.
  r.f.machine().eeprom().watch().NoteWriter(0x7F21, 0x0767);
  r.m().DoCommand(Command::kOpenWindow, kWindowEeprom);
  QWidget& eeprom = *r.f.gui().eeprom().widget();
  r.f.Child<QListWidget>(eeprom, "LBBaseAddr")->setCurrentRow(0x7F);  // page 7F00
  QWidget* eeprom_dump = r.f.Child<QWidget>(eeprom, "LBDump");
  EXPECT_EQ(TipAt(*eeprom_dump, 2, 5 + 3), "written by 0767");
  EXPECT_EQ(TipAt(*eeprom_dump, 2, 5), "not written");
}

// Runs `answer` on the modal dialog the next command opens.
void WhenModal(std::function<void(QWidget*)> answer) {
  QTimer::singleShot(0, [answer] { answer(QApplication::activeModalWidget()); });
}

TEST(DebugAidsGuiTest, TheBreakpointsWindowListsAddsEditsTicksAndDeletesWatchpoints) {
  Rig r;
  r.m().DoCommand(Command::kEditBreakpoints);
  TFBreak& window = r.f.gui().breakpoints();
  QListWidget* list = r.f.Child<QListWidget>(window, "LBWatch");
  WatchpointList& watchpoints = r.f.machine().debug().watchpoints();
  auto* dialog = static_cast<TFWatch*>(window.findChild<QDialog*>("TFWatch"));
  ASSERT_NE(dialog, nullptr);
  auto type = [dialog](const char* box, const char* text) {
    dialog->findChild<QLineEdit*>(box)->setText(text);
  };
  auto ok = [dialog] { QTest::mouseClick(dialog->findChild<QPushButton*>("BOk"), Qt::LeftButton); };

  // Add: a write to F010 of 03 only; a bad box first says which and stays open.
  bool shown_again = false;
  WhenModal([&](QWidget* modal) {
    EXPECT_EQ(modal, dialog);
    EXPECT_EQ(dialog->windowTitle(), "Edit Watchpoint");
    EXPECT_EQ(dialog->findChild<QLineEdit*>("EditStart")->text(), "F000");
    EXPECT_TRUE(dialog->findChild<QCheckBox*>("CBWrite")->isChecked());
    type("EditStart", "F0G0");
    ok();
    shown_again = dialog->isVisible();
    type("EditStart", "F010");
    type("EditFinish", "F010");
    dialog->findChild<QCheckBox*>("CBValues")->setChecked(true);
    type("EditLow", "3");
    type("EditHigh", "3");
    ok();
  });
  QTest::mouseClick(r.f.Child<QPushButton>(window, "BAddWatch"), Qt::LeftButton);
  EXPECT_TRUE(shown_again);
  EXPECT_EQ(r.f.messages().errors.back(),
            "The Start box holds \"F0G0\", which is not a hexadecimal number.");
  ASSERT_EQ(watchpoints.size(), 1);
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), "w F010 = 03");
  EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);

  // A run stops on it, and the line shows it in brackets.
  r.m().DoCommand(Command::kRun);
  EXPECT_EQ(list->item(0)->text(), "[w F010 = 03]");
  EXPECT_EQ(r.f.machine().state().ram[0x10], 3);

  // Edit: the EEPROM has no fetches to watch; then a read of all of F000-F0FF.
  list->setCurrentRow(0);
  WhenModal([&](QWidget*) {
    QComboBox* space = dialog->findChild<QComboBox*>("CBSpace");
    QCheckBox* fetch = dialog->findChild<QCheckBox*>("CBFetch");
    space->setCurrentIndex(1);
    EXPECT_FALSE(fetch->isEnabled());
    space->setCurrentIndex(0);
    EXPECT_TRUE(fetch->isEnabled());
    dialog->findChild<QCheckBox*>("CBWrite")->setChecked(false);
    ok();  // no access ticked: said in the dialog's words, and it stays open
    EXPECT_EQ(r.f.messages().errors.back(), "No access to watch: tick Read, Write or Fetch.");
    EXPECT_TRUE(dialog->isVisible());
    dialog->findChild<QCheckBox*>("CBRead")->setChecked(true);
    dialog->findChild<QCheckBox*>("CBValues")->setChecked(false);
    type("EditStart", "F000");
    type("EditFinish", "F0FF");
    ok();
  });
  r.f.Child<QAction>(*list, "MenuEditWatch")->trigger();
  EXPECT_EQ(list->item(0)->text(), "r F000..F0FF");
  EXPECT_EQ(watchpoints.at(0).kinds, kAccessRead);

  // Unticked it no longer watches; Delete asks first.
  list->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(watchpoints.at(0).enabled);
  EXPECT_FALSE(r.f.machine().debug().Watching());
  r.f.messages().answer = true;
  r.f.Child<QAction>(*list, "MenuDeleteWatch")->trigger();
  EXPECT_EQ(r.f.messages().questions.back(), "Are you sure?");
  EXPECT_EQ(watchpoints.size(), 0);
  EXPECT_EQ(list->count(), 0);
}

}  // namespace
}  // namespace orvane
