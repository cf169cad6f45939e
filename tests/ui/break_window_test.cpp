// The "Breakpoints" window and the "Edit Condition" dialog, clicked as a user
// clicks them.
#include "ui/break_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <functional>

#include "machine/debug/breakpoint_text.h"
#include "machine/debug/breakpoints.h"
#include "machine/machine.h"
#include "platform/file_system.h"
#include "platform/ini_file.h"
#include "tests/ui/gui_fixture.h"
#include "ui/break_cond_dialog.h"
#include "ui/main_window.h"

namespace orvane {
namespace {

using testing::GuiFixture;

// Runs `answer` on the modal dialog the next command opens.
void WhenModal(std::function<void(QWidget*)> answer) {
  // Call this before the click or trigger that opens the dialog, since that call returns only once
  // the dialog has closed. The timer fires inside the dialog's own event loop, and the active
  // modal widget is looked up only then. The lambda copies answer because WhenModal has returned
  // by that time. The answer must close the dialog, or the test hangs.
  QTimer::singleShot(0, [answer] { answer(QApplication::activeModalWidget()); });
}

// The row must exist, as item() returns null past the end; check the count first where it is in
// doubt.
std::string Text(QListWidget* list, int row) { return list->item(row)->text().toStdString(); }

// Starts the application, opens the Breakpoints window and keeps pointers to its widgets for one
// test. The pointers are borrowed from the window, which lives as long as f. Tests act on the
// widgets and compare them with list(), the data behind them.
struct Rig {
  Rig() {
    f.Start();
    f.main().DoCommand(Command::kEditBreakpoints);
    window = &f.gui().breakpoints();
    // Widgets are found by object name, so renaming one in the window breaks the tests here.
    breakpoints = f.Child<QListWidget>(*window, "LBBreak");
    conditions = f.Child<QListWidget>(*window, "LBCond");
    add = f.Child<QPushButton>(*window, "BAdd");
    add_condition = f.Child<QPushButton>(*window, "BAddCond");
    // The condition dialog already exists before it is first shown and is the same object at each
    // opening, so one pointer serves all tests.
    dialog = window->findChild<TFBreakCond*>();
  }
  BreakpointList& list() { return f.main().run_control().breakpoints(); }
  // Adds a breakpoint through BAdd, answering the input box with a name.
  void AddNamed(const QString& name) {
    // Queued before the click, because mouseClick comes back only after the input box has closed.
    WhenModal([name](QWidget* box) {
      static_cast<QInputDialog*>(box)->setTextValue(name);
      static_cast<QInputDialog*>(box)->accept();
    });
    QTest::mouseClick(add, Qt::LeftButton);
  }
  // Adds a condition through BAddCond, typing into the dialog first.
  void AddCondition(std::function<void(TFBreakCond*)> fill) {
    // fill runs while the dialog is open and Ok is pressed after it, so an empty fill stores the
    // default condition. What fill types must be acceptable: a refused Ok leaves the dialog open
    // and the click would not return. Tests of refused input therefore call WhenModal themselves.
    WhenModal([this, fill](QWidget*) {
      fill(dialog);
      QTest::mouseClick(dialog->findChild<QPushButton*>("BOk"), Qt::LeftButton);
    });
    QTest::mouseClick(add_condition, Qt::LeftButton);
  }
  // Finds a context menu entry among the actions attached to the list, so tests can trigger it
  // without opening the menu. A missing name is recorded as a failure and gives null.
  QAction* Menu(QListWidget* owner, const char* name) {
    for (QAction* a : owner->actions()) {
      if (a->objectName() == name) return a;
    }
    ADD_FAILURE() << name;
    return nullptr;
  }
  GuiFixture f;
  TFBreak* window;
  QListWidget* breakpoints;
  QListWidget* conditions;
  QPushButton* add;
  QPushButton* add_condition;
  TFBreakCond* dialog;
};

// The middle of a line's check box, where a click ticks it.
QPoint CheckBoxOf(QListWidget* list, int row) {
  QStyleOptionViewItem option;
  option.initFrom(list);
  option.rect = list->visualItemRect(list->item(row));
  option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  option.text = list->item(row)->text();
  return list->style()
      ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list)
      .center();
}

// Replaces the contents through key presses, as a user would. An empty text leaves the box empty,
// because the old contents are deleted first.
void Type(QLineEdit* box, const char* text) {
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, text);
}

