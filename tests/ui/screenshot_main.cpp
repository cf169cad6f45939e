// Pictures of the main window and the watch display running the demo
// firmware, taken on a real X server. They are written to the build
// directory for a person to look at.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cpu/disassembler.h"
#include "cpu/labels.h"
#include "devices/display/display_window.h"
#include "machine/debug/breakpoints.h"
#include "tests/support/wristapp_fixtures.h"
#include "tests/ui/gui_fixture.h"
#include "ui/about_box.h"
#include "ui/break_cond_dialog.h"
#include "ui/break_window.h"
#include "ui/cpu_window.h"
#include "ui/main_window.h"
#include "wristapp/current_wristapp_window.h"
#include "wristapp/disassembly_listing.h"
#include "wristapp/end_loading_window.h"
#include "wristapp/manage_wristapp_window.h"
#include "wristapp/report_window.h"
#include "wristapp/wristapp_monitor.h"

namespace orvane {
namespace {

using testing::GuiFixture;

// Without the demo firmware: a face with every kind of element lit, written
// byte by byte into LCD RAM, then an idle loop.
std::string FacePattern() {
  std::ostringstream s;
  s << ".org 0\n.dw start\n.org 0x100\nstart:\n";
  auto put = [&s](int page, int column, int value) {
    s << "  LD HL, " << 0xF800 + 0x100 * page + column << "\n  LD [HL], " << value << "\n";
  };
  put(0, 0, 0x02);  // chime
  put(0, 1, 0x0D);  // "LAP"
  put(1, 1, 0x0F);  // repeat, timer, arrow, chrono
  put(2, 1, 0x22);  // moon, alarm
  for (int i = 0; i < 12; ++i) put(0, 2 + i, i % 2 ? 0x0A : 0x15);
  for (int d = 0; d < 6; ++d) {
    put(0, 15 + 5 * d, 0x0A);
    put(0, 16 + 5 * d, 0x1F);
    put(0, 17 + 5 * d, 0x0A);
  }
  put(0, 24, 0x14);
  put(0, 34, 0x14);
  for (int i = 0; i < 42; ++i) {
    put(1, 2 + i, i % 2 ? 0x0A : 0x15);
    put(2, 2 + i, i % 2 ? 0x15 : 0x2A);
  }
  s << "idle: JRS idle\n";
  return s.str();
}

bool Save(const QImage& image, const char* name) {
  QDir().mkpath(ORVANE_SCREENSHOT_DIR);
  const QString path = QString(ORVANE_SCREENSHOT_DIR) + "/" + name;
  const bool ok = image.save(path, "PNG");
  std::printf("%s %s\n", ok ? "wrote" : "could not write", path.toUtf8().constData());
  return ok;
}

TEST(ScreenshotTest, MainAndDisplayWindowsRunningTheDemo) {
  const bool demo = std::filesystem::exists(ORVANE_DEMO_ROM);
  GuiFixture f(demo ? testing::kIdleLoop : FacePattern());
  if (demo) {
    std::ifstream in(ORVANE_DEMO_ROM, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    f.dir().Write("romdump.bin", bytes.str());
  }
  // Side by side.
  f.dir().Write("Orvn.cfg", "[Main]\nWidth=560\nHeight=200\n[Display]\nLeft=0\nTop=240\n");
  f.Start();
  f.gui().about().hide();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.main()));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.gui().display()));

  QTimer::singleShot(2000, [&] { f.main().DoCommand(Command::kPause); });
  f.main().DoCommand(Command::kRun);
  QTest::qWait(300);

  const QImage display = f.gui().display().grab().toImage();
  EXPECT_TRUE(Save(f.main().grab().toImage(), "main_window.png"));
  EXPECT_TRUE(Save(display, "display_window.png"));
  EXPECT_TRUE(Save(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), "screen.png"));
  // At its smallest the window cuts the status panels off at its edge.
  f.main().resize(1, 1);
  QTest::qWait(300);
  EXPECT_TRUE(Save(f.main().grab().toImage(), "main_window_narrow.png"));
  EXPECT_FALSE(f.messages().errors.size() > 1) << f.messages().errors.back();  // labels.cfg only

  // Something of the face is lit.
  int lit = 0;
  for (int y = 0; y < 175; ++y) {
    for (int x = 0; x < 299; ++x) lit += display.pixelColor(x, y) == QColor(0, 0, 0);
  }
  EXPECT_GT(lit, 100);
}

// The manager with two wristapps and a task, and the notice after its Load.
TEST(ScreenshotTest, WristappManagerAndTheLoadedNotice) {
  GuiFixture f;
  f.dir().Write("Orvn.cfg", "[ManageWristapp]\nLeft=20\nTop=20\n");
  f.Start();
  f.gui().about().hide();
  for (const auto& app : {testing::App("Hello world").Code(0x300).Database(0x40).Asd(0x20),
                          testing::App("Countdown").Code(0x180).Asd(0x10)}) {
    for (const auto& file : testing::AppFiles(app)) f.dir().Write(file.name, file.bytes);
    f.gui().wristapps().AddWristappFile(f.dir().File(app.name + ".app"));
  }
  for (const auto& file : testing::TaskFiles("Hourly beep", 0x60)) {
    f.dir().Write(file.name, file.bytes);
  }
  f.gui().wristapps().ChoosePeriodicTaskFile(f.dir().File("Hourly beep.tsk"));
  f.gui().wristapps().CheckWristappLimits();

  TFManageWristapp& manager = f.gui().manage_wristapp();
  manager.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&manager));
  QTest::qWait(200);
  EXPECT_TRUE(Save(manager.grab().toImage(), "wristapp_manager.png"));
  EXPECT_TRUE(Save(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                   "wristapp_manager_screen.png"));

  QTest::mouseClick(f.Child<QPushButton>(manager, "BtLoad"), Qt::LeftButton);
  TFEndLoading& notice = f.gui().end_loading();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&notice));
  QTest::qWait(200);
  EXPECT_TRUE(Save(notice.grab().toImage(), "end_loading.png"));
  EXPECT_TRUE(
      Save(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), "end_loading_screen.png"));
}

