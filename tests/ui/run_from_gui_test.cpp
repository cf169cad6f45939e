// The run loop driven from the main window: events reach the running machine,
// opening a menu stops it, and closing the window ends it cleanly.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <filesystem>
#include <vector>

#include "devices/display/display_window.h"
#include "machine/machine.h"
#include "tests/ui/gui_fixture.h"
#include "ui/main_window.h"

namespace orvane {
namespace {

using testing::GuiFixture;

TEST(RunFromGuiTest, OpeningTheFileMenuStopsARun) {
  GuiFixture f;
  f.Start();
  TFMain& m = f.main();
  QMenu* file = m.menus().top_menus[0];
  QString panel_during_run;
  QTimer::singleShot(100, [&] {
    panel_during_run = f.Child<QLabel>(m, "StatusPanel0")->text();
    QTest::mouseClick(m.menuBar(), Qt::LeftButton, {},
                      m.menuBar()->actionGeometry(file->menuAction()).center());
  });
  m.DoCommand(Command::kRun);  // returns once the run has stopped

  EXPECT_EQ(panel_during_run, "Running...");
  EXPECT_FALSE(m.run_control().running());
  EXPECT_TRUE(file->isVisible());
  EXPECT_GT(f.machine().state().time_ms, 50);
  EXPECT_EQ(f.Child<QLabel>(m, "StatusPanel0")->text(), "");
  file->hide();
  EXPECT_FALSE(m.run_control().running());  // closed without a choice: still stopped
}

// At its default size the bar has no room for Help: the "»" button at its
// end opens a menu with the rest, which pauses as the others do.
TEST(RunFromGuiTest, OpeningTheMenuOfMenusWithoutRoomStopsARun) {
  GuiFixture f;
  f.Start();
  TFMain& m = f.main();
  auto* extension = m.menuBar()->findChild<QToolButton*>("qt_menubar_ext_button");
  ASSERT_NE(extension, nullptr);
  ASSERT_TRUE(extension->isVisible()) << m.menuBar()->width();
  QMenu* rest = extension->menu();
  ASSERT_NE(rest, nullptr);
  bool running_before = false;
  bool running_under_menu = true;
  bool menu_shown = false;
  // The button's menu runs its own event loop until it closes.
  QTimer::singleShot(100, [&] {
    running_before = m.run_control().running();
    QTest::mouseClick(extension, Qt::LeftButton);
  });
  QTimer::singleShot(200, [&] {
    running_under_menu = m.run_control().running();
    menu_shown = rest->isVisible();
    rest->hide();
    m.DoCommand(Command::kPause);  // ends the run even where the menu did not
  });
  m.DoCommand(Command::kRun);
  EXPECT_TRUE(running_before);
  EXPECT_TRUE(menu_shown);
  EXPECT_FALSE(running_under_menu);
}

TEST(RunFromGuiTest, UnderAModalDialogTheStatusBarDoesNotSayRunning) {
  GuiFixture f;
  f.Start();
  TFMain& m = f.main();
  QLabel* panel = f.Child<QLabel>(m, "StatusPanel0");
  QString under_options, after_options, under_load_dialog;
  auto close_modal = [] { QMetaObject::invokeMethod(QApplication::activeModalWidget(), "reject"); };
  // The Options dialog leaves the run flag set, but the run waits for it.
  QTimer::singleShot(50, [&] { m.DoCommand(Command::kOptions); });
  QTimer::singleShot(100, [&] {
    under_options = panel->text();
    close_modal();
  });
  QTimer::singleShot(200, [&] { after_options = panel->text(); });
  // Loading a state stops the run, which ends only once the dialog is closed.
  QTimer::singleShot(250, [&] { m.DoCommand(Command::kLoadState); });
  QTimer::singleShot(300, [&] {
    under_load_dialog = panel->text();
    close_modal();
  });
  m.DoCommand(Command::kRun);
  EXPECT_EQ(under_options, "");
  EXPECT_EQ(after_options, "Running...");
  EXPECT_EQ(under_load_dialog, "");
  EXPECT_EQ(panel->text(), "");
}

TEST(RunFromGuiTest, TheWatchButtonsReachARunningMachine) {
  GuiFixture f;
  f.Start();
  QPushButton* mode = f.Child<QPushButton>(f.gui().display(), "BMode");
  QTimer::singleShot(50, [&] { QTest::mousePress(mode, Qt::LeftButton); });
  QTimer::singleShot(100, [&] { f.main().DoCommand(Command::kPause); });
  f.main().DoCommand(Command::kRun);
  EXPECT_FALSE(f.main().run_control().running());
  EXPECT_EQ(f.machine().state().Sfr(0xFF54) & 0x10, 0);
  EXPECT_EQ(f.machine().state().Sfr(0xFF25) & 0x10, 0x10);
}

TEST(RunFromGuiTest, ClosingTheMainWindowDuringARunEndsItAndWritesTheSettings) {
  GuiFixture f;
  f.Start();
  QTimer::singleShot(100, [&] { f.main().close(); });
  f.main().DoCommand(Command::kRun);
  EXPECT_FALSE(f.main().run_control().running());
  EXPECT_FALSE(f.main().isVisible());
  EXPECT_FALSE(f.gui().display().isVisible());
  EXPECT_TRUE(std::filesystem::exists(f.dir().File("Orvn.cfg")));
  // The display was open when the program closed.
  EXPECT_NE(f.dir().Read("Orvn.cfg").find("[Display]\nVisible=1\n"), std::string::npos);
}

TEST(RunFromGuiTest, TheProgramEndsWhenTheMainWindowClosesDuringARun) {
  GuiFixture f;
  f.Start();
  QApplication::setQuitOnLastWindowClosed(true);
  QTimer::singleShot(0, [&] { f.main().DoCommand(Command::kRun); });
  QTimer::singleShot(100, [&] { f.main().close(); });
  // Hangs (and times out) if the run outlived the window.
  const int status = QApplication::exec();
  QApplication::setQuitOnLastWindowClosed(false);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(f.main().run_control().running());
}

TEST(RunFromGuiTest, RealTimeAndLogActiveMarks) {
  GuiFixture f;
  f.Start();
  TFMain& m = f.main();
  m.menus().real_time->trigger();
  EXPECT_FALSE(m.run_control().real_time());
  m.menus().log_active->trigger();
  EXPECT_TRUE(m.run_control().log_active());
  m.DoCommand(Command::kSingleStep);
  m.DoCommand(Command::kSingleStep);
  m.DoCommand(Command::kStepBackwards);
  EXPECT_TRUE(f.messages().infos.empty());
  m.menus().log_active->trigger();  // off: the history is gone
  m.DoCommand(Command::kStepBackwards);
  EXPECT_EQ(f.messages().infos, std::vector<std::string>{"Not enough data to go further"});
}

// Stands in a refresh fan-out and notes when it is refreshed, and whether a
// run was going on.
class RefreshLog : public MachineWindow {
 public:
  explicit RefreshLog(TFMain& main) : main_(main) {
    widget_.setAttribute(Qt::WA_DontShowOnScreen);
    widget_.show();
  }
  QWidget* widget() override { return &widget_; }
  void Refresh() override {
    times.push_back(main_.last_refresh_ms());
    during_run.push_back(main_.run_control().running());
  }
  std::vector<double> times;  // the main window's clock at each refresh
  std::vector<bool> during_run;