TEST(BreakWindowTest, CaptionsButtonsAndMenus) {
  Rig r;
  EXPECT_EQ(r.window->windowTitle().toStdString(), "Breakpoints");
  EXPECT_TRUE(r.window->isVisible());
  QStringList captions;
  for (QLabel* label : r.window->findChildren<QLabel*>()) captions << label->text();
  EXPECT_TRUE(captions.contains("Breakpoints"));
  EXPECT_TRUE(captions.contains("Conditions"));
  EXPECT_EQ(r.add->text().toStdString(), "&Add");
  EXPECT_EQ(r.add_condition->text().toStdString(), "&Add");
  EXPECT_EQ(r.Menu(r.breakpoints, "MenuRename")->text().toStdString(), "&Rename...");
  EXPECT_EQ(r.Menu(r.breakpoints, "MenuDelete")->text().toStdString(), "&Delete");
  EXPECT_EQ(r.Menu(r.conditions, "MenuEditCond")->text().toStdString(), "&Edit...");
  EXPECT_EQ(r.Menu(r.conditions, "MenuDeleteCond")->text().toStdString(), "&Delete");
  // The condition list takes the width the window gains; the breakpoints
  // list keeps its own.
  const int list_width = r.breakpoints->width();
  const int conditions_width = r.conditions->width();
  r.window->resize(r.window->width() + 100, r.window->height() + 50);
  // Lets the layout handle the new size before the widths are measured.
  QApplication::processEvents();
  EXPECT_EQ(r.breakpoints->width(), list_width);
  EXPECT_EQ(r.conditions->width(), conditions_width + 100);
}

TEST(BreakWindowTest, AddABreakpointAndItsDefaultCondition) {
  Rig r;
  QString title, prompt, proposed;
  // Capturing by reference works here, since the click below returns only after this lambda has
  // run and the locals are still alive.
  WhenModal([&](QWidget* box) {
    auto* input = static_cast<QInputDialog*>(box);
    title = input->windowTitle();
    prompt = input->labelText();
    proposed = input->textValue();
    input->accept();
  });
  QTest::mouseClick(r.add, Qt::LeftButton);
  EXPECT_EQ(title.toStdString(), "New Breakpoint");
  EXPECT_EQ(prompt.toStdString(), "Name");
  EXPECT_EQ(proposed.toStdString(), "breakpoint 1");
  ASSERT_EQ(r.breakpoints->count(), 1);
  EXPECT_EQ(Text(r.breakpoints, 0), "breakpoint 1");
  EXPECT_EQ(r.breakpoints->item(0)->checkState(), Qt::Checked);
  // The new breakpoint becomes the selected one, and a condition added next goes to it.
  EXPECT_EQ(r.breakpoints->currentRow(), 0);
  // Cancel adds nothing.
  WhenModal([](QWidget* box) { static_cast<QInputDialog*>(box)->reject(); });
  QTest::mouseClick(r.add, Qt::LeftButton);
  EXPECT_EQ(r.list().size(), 1);

  QString dialog_title, size, reg, mask, start, finish;
  // This only reads the boxes; AddCondition then presses Ok, so the same defaults are stored and
  // checked in the list below.
  r.AddCondition([&](TFBreakCond* d) {
    dialog_title = d->windowTitle();
    size = d->findChild<QComboBox*>("CBSize")->currentText();
    reg = d->findChild<QComboBox*>("CBRegs")->currentText();
    mask = d->findChild<QLineEdit*>("EditMask")->text();
    start = d->findChild<QLineEdit*>("EditStart")->text();
    finish = d->findChild<QLineEdit*>("EditFinish")->text();
  });
  EXPECT_EQ(dialog_title.toStdString(), "Edit Condition");
  EXPECT_EQ(size.toStdString(), "2 bytes");
  EXPECT_EQ(reg.toStdString(), "PC");
  EXPECT_EQ(mask.toStdString(), "FFFF");
  EXPECT_EQ(start.toStdString(), "F000");
  EXPECT_EQ(finish.toStdString(), "F7FF");
  ASSERT_EQ(r.conditions->count(), 1);
  // The space at the end is part of the condition's text.
  EXPECT_EQ(Text(r.conditions, 0), "PC and FFFF in [F000..F7FF] ");
  EXPECT_EQ(r.conditions->item(0)->checkState(), Qt::Checked);
}

