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
  QTimer::singleShot(0, [answer] { answer(QApplication::activeModalWidget()); });
}

std::string Text(QListWidget* list, int row) { return list->item(row)->text().toStdString(); }

struct Rig {
  Rig() {
    f.Start();
    f.main().DoCommand(Command::kEditBreakpoints);
    window = &f.gui().breakpoints();
    breakpoints = f.Child<QListWidget>(*window, "LBBreak");
    conditions = f.Child<QListWidget>(*window, "LBCond");
    add = f.Child<QPushButton>(*window, "BAdd");
    add_condition = f.Child<QPushButton>(*window, "BAddCond");
    dialog = window->findChild<TFBreakCond*>();
  }
  BreakpointList& list() { return f.main().run_control().breakpoints(); }
  // Adds a breakpoint through BAdd, answering the input box with a name.
  void AddNamed(const QString& name) {
    WhenModal([name](QWidget* box) {
      static_cast<QInputDialog*>(box)->setTextValue(name);
      static_cast<QInputDialog*>(box)->accept();
    });
    QTest::mouseClick(add, Qt::LeftButton);
  }
  // Adds a condition through BAddCond, typing into the dialog first.
  void AddCondition(std::function<void(TFBreakCond*)> fill) {
    WhenModal([this, fill](QWidget*) {
      fill(dialog);
      QTest::mouseClick(dialog->findChild<QPushButton*>("BOk"), Qt::LeftButton);
    });
    QTest::mouseClick(add_condition, Qt::LeftButton);
  }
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
  QApplication::processEvents();
  EXPECT_EQ(r.breakpoints->width(), list_width);
  EXPECT_EQ(r.conditions->width(), conditions_width + 100);
}

TEST(BreakWindowTest, AddABreakpointAndItsDefaultCondition) {
  Rig r;
  QString title, prompt, proposed;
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
  EXPECT_EQ(r.breakpoints->currentRow(), 0);
  // Cancel adds nothing.
  WhenModal([](QWidget* box) { static_cast<QInputDialog*>(box)->reject(); });
  QTest::mouseClick(r.add, Qt::LeftButton);
  EXPECT_EQ(r.list().size(), 1);

  QString dialog_title, size, reg, mask, start, finish;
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
    size->setCurrentIndex(0);
    EXPECT_EQ(regs->count(), 20);
    EXPECT_EQ(regs->currentText().toStdString(), "YP");  // PC's index 5 kept
    // First shown on PC, the box still has room for the longest byte name.
    QComboBox longest;
    longest.addItem("high(IX)");
    EXPECT_GE(regs->width(), longest.sizeHint().width());
    regs->setCurrentIndex(3);  // H
    size->setCurrentIndex(1);
    EXPECT_EQ(regs->currentText().toStdString(), "IX");  // index 3 kept
    size->setCurrentIndex(0);
    regs->setCurrentIndex(10);  // low(PC)
    size->setCurrentIndex(1);
    EXPECT_EQ(regs->count(), 7);
    EXPECT_EQ(regs->currentIndex(), 0);  // BA
  });
  ASSERT_EQ(r.list()[0].condition_count, 1);
  EXPECT_EQ(ConditionText(r.list()[0].conditions[0]), "BA and FFFF in [F000..F7FF] ");
}

