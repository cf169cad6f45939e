// The Wristapp manager and the loaded notice, clicked as the user clicks them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <filesystem>

#include "devices/usb/usb_request.h"
#include "platform/ini_file.h"
#include "tests/support/wristapp_fixtures.h"
#include "tests/ui/gui_fixture.h"
#include "ui/main_window.h"
#include "wristapp/end_loading_window.h"
#include "wristapp/manage_wristapp_window.h"
#include "wristapp/wristapp_manager.h"

namespace orvane {
namespace {

using testing::App;
using testing::GuiFixture;

// Drives the Wristapp manager and the loaded notice with mouse clicks, on a program that SetUp
// starts afresh for each test. The manager and the file dialogs are modal, so the opening call
// blocks: a test first queues its steps on a timer, then opens the window, and the steps run
// inside that window's event loop. File dialogs nest the same way, one level deeper. Outcomes are
// read from the widgets, the emulated RAM and the messages the fixture records.
class WristappWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override { f_.Start(); }

  // Only puts the app's files in the fixture's directory. The manager knows nothing of them until
  // SBAdd or AddWristappFile names the .app file.
  void WriteApp(const testing::AppSpec& app) {
    for (const auto& file : testing::AppFiles(app)) f_.dir().Write(file.name, file.bytes);
  }
  TFManageWristapp& manager() { return f_.gui().manage_wristapp(); }
  QListWidget* List() { return f_.Child<QListWidget>(manager(), "ListWristapps"); }
  QStringList Names() {
    QStringList names;
    for (int i = 0; i < List()->count(); ++i) names << List()->item(i)->text();
    return names;
  }
  // Finds tool buttons only; BtLoad and BtCancel are push buttons and need their own lookup. A
  // click that opens a file dialog does not return until the dialog closes, so its answer must be
  // queued beforehand.
  void Click(const char* name) {
    QTest::mouseClick(f_.Child<QToolButton>(manager(), name), Qt::LeftButton);
  }

  // Opens the manager from the File menu's command, runs the steps while it
  // is shown, then presses the button named last ("BtLoad" or "BtCancel").
  void WithManager(std::function<void()> steps, const char* close) {
    // Must be queued before the command below, which blocks while the manager is open. The lambda
    // copies the steps and the button name, and fires once the manager's event loop runs. The
    // closing click comes last because it is what lets the command return.
    QTimer::singleShot(0, [=, this] {
      EXPECT_EQ(QApplication::activeModalWidget(), &manager());
      steps();
      QTest::mouseClick(f_.Child<QPushButton>(manager(), close), Qt::LeftButton);
    });
    f_.main().DoCommand(Command::kLoadWristapps);
    EXPECT_FALSE(manager().isVisible());
  }

  GuiFixture f_;
};

// Answers the next open dialog with a file, after checking how it was set up.
void AnswerOpenDialog(const QString& title, const QString& filter, const QString& suffix,
                      const QString& name) {
  // Call this before the click that opens the dialog; one call answers one dialog. If another
  // window is modal, the cast gives null and ASSERT_NE leaves just this lambda, so the test itself
  // goes on with the failure recorded.
  QTimer::singleShot(0, [=] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), title);
    EXPECT_EQ(dialog->nameFilters(), QStringList{filter});
    EXPECT_EQ(dialog->defaultSuffix(), suffix);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    dialog->selectFile(name);
    // QFileDialog::accept is protected, so the slot is invoked by name through the meta-object.
    QMetaObject::invokeMethod(dialog, "accept");
  });
}

TEST_F(WristappWindowsTest, TheManagerShowsItsControlsWithTheirCaptions) {
  EXPECT_EQ(manager().windowTitle(), "Wristapp manager");
  struct Hint {
    const char* button;
    const char* hint;
  };
  // The hints are compared exactly: SBDown has none, and the one for SBRemoveTask ends in a space.
  for (const Hint& h :
       {Hint{"SBUp", "Move wristapp"}, Hint{"SBDown", ""}, Hint{"SBAdd", "Add a wristapp"},
        Hint{"SBRemove", "Remove the selected wristapp"}, Hint{"SBAddTask", "Add a periodic task"},
        Hint{"SBRemoveTask", "Remove the periodic task "}}) {
    EXPECT_EQ(f_.Child<QToolButton>(manager(), h.button)->toolTip(), h.hint) << h.button;
  }
  auto* pages = f_.Child<QTabWidget>(manager(), "PageControl");
  QStringList tabs;
  for (int i = 0; i < pages->count(); ++i) tabs << pages->tabText(i);
  EXPECT_EQ(tabs, (QStringList{"Chrono", "Countdown Timer", "Interval Timer", "Alarm", "Appt",
                               "Note", "Option"}));
  // The page shown first is the fourth tab, not the first.
  EXPECT_EQ(pages->tabText(pages->currentIndex()), "Alarm");
  EXPECT_EQ(pages->tabPosition(), QTabWidget::South);
  auto* text = f_.Child<QPlainTextEdit>(manager(), "MemoSummary");
  EXPECT_TRUE(text->isReadOnly());
  EXPECT_EQ(text->font().family(), "Courier New");
}