// Going from bytes to words with a byte register past the seventh selected
// keeps a selection that names a word register.
TEST(BreakWindowTest, TheRegisterChoiceStaysValidWhenTheSizeChanges) {
  Rig r;
  r.AddNamed("b");
  r.AddCondition([](TFBreakCond* d) {
    auto* size = d->findChild<QComboBox*>("CBSize");
    auto* regs = d->findChild<QComboBox*>("CBRegs");
    // Index 0 is bytes and 1 is words. Each change swaps the register list at once and keeps the
    // index where the new list has it: 5 is PC among the words and YP among the bytes.
    size->setCurrentIndex(0);
    EXPECT_EQ(regs->count(), 20);
    EXPECT_EQ(regs->currentText().toStdString(), "YP");  // PC's index 5 kept
    // First shown on PC, the box still has room for the longest byte name.
    QComboBox longest;
    // A separate box holding only the longest name gives the width that name needs.
    longest.addItem("high(IX)");
    EXPECT_GE(regs->width(), longest.sizeHint().width());
    regs->setCurrentIndex(3);  // H
    size->setCurrentIndex(1);
    EXPECT_EQ(regs->currentText().toStdString(), "IX");  // index 3 kept
    size->setCurrentIndex(0);
    regs->setCurrentIndex(10);  // low(PC)
    // Index 10 has no counterpart among the seven word registers, 0 to 6, so the choice falls back
    // to the first.
    size->setCurrentIndex(1);
    EXPECT_EQ(regs->count(), 7);
    EXPECT_EQ(regs->currentIndex(), 0);  // BA
  });
  ASSERT_EQ(r.list()[0].condition_count, 1);
  // The stored condition matters as much as the box: Ok must save BA, the register shown at the
  // end.
  EXPECT_EQ(ConditionText(r.list()[0].conditions[0]), "BA and FFFF in [F000..F7FF] ");
}