// A box that is not hexadecimal is named with what it holds; nothing is
// stored, the dialog stays open, and an Add then adds nothing.
TEST(BreakWindowTest, ABoxThatIsNotHexadecimalStoresNothing) {
  Rig r;
  r.AddNamed("b");
  r.AddCondition([](TFBreakCond*) {});
  bool open_after_ok = false;
  WhenModal([&](QWidget*) {
    r.dialog->findChild<QComboBox*>("CBRegs")->setCurrentIndex(0);  // BA
    Type(r.dialog->findChild<QLineEdit*>("EditStart"), "1000");
    Type(r.dialog->findChild<QLineEdit*>("EditFinish"), "12G");
    QTest::mouseClick(r.dialog->findChild<QPushButton*>("BOk"), Qt::LeftButton);
    open_after_ok = r.dialog->isVisible();
    QTest::mouseClick(r.dialog->findChild<QPushButton*>("BCancel"), Qt::LeftButton);
  });
  r.conditions->setCurrentRow(0);
  r.Menu(r.conditions, "MenuEditCond")->trigger();
  EXPECT_TRUE(open_after_ok);
  ASSERT_EQ(r.f.messages().errors.size(), 2u);  // after "Could not open labels.cfg"
  EXPECT_EQ(r.f.messages().errors[1],
            "The Finish box holds \"12G\", which is not a hexadecimal number from 0 to FFFFFFFF.");
  EXPECT_EQ(ConditionText(r.list()[0].conditions[0]), "PC and FFFF in [F000..F7FF] ");

  WhenModal([&](QWidget*) {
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
    r.dialog->findChild<QComboBox*>("CBSize")->setCurrentIndex(0);
    r.dialog->findChild<QComboBox*>("CBRegs")->setCurrentIndex(18);  // SC
    QTest::keyClick(r.dialog->findChild<QLineEdit*>("EditFinish"),
                    Qt::Key_Return);  // Ok is default
  });
  r.Menu(r.conditions, "MenuEditCond")->trigger();
  EXPECT_EQ(Text(r.conditions, 0), "SC and FF = 20 ");
}

TEST(BreakWindowTest, TicksRenameAndDeleteTheFirstOfThree) {
  Rig r;
  for (const char* name : {"one", "two", "three"}) r.AddNamed(name);
  r.AddCondition([](TFBreakCond*) {});  // on "three", the one selected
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
  r.f.messages().answer = false;
  r.Menu(r.breakpoints, "MenuDelete")->trigger();
  EXPECT_EQ(r.list().size(), 3);
  EXPECT_EQ(r.f.messages().questions.back(), "Are you sure?");
  r.f.messages().answer = true;
  r.Menu(r.breakpoints, "MenuDelete")->trigger();
  ASSERT_EQ(r.breakpoints->count(), 2);
  EXPECT_EQ(Text(r.breakpoints, 0), "second");
  EXPECT_EQ(r.breakpoints->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(Text(r.breakpoints, 1), "three");
  EXPECT_EQ(r.breakpoints->item(1)->checkState(), Qt::Checked);
  r.breakpoints->setCurrentRow(1);
  ASSERT_EQ(r.conditions->count(), 1);
  EXPECT_EQ(r.conditions->item(0)->checkState(), Qt::Unchecked);

  r.Menu(r.conditions, "MenuDeleteCond")->trigger();
  EXPECT_EQ(r.conditions->count(), 0);
  EXPECT_EQ(r.list()[1].condition_count, 0);
}

// After a stop the window shows the breakpoint that fired and its
// satisfied conditions in square brackets.
TEST(BreakWindowTest, AfterAStopTheBracketsShowWhatHolds) {
  Rig r;
  r.AddNamed("at start");
  r.AddCondition([](TFBreakCond* d) {
    Type(d->findChild<QLineEdit*>("EditStart"), "100");
    Type(d->findChild<QLineEdit*>("EditFinish"), "100");
  });
  r.AddCondition([](TFBreakCond* d) {
    d->findChild<QComboBox*>("CBSize")->setCurrentIndex(0);
    d->findChild<QComboBox*>("CBRegs")->setCurrentIndex(0);  // A
    Type(d->findChild<QLineEdit*>("EditStart"), "5");
    Type(d->findChild<QLineEdit*>("EditFinish"), "5");
  });
  r.conditions->item(1)->setCheckState(Qt::Unchecked);
  r.f.main().DoCommand(Command::kSingleStep);  // away from 0100
  r.f.main().DoCommand(Command::kRun);         // back at it: stop
  EXPECT_EQ(r.f.machine().state().cpu.regs.pc, 0x100);
  EXPECT_EQ(Text(r.breakpoints, 0), "[at start]");
  EXPECT_EQ(Text(r.conditions, 0), "[PC and FFFF = 100 ]");
  EXPECT_EQ(Text(r.conditions, 1), "A and FFFF = 5 ");  // the mask a new condition has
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
