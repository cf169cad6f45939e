// The "CPU" window: its boxes and fields after a refresh, what its commit
// writes, the code list with its green line, Run to Cursor and Break here.
#include "ui/cpu_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "machine/debug/breakpoint_text.h"
#include "machine/debug/breakpoints.h"
#include "machine/machine.h"
#include "tests/ui/gui_fixture.h"
#include "ui/break_window.h"
#include "ui/main_window.h"
#include "wristapp/source_lines.h"

namespace orvane {
namespace {

using testing::GuiFixture;

const char* const kProgram =
    ".org 0\n.dw start\n.org 0x100\n"
    "start: LD SP, 0xF800\n"  // 100
    "loop:  INC A\n"          // 104
    "       NOP\n"            // 105
    "       CARL count\n"     // 106
    "back:  JRS loop\n"       // 109
    ".org 0x2000\n"
    "count: INC IY\n"
    "       JRS count\n";

std::string Box(GuiFixture& f, const char* name) {
  return f.Child<QLineEdit>(f.gui().cpu(), name)->text().toStdString();
}

std::string Line(QListWidget* list, int row) { return list->item(row)->text().toStdString(); }

// Row of the code list that carries the address (the first such line).
int RowOf(QListWidget* list, int address, bool label = false) {
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->data(Qt::UserRole).toInt() == address &&
        list->item(i)->data(Qt::UserRole + 1).toBool() == label) {
      return i;
    }
  }
  return -1;
}

void ClickRow(QListWidget* list, int row) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(row)).center());
}

TEST(CpuWindowTest, AfterResetAndItsCaptionsAndBoxes) {
  GuiFixture f(kProgram);
  f.Start();
  TFCPU& cpu = f.gui().cpu();
  EXPECT_EQ(cpu.windowTitle(), "CPU");
  // The call stack and the source pane below.
  EXPECT_EQ(cpu.size(), QSize(586, 380 + kCallStackHeight + kSourcePaneHeight));
  EXPECT_TRUE(cpu.isVisible());  // open by default
  struct Expected {
    const char* name;
    const char* text;
    int digits;
  } boxes[] = {
      {"EditA", "00", 2},    {"EditB", "00", 2},    {"EditL", "00", 2},    {"EditH", "00", 2},
      {"EditXP", "00", 2},   {"EditYP", "00", 2},   {"EditIX", "0000", 4}, {"EditIY", "0000", 4},
      {"EditPC", "0100", 4}, {"EditSP", "0000", 4}, {"EditBR", "00", 2},   {"EditNB", "01", 2},
      {"EditCB", "01", 2},   {"EditEP", "00", 2},
  };
  for (const Expected& b : boxes) {
    QLineEdit* edit = f.Child<QLineEdit>(cpu, b.name);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text().toStdString(), b.text) << b.name;
    EXPECT_EQ(edit->maxLength(), b.digits) << b.name;
    EXPECT_TRUE(edit->font().fixedPitch() || QFontInfo(edit->font()).fixedPitch()) << b.name;
  }
  EXPECT_EQ(Box(f, "EditOp"), "");
  EXPECT_EQ(Box(f, "EditCycCur"), "0");
  EXPECT_EQ(Box(f, "EditCycTotal"), "0");
  const char* flags[] = {"Z", "C", "V", "N", "D", "U", "I0", "I1"};
  for (int n = 0; n < 8; ++n) {
    QCheckBox* box = f.Child<QCheckBox>(cpu, QString("CB_Flag%1").arg(n).toUtf8().constData());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text().toStdString(), flags[n]);
    EXPECT_EQ(box->isChecked(), n >= 6) << flags[n];  // I0 and I1 after reset
  }
  for (int n = 0; n < 4; ++n) {
    QCheckBox* box = f.Child<QCheckBox>(cpu, QString("CB_CFlag%1").arg(n).toUtf8().constData());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QString("F%1").arg(n)) << n;
    EXPECT_FALSE(box->isChecked());
  }
  EXPECT_EQ(cpu.findChild<QGroupBox*>()->title().toStdString(), "Flags");
  QStringList captions;
  for (QLabel* label : cpu.findChildren<QLabel*>()) captions << label->text();
  for (const char* c : {"B",  "A",  "H",  "L",  "BA", "HL", "IX", "IY",     "PC",      "SP",   "IP",
                        "YP", "XP", "NB", "CB", "BR", "EP", "Op", "Clocks", "Current", "Total"}) {
    EXPECT_TRUE(captions.contains(c)) << c;
  }
  QListWidget* code = f.Child<QListWidget>(cpu, "LDisAsm");
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(Line(code, 0), " 100 CF 6E 00 F8 LDw  SP, F800");
}