// A box that is not hexadecimal is named with what it holds; nothing is
// stored, the dialog stays open, and an Add then adds nothing.
TEST(BreakWindowTest, ABoxThatIsNotHexadecimalStoresNothing) {
  Rig r;
  r.AddNamed("b");
  r.AddCondition([](TFBreakCond*) {});
  bool open_after_ok = false;
  // The register and Start are valid and only Finish is not, so this also shows that nothing is
  // stored in part. Ok is refused here, so the answer has to press Cancel for the trigger to
  // return.
  WhenModal([&](QWidget*) {
    r.dialog->findChild<QComboBox*>("CBRegs")->setCurrentIndex(0);  // BA
    Type(r.dialog->findChild<QLineEdit*>("EditStart"), "1000");
    Type(r.dialog->findChild<QLineEdit*>("EditFinish"), "12G");
    QTest::mouseClick(r.dialog->findChild<QPushButton*>("BOk"), Qt::LeftButton);
    open_after_ok = r.dialog->isVisible();
    QTest::mouseClick(r.dialog->findChild<QPushButton*>("BCancel"), Qt::LeftButton);
  });
  // trigger() carries no row, so the condition to edit is selected first.
  r.conditions->setCurrentRow(0);
  r.Menu(r.conditions, "MenuEditCond")->trigger();
  EXPECT_TRUE(open_after_ok);
  // An assertion, because the next line reads the second message.
  ASSERT_EQ(r.f.messages().errors.size(), 2u);  // after "Could not open labels.cfg"
  EXPECT_EQ(r.f.messages().errors[1],
            "The Finish box holds \"12G\", which is not a hexadecimal number from 0 to FFFFFFFF.");
  // Still PC and F000, not the BA and 1000 entered beside the bad Finish.
  EXPECT_EQ(ConditionText(r.list()[0].conditions[0]), "PC and FFFF in [F000..F7FF] ");

  WhenModal([&](QWidget*) {
    // An empty box is refused like any other text that is not a number; it is not taken as 0.
    Type(r.dialog->findChild<QLineEdit*>("EditMask"), "");
    QTest::mouseClick(r.dialog->findChild<QPushButton*>("BOk"), Qt::LeftButton);
    r.dialog->reject();
  });
  QTest::mouseClick(r.add_condition, Qt::LeftButton);
  EXPECT_EQ(r.list()[0].condition_count, 1);
  EXPECT_EQ(r.f.messages().errors.back(),
            "The Mask box holds \"\", which is not a hexadecimal number from 0 to FFFFFFFF.");

  // Corrected, the edit goes through.
  WhenModal([&](QWidget*) {
    Type(r.dialog->findChild<QLineEdit*>("EditMask"), "ff");
    Type(r.dialog->findChild<QLineEdit*>("EditStart"), "20");
    Type(r.dialog->findChild<QLineEdit*>("EditFinish"), "20");
    // The size has to be set before the register: index 18 exists among the 20 byte registers but
    // not among the seven words.
    r.dialog->findChild<QComboBox*>("CBSize")->setCurrentIndex(0);
    r.dialog->findChild<QComboBox*>("CBRegs")->setCurrentIndex(18);  // SC
    QTest::keyClick(r.dialog->findChild<QLineEdit*>("EditFinish"),
                    Qt::Key_Return);  // Ok is default
  });
  r.Menu(r.conditions, "MenuEditCond")->trigger();
  // Equal Start and Finish are shown as a single value with =, and the ff typed in small letters
  // comes back as FF.
  EXPECT_EQ(Text(r.conditions, 0), "SC and FF = 20 ");
}

// Edit on a byte condition shows it as it is; OK with nothing changed
// leaves the record as it was, field by field.
TEST(BreakWindowTest, EditingAByteConditionShowsItAndOkKeepsIt) {
  Rig r;
  r.AddNamed("b");
  r.AddCondition([](TFBreakCond* d) {
    d->findChild<QComboBox*>("CBSize")->setCurrentIndex(0);
    d->findChild<QComboBox*>("CBRegs")->setCurrentIndex(19);  // CC
    Type(d->findChild<QLineEdit*>("EditMask"), "C");
    Type(d->findChild<QLineEdit*>("EditStart"), "4");
    Type(d->findChild<QLineEdit*>("EditFinish"), "8");
  });
  r.list().SetConditionEnabled(0, 0, false);
  RegisterFile regs{};
  regs.cc = 4;
  r.list().CheckBreakpoints(regs);  // satisfied
  const BreakCondition before = r.list()[0].conditions[0];
  ASSERT_TRUE(before.satisfied);
  r.window->Refresh();
  QString size, reg, mask, start, finish;
  WhenModal([&](QWidget*) {
    size = r.dialog->findChild<QComboBox*>("CBSize")->currentText();
    reg = r.dialog->findChild<QComboBox*>("CBRegs")->currentText();
    mask = r.dialog->findChild<QLineEdit*>("EditMask")->text();
    start = r.dialog->findChild<QLineEdit*>("EditStart")->text();
    finish = r.dialog->findChild<QLineEdit*>("EditFinish")->text();
    QTest::mouseClick(r.dialog->findChild<QPushButton*>("BOk"), Qt::LeftButton);
  });
  r.Menu(r.conditions, "MenuEditCond")->trigger();
  EXPECT_EQ(size.toStdString(), "1 byte");
  EXPECT_EQ(reg.toStdString(), "CC");
  EXPECT_EQ(mask.toStdString(), "000C");
  EXPECT_EQ(start.toStdString(), "0004");
  EXPECT_EQ(finish.toStdString(), "0008");
  const BreakCondition& after = r.list()[0].conditions[0];
  EXPECT_EQ(after.enabled, before.enabled);
  EXPECT_EQ(after.satisfied, before.satisfied);
  EXPECT_EQ(after.register_index, before.register_index);
  EXPECT_EQ(after.size, before.size);
  EXPECT_EQ(after.mask, before.mask);
  EXPECT_EQ(after.low, before.low);
  EXPECT_EQ(after.high, before.high);
  EXPECT_EQ(Text(r.conditions, 0), "[CC and C in [4..8] ]");
}