// The demo firmware stopped by the Current Wristapp window where the
// chronograph's state manager begins, and the Report window with the
// wristapp report and a listing of that state manager.
TEST(ScreenshotTest, CurrentWristappAndReportOnTheDemo) {
  if (!std::filesystem::exists(ORVANE_DEMO_ROM)) GTEST_SKIP() << "no demo firmware";
  GuiFixture f;
  std::ifstream in(ORVANE_DEMO_ROM, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  f.dir().Write("romdump.bin", bytes.str());
  f.dir().Write("Orvn.cfg",
                "[CurrentWristapp]\nVisible=1\nLeft=0\nTop=0\n"
                "[Report]\nVisible=1\nLeft=0\nTop=390\nWidth=640\n[CPU]\nVisible=0\n"
                "[Display]\nLeft=650\nTop=0\n[Main]\nLeft=650\nTop=250\n");
  f.Start();
  f.gui().about().hide();
  f.gui().labels().LoadLabels(
      (std::filesystem::path(ORVANE_DEMO_ROM).parent_path().parent_path() / "labels.cfg").string());
  TFCurrentWristapp& monitor = f.gui().current_wristapp();
  TFReport& report = f.gui().report();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&monitor));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&report));

  // The watch runs a while, then MODE enters the chronograph under the
  // state box with number 1.
  QTimer::singleShot(300, [&] { f.main().DoCommand(Command::kPause); });
  f.main().DoCommand(Command::kRun);
  QTest::mouseClick(f.Child<QCheckBox>(monitor, "CBStopState"), Qt::LeftButton);
  for (int i = 0; i < 1; ++i) {
    QTest::mouseClick(f.Child<QToolButton>(monitor, "UDStateDown"), Qt::LeftButton);
  }
  f.machine().ports().SetInputLine(0x544, 0);
  f.main().DoCommand(Command::kRun);
  f.machine().ports().SetInputLine(0x544, 1);
  EXPECT_EQ(f.gui().monitor().stops(), 1u);

  report.AppendWristappReport();
  const int state_manager = f.machine().state().cpu.regs.pc;
  char range[16];
  std::snprintf(range, sizeof range, "%X", state_manager);
  report.AppendReportLine("");
  Disassembler disassembler(f.machine().bus(), f.machine().instruction_table(), f.gui().labels());
  report.AppendLines(DisassemblyListing(disassembler, f.gui().labels(),
                                        {state_manager, true, state_manager + 0x18, 0}));
  QTest::qWait(300);
  EXPECT_TRUE(Save(monitor.grab().toImage(), "current_wristapp.png"));
  EXPECT_TRUE(Save(report.grab().toImage(), "report.png"));
  EXPECT_TRUE(Save(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                   "current_wristapp_screen.png"));
}

// The CPU and Breakpoints windows after the demo stopped at a breakpoint on
// the time of day's refresh, and the condition dialog.
TEST(ScreenshotTest, CpuAndBreakpointsWindowsAtAStop) {
  if (!std::filesystem::exists(ORVANE_DEMO_ROM)) GTEST_SKIP() << "no demo firmware";
  GuiFixture f;
  std::ifstream in(ORVANE_DEMO_ROM, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  f.dir().Write("romdump.bin", bytes.str());
  f.dir().Write("Orvn.cfg",
                "[Main]\nWidth=560\nHeight=120\n[CPU]\nTop=160\n[Break]\nVisible=1\nLeft=0\n"
                "Top=570\n[Display]\nLeft=600\nTop=160\n");
  f.Build();
  f.gui().labels().LoadLabels(
      (std::filesystem::path(ORVANE_DEMO_ROM).parent_path().parent_path() / "labels.cfg").string());
  const int refresh = [&] {
    for (int a = 0; a < 0x10000; ++a) {
      if (f.gui().labels().At(a) == "time_refresh") return a;
    }
    return 0;
  }();
  ASSERT_NE(refresh, 0);
  f.Start();
  f.gui().about().hide();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.gui().cpu()));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.gui().breakpoints()));
  BreakpointList& list = f.main().run_control().breakpoints();
  list.Add("time refresh");
  BreakCondition at;
  at.low = at.high = static_cast<uint32_t>(refresh);
  list.AddCondition(0, at);
  list.Add("in RAM");
  list.AddCondition(1, BreakCondition{});
  f.gui().breakpoints().Refresh();
  f.main().DoCommand(Command::kRun);  // stops at the refresh
  f.gui().breakpoints().findChild<QListWidget*>("LBBreak")->setCurrentRow(1);
  QTest::qWait(300);
  EXPECT_TRUE(Save(f.gui().cpu().grab().toImage(), "cpu_window.png"));
  EXPECT_TRUE(Save(f.gui().breakpoints().grab().toImage(), "break_window.png"));
  EXPECT_TRUE(Save(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), "cpu_screen.png"));

  TFBreakCond* dialog = f.gui().breakpoints().findChild<TFBreakCond*>();
  ASSERT_NE(dialog, nullptr);
  QTimer::singleShot(300, [&] {
    EXPECT_TRUE(Save(dialog->grab().toImage(), "break_cond_dialog.png"));
    EXPECT_TRUE(
        Save(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), "break_cond_screen.png"));
    dialog->reject();
  });
  BreakCondition edited = list[0].conditions[0];
  dialog->Edit(edited);
}

}  // namespace
}  // namespace orvane