TEST(CpuWindowTest, ATypedRegisterTakesPartInTheNextStep) {
  GuiFixture f(kProgram);
  f.Start();
  f.main().DoCommand(Command::kSingleStep);  // LD SP
  QLineEdit* a = f.Child<QLineEdit>(f.gui().cpu(), "EditA");
  a->selectAll();
  QTest::keyClicks(a, "7f");
  EXPECT_EQ(a->text().toStdString(), "7F");  // the boxes hold upper-case hexadecimal
  f.main().DoCommand(Command::kSingleStep);
  EXPECT_EQ(f.machine().state().cpu.regs.a, 0x80);
  EXPECT_EQ(a->text().toStdString(), "80");
  a->selectAll();
  QTest::keyClicks(a, "G1");  // not hexadecimal: 00
  f.main().DoCommand(Command::kSingleStep);
  EXPECT_EQ(f.machine().state().cpu.regs.a, 0x00);
}

// A box or a flag the user left alone writes nothing back, so a commit made
// long after the refresh leaves the machine as it has become.
TEST(CpuWindowTest, ACommitWritesOnlyWhatTheUserChanged) {
  GuiFixture f(kProgram);
  f.Start();
  TFCPU& cpu = f.gui().cpu();
  StateBlock& s = f.machine().state();
  s.cpu.regs.sp = 0xF7F0;  // as a run would change it, behind the window's back
  s.cpu.regs.sc = 0x02;
  s.cpu.regs.cc = 0x05;
  QLineEdit* b = f.Child<QLineEdit>(cpu, "EditB");
  b->selectAll();
  QTest::keyClicks(b, "3C");
  QTest::mouseClick(f.Child<QCheckBox>(cpu, "CB_Flag0"), Qt::LeftButton);   // Z on
  QTest::mouseClick(f.Child<QCheckBox>(cpu, "CB_CFlag3"), Qt::LeftButton);  // F3 on
  cpu.Commit();
  EXPECT_EQ(s.cpu.regs.b, 0x3C);
  EXPECT_EQ(s.cpu.regs.sp, 0xF7F0);
  EXPECT_EQ(s.cpu.regs.pc, 0x100);
  EXPECT_EQ(s.cpu.regs.sc, 0x03);  // C as the machine had it, Z from the box
  EXPECT_EQ(s.cpu.regs.cc, 0x0D);
  // Each change is written once.
  s.cpu.regs.b = 0x11;
  cpu.Commit();
  EXPECT_EQ(s.cpu.regs.b, 0x11);

  // Every F box unticked and every SC box ticked: CC is 0, SC is FF.
  s.cpu.regs.cc = 0x0F;
  cpu.Refresh();
  for (int n = 0; n < 4; ++n) {
    QTest::mouseClick(f.Child<QCheckBox>(cpu, QString("CB_CFlag%1").arg(n).toUtf8().constData()),
                      Qt::LeftButton);
  }
  for (int n = 0; n < 8; ++n) {
    QCheckBox* box = f.Child<QCheckBox>(cpu, QString("CB_Flag%1").arg(n).toUtf8().constData());
    if (!box->isChecked()) QTest::mouseClick(box, Qt::LeftButton);
  }
  cpu.Commit();
  EXPECT_EQ(s.cpu.regs.cc, 0);
  EXPECT_EQ(s.cpu.regs.sc, 0xFF);
}