TEST_F(WristappWindowsTest, AddMoveRemoveAndCancelKeepTheList) {
  WriteApp(App("First"));
  WriteApp(App("Second"));
  WithManager(
      [this] {
        // Each pass queues its own answer before its click, since the click returns only when that
        // file dialog has closed.
        for (const char* file : {"First.app", "Second.app"}) {
          AnswerOpenDialog("Load a wristapp", "Wristapp file (*.app)", "app",
                           QString::fromStdString(f_.dir().File(file)));
          Click("SBAdd");
        }
        EXPECT_EQ(Names(), (QStringList{"First", "Second"}));
        EXPECT_NE(f_.Child<QPlainTextEdit>(manager(), "MemoSummary")
                      ->toPlainText()
                      .indexOf("Code size   : 128 bytes"),
                  -1);
        // The selection travels with the moved app: Second goes from row 1 to row 0 and stays
        // current, so SBDown acts on it again and restores the order.
        List()->setCurrentRow(1);
        Click("SBUp");
        EXPECT_EQ(Names(), (QStringList{"Second", "First"}));
        EXPECT_EQ(List()->currentRow(), 0);
        Click("SBDown");
        EXPECT_EQ(Names(), (QStringList{"First", "Second"}));
        EXPECT_EQ(List()->currentRow(), 1);
      },
      "BtCancel");
  // Cancel keeps the list for the next opening; the folder is remembered.
  EXPECT_EQ(f_.gui().wristapps().wristapp_folder(), f_.dir().path());
  WithManager(
      [this] {
        EXPECT_EQ(Names(), (QStringList{"First", "Second"}));
        List()->setCurrentRow(0);
        Click("SBRemove");
        EXPECT_EQ(Names(), QStringList{"Second"});
        // Removing the current row leaves nothing selected; the selection does not pass to Second.
        EXPECT_EQ(List()->currentRow(), -1);
      },
      "BtCancel");
}

TEST_F(WristappWindowsTest, TheTaskButtonsFillAndEmptyThePanel) {
  // The 0x30 given here is the code size that the summary below shows as $0030.
  for (const auto& file : testing::TaskFiles("Beat", 0x30)) f_.dir().Write(file.name, file.bytes);
  WithManager(
      [this] {
        AnswerOpenDialog("Load a periodic task", "Periodic task file (*.tsk)", "tsk",
                         QString::fromStdString(f_.dir().File("Beat.tsk")));
        Click("SBAddTask");
        EXPECT_EQ(f_.Child<QLabel>(manager(), "PanelTask")->text(), "Beat");
        EXPECT_EQ(f_.Child<QPlainTextEdit>(manager(), "MemoSummary")->toPlainText(),
                  "Code size: $0030\nType: $42");
        Click("SBRemoveTask");
        EXPECT_EQ(f_.Child<QLabel>(manager(), "PanelTask")->text(), "");
      },
      "BtCancel");
}