TEST(BreakWindowTest, TicksRenameAndDeleteTheFirstOfThree) {
  Rig r;
  for (const char* name : {"one", "two", "three"}) r.AddNamed(name);
  r.AddCondition([](TFBreakCond*) {});  // on "three", the one selected
  // Ticking a row in either list must reach the stored data at once, with no Ok to confirm it. The
  // condition belongs to "three", hence index 2 below.
  r.breakpoints->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(r.list()[1].enabled);
  r.conditions->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(r.list()[2].conditions[0].enabled);

  r.breakpoints->setCurrentRow(1);
  WhenModal([](QWidget* box) {
    auto* input = static_cast<QInputDialog*>(box);
    EXPECT_EQ(input->windowTitle().toStdString(), "Rename Breakpoint");
    EXPECT_EQ(input->textValue().toStdString(), "two");
    input->setTextValue("second");
    input->accept();
  });
  r.Menu(r.breakpoints, "MenuRename")->trigger();
  EXPECT_EQ(Text(r.breakpoints, 1), "second");

  r.breakpoints->setCurrentRow(0);
  // The fixture answers questions with this value, so the first delete is declined and all three
  // breakpoints must remain.
  r.f.messages().answer = false;
  r.Menu(r.breakpoints, "MenuDelete")->trigger();
  EXPECT_EQ(r.list().size(), 3);
  EXPECT_EQ(r.f.messages().questions.back(), "Are you sure?");
  r.f.messages().answer = true;
  r.Menu(r.breakpoints, "MenuDelete")->trigger();
  // Removing the first row moves the others up, and each must keep its own name and tick: "second"
  // stays unticked at row 0, "three" stays ticked at row 1.
  ASSERT_EQ(r.breakpoints->count(), 2);
  EXPECT_EQ(Text(r.breakpoints, 0), "second");
  EXPECT_EQ(r.breakpoints->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(Text(r.breakpoints, 1), "three");
  EXPECT_EQ(r.breakpoints->item(1)->checkState(), Qt::Checked);
  // Selecting the row shows its conditions, which must have moved from index 2 to 1 with their
  // breakpoint, the cleared tick included.
  r.breakpoints->setCurrentRow(1);
  ASSERT_EQ(r.conditions->count(), 1);
  EXPECT_EQ(r.conditions->item(0)->checkState(), Qt::Unchecked);

  r.Menu(r.conditions, "MenuDeleteCond")->trigger();
  EXPECT_EQ(r.conditions->count(), 0);
  // Index 1 is "three" now that the first breakpoint is gone.
  EXPECT_EQ(r.list()[1].condition_count, 0);
}

// The Delete buttons beside the lists do what the context menus' Delete
// items do: ask, then delete the selected line; nothing without one.
TEST(BreakWindowTest, DeleteButtonsBesideBothLists) {
  Rig r;
  auto* remove = r.f.Child<QPushButton>(*r.window, "BDelete");
  auto* remove_condition = r.f.Child<QPushButton>(*r.window, "BDeleteCond");
  EXPECT_EQ(remove->text().toStdString(), "&Delete");
  EXPECT_EQ(remove_condition->text().toStdString(), "&Delete");
  // Under Add, beside the list each deletes from.
  EXPECT_GT(remove->y(), r.add->y());
  EXPECT_EQ(remove->x(), r.add->x());
  EXPECT_EQ(remove_condition->x(), r.add_condition->x());
  EXPECT_LT(remove->x(), r.conditions->x());

  QTest::mouseClick(remove, Qt::LeftButton);  // no breakpoint: nothing asked
  EXPECT_TRUE(r.f.messages().questions.empty());
  r.AddNamed("one");
  r.AddNamed("two");
  r.AddCondition([](TFBreakCond*) {});
  r.AddCondition([](TFBreakCond* d) { Type(d->findChild<QLineEdit*>("EditStart"), "F100"); });
  r.conditions->setCurrentRow(0);
  r.f.messages().answer = true;
  QTest::mouseClick(remove_condition, Qt::LeftButton);
  EXPECT_EQ(r.f.messages().questions.back(), "Are you sure?");
  ASSERT_EQ(r.list()[1].condition_count, 1);
  EXPECT_EQ(Text(r.conditions, 0), "PC and FFFF in [F100..F7FF] ");
  r.breakpoints->setCurrentRow(0);
  r.f.messages().answer = false;
  QTest::mouseClick(remove, Qt::LeftButton);
  EXPECT_EQ(r.list().size(), 2);
  r.f.messages().answer = true;
  QTest::mouseClick(remove, Qt::LeftButton);
  ASSERT_EQ(r.list().size(), 1);
  EXPECT_EQ(Text(r.breakpoints, 0), "two");
}

// After a stop the window shows the breakpoint that fired and its
// satisfied conditions in square brackets.
TEST(BreakWindowTest, AfterAStopTheBracketsShowWhatHolds) {
  Rig r;
  r.AddNamed("at start");
  // Start and Finish both 100 make the condition hold at that one address.
  r.AddCondition([](TFBreakCond* d) {
    Type(d->findChild<QLineEdit*>("EditStart"), "100");
    Type(d->findChild<QLineEdit*>("EditFinish"), "100");
  });
  r.AddCondition([](TFBreakCond* d) {
    // Size first, so that index 0 means A and not the word register BA.
    d->findChild<QComboBox*>("CBSize")->setCurrentIndex(0);
    d->findChild<QComboBox*>("CBRegs")->setCurrentIndex(0);  // A
    Type(d->findChild<QLineEdit*>("EditStart"), "5");
    Type(d->findChild<QLineEdit*>("EditFinish"), "5");
  });
  // Unticked, so the stop depends on the PC condition alone.
  r.conditions->item(1)->setCheckState(Qt::Unchecked);
  // The program starts at 0x100, the address of the breakpoint, so one step leaves it before Run
  // is asked to come back.
  r.f.main().DoCommand(Command::kSingleStep);  // away from 0100
  r.f.main().DoCommand(Command::kRun);         // back at it: stop
  EXPECT_EQ(r.f.machine().state().cpu.regs.pc, 0x100);
  EXPECT_EQ(Text(r.breakpoints, 0), "[at start]");
  // The brackets enclose the whole text, its closing space included. The unticked condition below
  // gets none.
  EXPECT_EQ(Text(r.conditions, 0), "[PC and FFFF = 100 ]");
  EXPECT_EQ(Text(r.conditions, 1), "A and FFFF = 5 ");  // the mask a new condition has
}

// The window is refreshed every 38 ms while the watch runs, and a box ticks
// on the mouse's release: a click whose press and release straddle a
// refresh ticks it all the same, in both lists.
TEST(BreakWindowTest, AClickAcrossARefreshTicksTheBox) {
  Rig r;
  r.AddNamed("one");
  r.AddNamed("two");
  for (int k = 0; k < 3; ++k) r.AddCondition([](TFBreakCond*) {});
  r.conditions->setCurrentRow(2);
  for (QListWidget* list : {r.conditions, r.breakpoints}) {
    const QPoint box = CheckBoxOf(list, 1);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, box);
    r.window->Refresh();
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked) << list->objectName().toStdString();
  }
  EXPECT_FALSE(r.list()[1].conditions[1].enabled);
  EXPECT_FALSE(r.list()[1].enabled);
  EXPECT_TRUE(r.list()[1].conditions[0].enabled);
  EXPECT_TRUE(r.list()[0].enabled);
}