// A hidden window is left out of the commit: what was typed into it before
// it was closed goes nowhere, and showing it again shows the machine.
TEST(CpuWindowTest, AHiddenWindowCommitsNothing) {
  GuiFixture f(kProgram);
  f.Start();
  TFCPU& cpu = f.gui().cpu();
  QLineEdit* a = f.Child<QLineEdit>(cpu, "EditA");
  QLineEdit* pc = f.Child<QLineEdit>(cpu, "EditPC");
  a->selectAll();
  QTest::keyClicks(a, "7F");
  pc->selectAll();
  QTest::keyClicks(pc, "0109");
  QTest::mouseClick(f.Child<QCheckBox>(cpu, "CB_CFlag2"), Qt::LeftButton);
  cpu.hide();
  f.main().DoCommand(Command::kSingleStep);  // LD SP at 0100
  const RegisterFile& r = f.machine().state().cpu.regs;
  EXPECT_EQ(r.a, 0);
  EXPECT_EQ(r.pc, 0x104);
  EXPECT_EQ(r.cc, 0);
  EXPECT_EQ(r.sp, 0xF800);
  f.main().DoCommand(Command::kOpenWindow, kWindowCpu);
  EXPECT_EQ(a->text().toStdString(), "00");
  EXPECT_EQ(pc->text().toStdString(), "0104");
}

// A command given while Step Over runs through a long call commits again
// (the nested Single Step): with the boxes of before the call written back,
// PC, SP and IY would go back to them.
TEST(CpuWindowTest, ACommandDuringARunWritesNoStaleBoxesBack) {
  GuiFixture f(kProgram);
  f.Start();
  for (int i = 0; i < 3; ++i) f.main().DoCommand(Command::kSingleStep);  // to the call
  ASSERT_EQ(f.machine().state().cpu.regs.pc, 0x106);
  uint16_t iy_before_step = 0;
  QTimer::singleShot(100, [&] {
    iy_before_step = f.machine().state().cpu.regs.iy;
    f.main().DoCommand(Command::kSingleStep);
  });
  f.main().DoCommand(Command::kStepOver);  // the routine never returns
  const RegisterFile& r = f.machine().state().cpu.regs;
  EXPECT_GT(iy_before_step, 0);
  EXPECT_GE(r.iy, iy_before_step);
  EXPECT_EQ(r.sp, 0xF7FE);  // one call frame
  EXPECT_GE(r.pc, 0x2000);
  EXPECT_FALSE(f.main().run_control().running());
}

// A breakpoint stops one clock into an instruction; a PC typed there is
// where the next step starts, and the instruction in flight has no effect.
TEST(CpuWindowTest, ATypedPcIsTheNextStatement) {
  GuiFixture f(kProgram);
  f.Start();
  BreakpointList& list = f.main().run_control().breakpoints();
  list.Add("at the call");
  BreakCondition at;
  at.low = at.high = 0x106;
  list.AddCondition(0, at);
  f.main().DoCommand(Command::kRun);
  ASSERT_EQ(f.machine().state().cpu.regs.pc, 0x106);
  EXPECT_EQ(Box(f, "EditOp"), "CARL 2000");
  EXPECT_EQ(Box(f, "EditCycCur"), "1");
  QLineEdit* pc = f.Child<QLineEdit>(f.gui().cpu(), "EditPC");
  pc->selectAll();
  QTest::keyClicks(pc, "2000");
  f.main().DoCommand(Command::kSingleStep);
  EXPECT_EQ(f.machine().state().cpu.regs.iy, 1);  // INC IY at 2000 ran
  EXPECT_EQ(f.machine().state().cpu.regs.pc, 0x2001);
  EXPECT_EQ(f.machine().state().cpu.regs.sp, 0xF800);  // the call in flight was dropped
}

