// Step Out, the Trace window and the status bar's stop cause, clicked.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include "machine/machine.h"
#include "tests/ui/gui_fixture.h"
#include "ui/main_window.h"
#include "ui/trace_window.h"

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
  EXPECT_EQ(r.f.messages().errors.back(),
            "Could not write the trace file " + r.f.dir().File("no/such/trace.txt"));

  // Off from the menu: the box follows, nothing more is recorded.
  r.m().menus().trace_active->trigger();
  EXPECT_FALSE(active->isChecked());
  r.m().DoCommand(Command::kSingleStep);
  EXPECT_EQ(list->model()->rowCount(), 6);
  r.f.Child<QPushButton>(trace, "BClear")->click();
  EXPECT_EQ(list->model()->rowCount(), 0);
}

}  // namespace
}  // namespace orvane