// Refreshed in place, the condition list holds what emptying and filling it
// gives: one line per condition with its text and box, the line that was
// selected selected again, the first when none was or it went.
TEST(BreakWindowTest, TheConditionListIsRewrittenInPlace) {
  Rig r;
  r.AddNamed("one");
  for (int k = 0; k < 3; ++k) r.AddCondition([](TFBreakCond*) {});
  r.AddNamed("two");
  r.AddCondition([](TFBreakCond*) {});
  r.breakpoints->setCurrentRow(0);
  ASSERT_EQ(r.conditions->count(), 3);
  EXPECT_EQ(r.conditions->currentRow(), 0);  // none was selected: the first
  r.conditions->setCurrentRow(2);
  QListWidgetItem* first = r.conditions->item(0);

  BreakpointList& list = r.list();
  BreakCondition a_is_5;
  a_is_5.size = kByteRegister;
  a_is_5.register_index = 0;
  a_is_5.low = a_is_5.high = 5;
  list.EditCondition(0, 1, a_is_5);
  list.SetConditionEnabled(0, 0, false);
  list.AddCondition(0, BreakCondition{});
  r.window->Refresh();
  ASSERT_EQ(r.conditions->count(), 4);
  EXPECT_EQ(r.conditions->item(0), first);  // the same line, rewritten
  EXPECT_EQ(r.conditions->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(Text(r.conditions, 1), "A and FFFF = 5 ");
  EXPECT_EQ(r.conditions->item(1)->checkState(), Qt::Checked);
  EXPECT_EQ(Text(r.conditions, 3), "PC and FFFF in [F000..F7FF] ");
  EXPECT_EQ(r.conditions->currentRow(), 2);

  // The selected line removed from the end: the first is selected.
  list.RemoveCondition(0, 3);
  list.RemoveCondition(0, 2);
  r.window->Refresh();
  ASSERT_EQ(r.conditions->count(), 2);
  EXPECT_EQ(r.conditions->item(0), first);
  EXPECT_EQ(r.conditions->currentRow(), 0);

  // Another breakpoint: its own conditions, the row kept where it has one.
  r.conditions->setCurrentRow(1);
  r.breakpoints->setCurrentRow(1);
  ASSERT_EQ(r.conditions->count(), 1);
  EXPECT_EQ(Text(r.conditions, 0), "PC and FFFF in [F000..F7FF] ");
  EXPECT_EQ(r.conditions->currentRow(), 0);
  list.AddCondition(1, a_is_5);
  r.window->Refresh();
  EXPECT_EQ(Text(r.conditions, 1), "A and FFFF = 5 ");
  r.breakpoints->setCurrentRow(0);
  r.conditions->setCurrentRow(1);
  r.breakpoints->setCurrentRow(1);
  EXPECT_EQ(r.conditions->currentRow(), 1);  // kept: the other has a second line
}

TEST(BreakWindowTest, ItsPlaceIsKeptInSectionBreak) {
  GuiFixture f;
  f.Start();
  f.main().DoCommand(Command::kEditBreakpoints);
  f.main().close();
  IniFile ini;
  ASSERT_TRUE(ini.Load(HostDisk(), f.dir().File("Orvn.cfg")));
  EXPECT_TRUE(ini.ReadBool("Break", "Visible", false));
  EXPECT_TRUE(ini.ReadBool("CPU", "Visible", false));
}

}  // namespace
}  // namespace orvane