TEST(CpuWindowTest, TheGreenLineFollowsPcAndTheListFollowsJumps) {
  GuiFixture f(kProgram);
  f.Start();
  f.gui().labels().Set(0x2000, "count");
  TFCPU& cpu = f.gui().cpu();
  QListWidget* code = f.Child<QListWidget>(cpu, "LDisAsm");
  ASSERT_EQ(code->item(0)->data(Qt::UserRole).toInt(), 0x100);
  f.main().DoCommand(Command::kSingleStep);
  EXPECT_EQ(code->item(0)->data(Qt::UserRole).toInt(), 0x100);  // the same list
  EXPECT_EQ(cpu.pc(), 0x104);
  for (int i = 0; i < 3; ++i) f.main().DoCommand(Command::kSingleStep);  // CARL: out of it
  ASSERT_GE(code->count(), 2);
  EXPECT_EQ(Line(code, 0), "count:");
  EXPECT_EQ(Line(code, 1), "2000 93          INCw IY");
  // Both lines of PC are drawn light green, the others white.
  const QImage picture = code->grab().toImage();
  auto colour = [&](int row) {
    const QRect line = code->visualItemRect(code->item(row));
    return picture.pixelColor(
        code->viewport()->mapTo(code, QPoint(line.right() - 2, line.center().y())));
  };
  EXPECT_EQ(colour(0), QColor(0xC0, 0xFF, 0xC0));
  EXPECT_EQ(colour(1), QColor(0xC0, 0xFF, 0xC0));
  EXPECT_EQ(colour(2), QColor(Qt::white));
  EXPECT_EQ(code->visualItemRect(code->item(1)).height(), 16);
}

// The source pane: the program's own source around PC's line (light green)
// or around the selected code line's (bold), the lines named in its
// caption; the call stack names its callers' lines; a source file that
// cannot be read leaves its file:line alone.
TEST(CpuWindowTest, TheSourcePaneShowsTheLinesAroundPcAndAroundTheSelectedLine) {
  GuiFixture f(kProgram);
  const std::string source_file = f.dir().File("prog.s");
  f.dir().Write("prog.s", kProgram);
  f.dir().Write("prog.lines", s88asm::LineTableText(s88asm::Assemble(kProgram, source_file)));
  f.Build();
  ASSERT_TRUE(f.gui().emulator().source_lines().Add(f.dir().File("prog.lines")));
  f.Start();
  TFCPU& cpu = f.gui().cpu();
  QLabel* caption = f.Child<QLabel>(cpu, "LSourceLine");
  QListWidget* source = f.Child<QListWidget>(cpu, "LBSource");
  QListWidget* code = f.Child<QListWidget>(cpu, "LDisAsm");
  ASSERT_EQ(source->count(), kSourceLinesShown);
  const QColor green(0xC0, 0xFF, 0xC0);
  auto texts = [&] {
    std::vector<std::string> rows;
    for (int row = 0; row < source->count(); ++row) rows.push_back(Line(source, row));
    return rows;
  };

  EXPECT_EQ(caption->text(), "Source of PC: prog.s:4");
  EXPECT_EQ(caption->toolTip().toStdString(), source_file);
  EXPECT_EQ(texts(),
            (std::vector<std::string>{"    1  .org 0", "    2  .dw start", "    3  .org 0x100",
                                      "    4  start: LD SP, 0xF800", "    5  loop:  INC A",
                                      "    6         NOP", "    7         CARL count"}));
  EXPECT_EQ(source->item(3)->background().color(), green);
  EXPECT_EQ(source->item(2)->background(), QBrush());

  f.main().DoCommand(Command::kSingleStep);
  EXPECT_EQ(caption->text(), "Source of PC: prog.s:5");
  EXPECT_EQ(Line(source, 3), "    5  loop:  INC A");

  ClickRow(code, RowOf(code, 0x109));
  EXPECT_EQ(caption->text(), "Source of PC: prog.s:5    selected: prog.s:8");
  EXPECT_EQ(Line(source, 3), "    8  back:  JRS loop");
  EXPECT_TRUE(source->item(3)->font().bold());
  EXPECT_EQ(source->item(0)->background().color(), green);  // PC's line, still in sight
  EXPECT_FALSE(source->item(0)->font().bold());

  // Into the call: the list starts again at PC, the selection gone, and the
  // pane follows PC to the file's last line.
  for (int i = 0; i < 3; ++i) f.main().DoCommand(Command::kSingleStep);
  ASSERT_EQ(f.machine().state().cpu.regs.pc, 0x2000);
  EXPECT_EQ(caption->text(), "Source of PC: prog.s:10");
  EXPECT_EQ(texts(), (std::vector<std::string>{"    7         CARL count", "    8  back:  JRS loop",
                                               "    9  .org 0x2000", "   10  count: INC IY",
                                               "   11         JRS count", "", ""}));
  QListWidget* calls = f.Child<QListWidget>(cpu, "LBCallStack");
  ASSERT_EQ(calls->count(), 1);
  EXPECT_EQ(Line(calls, 0), "0109 2000  from 0106 prog.s:7");

  ASSERT_EQ(std::remove(source_file.c_str()), 0);
  f.main().DoCommand(Command::kSingleStep);
  EXPECT_EQ(caption->text(), "Source of PC: prog.s:11");
  EXPECT_EQ(texts(), (std::vector<std::string>{"", "", "", "(" + source_file + " cannot be read)",
                                               "", "", ""}));

  // Without any table the caption says so.
  SourceLines none(f.machine(), f.disk());
  TFCPU bare(f.machine(), f.gui().labels(), none, f.main().run_control().breakpoints(),
             f.messages());
  bare.Refresh();
  EXPECT_EQ(f.Child<QLabel>(bare, "LSourceLine")->text(),
            "Source: no line table loaded (lines.cfg, NAME.lines)");
  EXPECT_EQ(Line(f.Child<QListWidget>(bare, "LBSource"), 3), "");
}