TEST_F(WristappWindowsTest, LoadInstallsAndTheNoticeStepsOnlyWhileRunning) {
  WriteApp(App("First").Code(0x40));
  // Adds the app without a file dialog, so the manager opens with its list already filled and the
  // steps can be empty.
  f_.gui().wristapps().AddWristappFile(f_.dir().File("First.app"));
  WithManager([] {}, "BtLoad");
  // RAM indexes count from F000, so this is the byte at F115.
  EXPECT_EQ(f_.machine().state().ram[0x113 + 2], 2);
  TFEndLoading& notice = f_.gui().end_loading();
  EXPECT_TRUE(notice.isVisible());
  auto* message = f_.Child<QLabel>(notice, "LabelMessage");
  EXPECT_EQ(message->text(), "To continue you need to run the emulation (F9)");
  EXPECT_EQ(f_.Child<QLabel>(notice, "LabelLoaded")->text(),
            "The wristapp is now loaded in memory.");
  EXPECT_TRUE(f_.Child<QLabel>(notice, "LabelLoaded")->font().bold());

  notice.TimerTick();  // the machine is stopped: nothing moves
  EXPECT_EQ(message->text(), "To continue you need to run the emulation (F9)");

  // Four ticks of the timer while the watch runs. The shorter messages keep
  // the notice's size, and so its place in the middle of the screen.
  const QSize shown_size = notice.size();
  QSize second_size;
  // Queued before kRun, which returns only once the run ends; kPause at the end of the lambda ends
  // it. That order also keeps the by-reference captures valid. The ticks are called directly, so
  // the test need not wait for the notice's timer.
  QTimer::singleShot(50, [&] {
    notice.TimerTick();
    notice.TimerTick();
    // Qt posts layout changes as events. Delivering them here makes the size read next reflect the
    // second tick's message.
    QCoreApplication::sendPostedEvents();
    second_size = notice.size();
    notice.TimerTick();
    notice.TimerTick();
    f_.main().DoCommand(Command::kPause);
  });
  f_.main().DoCommand(Command::kRun);
  EXPECT_EQ(second_size, shown_size);
  EXPECT_FALSE(notice.isVisible());
  EXPECT_EQ(f_.machine().state().ram[0x2C0], 9);
  EXPECT_FALSE(CommunicationRequested(f_.machine()));
}

TEST_F(WristappWindowsTest, ALoadThatFailsKeepsTheManagerOpen) {
  WriteApp(App("First"));
  f_.gui().wristapps().AddWristappFile(f_.dir().File("First.app"));
  // Removed after the add, so the app is in the list but its code cannot be read when Load is
  // pressed.
  std::filesystem::remove(f_.dir().File("First.bin"));
  // WithManager does not fit here, as BtLoad leaves the manager open. BtCancel must follow, or the
  // command below would never return.
  QTimer::singleShot(0, [this] {
    QTest::mouseClick(f_.Child<QPushButton>(manager(), "BtLoad"), Qt::LeftButton);
    EXPECT_TRUE(manager().isVisible());
    QTest::mouseClick(f_.Child<QPushButton>(manager(), "BtCancel"), Qt::LeftButton);
  });
  f_.main().DoCommand(Command::kLoadWristapps);
  EXPECT_EQ(f_.messages().errors.back(), "Enable to read the wristapp");
  EXPECT_FALSE(f_.gui().end_loading().isVisible());
}

TEST_F(WristappWindowsTest, AChangedInstalledFilePromptsWhenTheProgramIsActivated) {
  WriteApp(App("First"));
  f_.gui().wristapps().AddWristappFile(f_.dir().File("First.app"));
  ASSERT_TRUE(f_.gui().wristapps().InstallWristapps());
  const auto code = f_.dir().File("First.bin");
  // Moves only the file's time, five seconds past its own value, so the bytes stay the same and
  // the gap is wider than a coarse file system clock.
  std::filesystem::last_write_time(
      code, std::filesystem::last_write_time(code) + std::chrono::seconds(5));
  // Emitting the signal directly avoids depending on real window focus. The second activation
  // finds the same change and must not ask again, hence a single question.
  emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_EQ(f_.messages().questions,
            std::vector<std::string>{"One wristapp file was modified !\r\nReload?"});
}

TEST_F(WristappWindowsTest, TheSectionKeepsPlaceSizeAndFolders) {
  IniFile in;
  in.Parse(
      "[ManageWristapp]\nWidth=640\nHeight=400\nTop=30\nLeft=40\n"
      "MemoDirWristapp=/w/apps/\nMemoDirPeriodicTask=/w/tasks/\n");
  // Reading the section also passes both folders on to the wristapp manager, where the next two
  // checks find them.
  manager().ReadSettings(in);
  EXPECT_EQ(f_.gui().wristapps().wristapp_folder(), "/w/apps/");
  EXPECT_EQ(f_.gui().wristapps().task_folder(), "/w/tasks/");
  IniFile out;
  manager().WriteSettings(out);
  // Visible=0 was not in the text read; it is written because the manager is closed. The other
  // keys come back unchanged and in the same order.
  EXPECT_EQ(out.Text(),
            "[ManageWristapp]\nVisible=0\nWidth=640\nHeight=400\nTop=30\nLeft=40\n"
            "MemoDirWristapp=/w/apps/\nMemoDirPeriodicTask=/w/tasks/\n");
}

}  // namespace
}  // namespace orvane