 private:
  TFMain& main_;
  QWidget widget_;
};

TEST(RunFromGuiTest, AnUnpacedRunRefreshesTheWindowsAtMostEvery20Ms) {
  GuiFixture f;
  f.Start();
  TFMain& m = f.main();
  RefreshLog log(m);
  m.RegisterWindow(kWindowCurrentWristapp, log);
  m.menus().real_time->trigger();                                  // off
  QTimer::singleShot(300, [&] { m.DoCommand(Command::kPause); });  // events still come
  m.DoCommand(Command::kRun);

  ASSERT_GE(log.times.size(), 3u);
  for (size_t i = 1; i + 1 < log.times.size(); ++i) {
    EXPECT_TRUE(log.during_run[i]);
    // 20 ms apart on the main window's own clock.
    EXPECT_GE(log.times[i] - log.times[i - 1], 20.0) << i;
  }
  // The refresh after the run always comes.
  EXPECT_FALSE(log.during_run.back());
  // Far more emulated time passed than the refreshes show: 37.853 ms each.
  EXPECT_GT(f.machine().state().time_ms, 40 * log.times.size());
}

TEST(RunFromGuiTest, APacedRunRefreshesAtEachRefreshPoint) {
  GuiFixture f;
  f.Start();
  TFMain& m = f.main();
  RefreshLog log(m);
  m.RegisterWindow(kWindowCurrentWristapp, log);
  // 200 ms: the run loop's refresh points come every ten 128-tick passes
  // (39.0625 ms), five of them, then the refresh after the run.
  m.run_control().SetTimeLimit(200);
  m.DoCommand(Command::kRun);
  EXPECT_EQ(log.times.size(), 6u);
  EXPECT_FALSE(log.during_run.back());
}

}  // namespace
}  // namespace orvane