// The margin of the code list: a red dot beside each instruction line whose
// address an enabled breakpoint tests with an enabled PC = address
// condition (mask FFFF), a red ring where only disabled breakpoints do,
// nothing for other conditions; the line at PC keeps its green.
TEST(CpuWindowTest, BreakpointsShowAsDotsInTheMargin) {
  GuiFixture f(kProgram);
  f.Start();
  f.gui().labels().Set(0x109, "back");
  BreakpointList& list = f.main().run_control().breakpoints();
  auto at = [&](int address, uint32_t mask = 0xFFFF) {
    BreakCondition c;
    c.mask = mask;
    c.low = c.high = static_cast<uint32_t>(address);
    list.Add("b");
    list.AddCondition(list.size() - 1, c);
    return list.size() - 1;
  };
  at(0x100);                               // at PC
  at(0x105);                               // with a second condition
  list.AddCondition(1, BreakCondition{});  //   that does not hold: a dot all the same
  list.SetEnabled(at(0x106), false);       // a ring
  list.SetEnabled(at(0x109), false);       // a ring, and an enabled one: a dot
  at(0x109);
  list.SetConditionEnabled(at(0x104), 0, false);  // the condition switched off: nothing
  at(0x104, 0x00FF);                              // not the whole PC: nothing
  TFCPU& cpu = f.gui().cpu();
  cpu.Refresh();
  QListWidget* code = f.Child<QListWidget>(cpu, "LDisAsm");
  ClickRow(code, RowOf(code, 0x100));  // selected: its frame, the line's own colours
  const QImage picture = code->grab().toImage();
  auto pixel = [&](int row, int x) {
    const QRect line = code->visualItemRect(code->item(row));
    return picture.pixelColor(
        code->viewport()->mapTo(code, QPoint(line.left() + x, line.center().y())));
  };
  auto red = [](QColor c) { return c.red() > 180 && c.green() < 110 && c.blue() < 110; };
  const int middle = kBreakMarginWidth / 2;
  struct Expected {
    int address;
    bool label;
    const char* mark;  // "dot", "ring" or ""
  } lines[] = {
      {0x100, false, "dot"}, {0x104, false, ""},    {0x105, false, "dot"}, {0x106, false, "ring"},
      {0x109, true, ""},     {0x109, false, "dot"}, {0x10B, false, ""},
  };
  for (const Expected& e : lines) {
    const int row = RowOf(code, e.address, e.label);
    ASSERT_GE(row, 0) << e.address;
    const std::string mark = e.mark;
    bool ring = false;
    for (int x = 1; x < middle - 1; ++x) ring = ring || red(pixel(row, x));
    EXPECT_EQ(red(pixel(row, middle)), mark == "dot") << std::hex << e.address;
    EXPECT_EQ(ring, !mark.empty()) << std::hex << e.address;
  }
  EXPECT_EQ(pixel(RowOf(code, 0x100), code->viewport()->width() - 4), QColor(0xC0, 0xFF, 0xC0));
  EXPECT_EQ(pixel(RowOf(code, 0x105), code->viewport()->width() - 4), QColor(Qt::white));
  EXPECT_EQ(pixel(RowOf(code, 0x106), middle), QColor(Qt::white));

  // Switched off in the Breakpoints window, the dot turns into a ring at once
  // (the window's list ticked while it is hidden, so that only the change
  // can repaint the code list).
  f.gui().breakpoints().Refresh();
  int paints = 0;
  struct CountPaints : QObject {
    int& paints;
    explicit CountPaints(int& p) : paints(p) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++paints;
      return false;
    }
  } counter(paints);
  code->viewport()->installEventFilter(&counter);
  QListWidget* breakpoints = f.Child<QListWidget>(f.gui().breakpoints(), "LBBreak");
  for (int rounds = 0; rounds < 20 && (rounds == 0 || paints > 0); ++rounds) {
    paints = 0;  // until what was due before has been drawn
    QTest::qWait(20);
  }
  ASSERT_EQ(paints, 0);
  breakpoints->item(1)->setCheckState(Qt::Unchecked);
  QApplication::processEvents();
  code->viewport()->removeEventFilter(&counter);
  EXPECT_GT(paints, 0);
  EXPECT_EQ(cpu.MarkAt(0x105), BreakMark::kDisabled);
}

TEST(CpuWindowTest, RunToCursorRunsToTheSelectedLine) {
  GuiFixture f(kProgram);
  f.Start();
  QListWidget* code = f.Child<QListWidget>(f.gui().cpu(), "LDisAsm");
  f.main().DoCommand(Command::kRunToCursor);  // no line selected: nothing
  EXPECT_EQ(f.machine().state().time_ms, 0.0);
  ClickRow(code, RowOf(code, 0x105));
  f.main().DoCommand(Command::kRunToCursor);
  EXPECT_EQ(f.machine().state().cpu.regs.pc, 0x105);
  EXPECT_EQ(f.machine().state().cpu.regs.a, 1);
}

TEST(CpuWindowTest, BreakHereTogglesABreakpointOnTheSelectedLine) {
  GuiFixture f(kProgram);
  f.Start();
  f.gui().labels().Set(0x109, "back");
  TFCPU& cpu = f.gui().cpu();
  cpu.Refresh();
  QListWidget* code = f.Child<QListWidget>(cpu, "LDisAsm");
  const BreakpointList& list = f.main().run_control().breakpoints();
  cpu.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&cpu));
  ClickRow(code, RowOf(code, 0x105));
  QTest::keyClick(code, Qt::Key_F2);
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(list[0].name, "0105");
  EXPECT_EQ(ConditionText(list[0].conditions[0]), "PC and FFFF = 105 ");
  ClickRow(code, RowOf(code, 0x109, true));  // the label line
  QAction* menu = f.Child<QAction>(cpu, "MenuBreakHere");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->text().toStdString(), "Break here");
  EXPECT_TRUE(code->actions().contains(menu));
  menu->trigger();
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[1].name, "back");
  ClickRow(code, RowOf(code, 0x105));
  QTest::keyClick(code, Qt::Key_F2);  // off again
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(list[0].name, "back");
  f.gui().labels().Set(0x106, "call");
  cpu.Refresh();
  ClickRow(code, RowOf(code, 0x106));
  QTest::keyClick(code, Qt::Key_F2);
  EXPECT_EQ(list[1].name, "call");
  f.main().DoCommand(Command::kRun);
  EXPECT_EQ(f.machine().state().cpu.regs.pc, 0x106);

  // With the list full, Break here says so and adds nothing.
  BreakpointList& all = f.main().run_control().breakpoints();
  while (all.size() < kMaxBreakpoints) all.Add("filler");
  cpu.Refresh();
  ClickRow(code, RowOf(code, 0x104));
  QTest::keyClick(code, Qt::Key_F2);
  EXPECT_EQ(all.size(), kMaxBreakpoints);
  EXPECT_EQ(all[kMaxBreakpoints - 1].name, "filler");
  ASSERT_FALSE(f.messages().infos.empty());
  EXPECT_EQ(f.messages().infos.back(),
            "The list holds 256 breakpoints: delete one to add another.");
}

}  // namespace
}  // namespace orvane
