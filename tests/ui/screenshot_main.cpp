// Pictures of the windows running the demo firmware, taken on a real X
// server. They are written to the build directory for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/watch_time.h"
#include "cpu/disassembler.h"
#include "cpu/labels.h"
#include "devices/buzzer/buzzer_window.h"
#include "devices/clock_timer/clock_timer_window.h"
#include "devices/display/buttons.h"
#include "devices/display/display_window.h"
#include "devices/ports/ports_window.h"
#include "devices/stopwatch/stopwatch_window.h"
#include "devices/svd/svd_window.h"
#include "devices/usb/usb_window.h"
#include "link/watch_link.h"
#include "machine/debug/breakpoints.h"
#include "machine/machine.h"
#include "platform/file_system.h"
#include "scripting/script_window.h"
#include "tests/support/wristapp_fixtures.h"
#include "tests/ui/gui_fixture.h"
#include "ui/about_box.h"
#include "ui/break_cond_dialog.h"
#include "ui/break_window.h"
#include "ui/cpu_window.h"
#include "ui/main_window.h"
#include "ui/progress_window.h"
#include "ui/system_window.h"
#include "ui/viewer_window.h"
#include "wristapp/current_wristapp_window.h"
#include "wristapp/disassembly_listing.h"
#include "wristapp/end_loading_window.h"
#include "wristapp/manage_wristapp_window.h"
#include "wristapp/report_window.h"
#include "wristapp/source_lines.h"
#include "wristapp/wristapp_manager.h"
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

std::string FileBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool Save(const QImage& image, const char* name) {
  QDir().mkpath(ORVANE_SCREENSHOT_DIR);
  const QString path = QString(ORVANE_SCREENSHOT_DIR) + "/" + name;
  const bool ok = image.save(path, "PNG");
  std::printf("%s %s\n", ok ? "wrote" : "could not write", path.toUtf8().constData());
  return ok;
}

// The light grey and white pixels of a window's title bar on the screen
// (its frame above the client area, as the window manager drew it): not the
// bar's own colours, which grow with its width.
int LightPixelsOfTitleBar(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const int height = window.geometry().top() - frame.top();
  const QImage bar = QGuiApplication::primaryScreen()
                         ->grabWindow(0, frame.x(), frame.y(), frame.width(), height)
                         .toImage();
  int light = 0;
  for (int y = 0; y < bar.height(); ++y) {
    for (int x = 0; x < bar.width(); ++x) {
      const QColor pixel = bar.pixelColor(x, y);
      if (pixel.lightness() > 200 && pixel.hslSaturation() < 60) ++light;
    }
  }
  return light;
}

// The same once the window manager has framed the window and finished
// drawing the bar: two looks 100 ms apart that agree (under load the frame
// may not be there yet at the first look, or still be drawn), within about
// ten seconds.
int SettledLightPixelsOfTitleBar(const QWidget& window) {
  int last = LightPixelsOfTitleBar(window);
  for (int tries = 0; tries < 100; ++tries) {
    QTest::qWait(100);
    const int now = LightPixelsOfTitleBar(window);
    if (now == last && now > 0) return now;
    last = now;
  }
  return last;
}

// The address of a label, 0 when there is none.
int AddressOf(const Labels& labels, const std::string& name) {
  for (int a = 0; a < 0x10000; ++a) {
    if (labels.At(a) == name) return a;
  }
  return 0;
}

// The demo firmware as the program directory's ROM, when it is built.
bool UseDemo(GuiFixture& f) {
  if (!std::filesystem::exists(ORVANE_DEMO_ROM)) return false;
  f.dir().Write("romdump.bin", FileBytes(ORVANE_DEMO_ROM));
  return true;
}

TEST(ScreenshotTest, MainAndDisplayWindowsRunningTheDemo) {
  const bool demo = std::filesystem::exists(ORVANE_DEMO_ROM);
  GuiFixture f(demo ? testing::kIdleLoop : FacePattern());
  if (demo) UseDemo(f);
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

// The picture at the top of the README (docs/orvane.png): the main window,
// the Main Display and the CPU window side by side, the demo firmware
// paused after running a few seconds with its labels and its line table,
// cut from the screen to the windows' frames. Copy
// build/screenshots/orvane.png to docs/ to renew it.
TEST(ScreenshotTest, TheReadmePicture) {
  GuiFixture f;
  if (!UseDemo(f)) GTEST_SKIP() << "the demo firmware is not built";
  f.dir().Write("Orvn.cfg",
                "[Main]\nLeft=0\nTop=0\nWidth=586\nHeight=165\n"
                "[Display]\nVisible=1\nLeft=600\nTop=0\n"
                "[CPU]\nVisible=1\nLeft=0\nTop=180\n");
  f.Build();
  const std::filesystem::path build =
      std::filesystem::path(ORVANE_DEMO_ROM).parent_path().parent_path();
  f.gui().labels().LoadLabels(HostDisk(), (build / "labels.cfg").string());
  ASSERT_TRUE(f.gui().emulator().source_lines().Add((build / "lines.cfg").string()));
  f.Start();
  f.gui().about().hide();
  QWidget* const windows[] = {&f.main(), &f.gui().display(), &f.gui().cpu()};
  for (QWidget* window : windows) ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

  // Past the start-up, then a time of day to read on the face, and a stop
  // at a breakpoint where the time of day is redrawn.
  QTimer::singleShot(300, [&] { f.main().DoCommand(Command::kPause); });
  f.main().DoCommand(Command::kRun);
  SetWatchTime(f.machine().state(), 10, 8, 27);
  QTimer::singleShot(1500, [&] { f.main().DoCommand(Command::kPause); });
  f.main().DoCommand(Command::kRun);
  const int refresh = AddressOf(f.gui().labels(), "time_refresh");
  ASSERT_NE(refresh, 0);
  ToggleBreakHere(f.main().run_control().breakpoints(), refresh, "time_refresh");
  f.main().DoCommand(Command::kRun);
  QTest::qWait(300);

  // Each window whole on the screen and none over another, so the picture
  // shows all three.
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  QRect all;
  for (QWidget* window : windows) {
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << window->windowTitle().toStdString();
    for (QWidget* other : windows) {
      if (other != window) {
        EXPECT_FALSE(frame.intersects(other->frameGeometry()));
      }
    }
    all |= frame;
  }
  // The screen between the frames is left out (transparent).
  QImage picture = QGuiApplication::primaryScreen()
                       ->grabWindow(0, all.x(), all.y(), all.width(), all.height())
                       .toImage()
                       .convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QPoint at = all.topLeft() + QPoint(x, y);
      bool framed = false;
      for (QWidget* window : windows) framed = framed || window->frameGeometry().contains(at);
      if (!framed) picture.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
  }
  EXPECT_TRUE(Save(picture, "orvane.png"));
  for (const std::string& error : f.messages().errors) {
    EXPECT_EQ(error, "Could not open labels.cfg");  // as it may be, in the current directory
  }
}

// The memory and EEPROM viewers and the System window over the demo's
// System_Read.cfg, after the chronograph was started and stopped.
TEST(ScreenshotTest, ViewersAndSystemWindowRunningTheDemo) {
  GuiFixture f;
  if (!UseDemo(f)) GTEST_SKIP() << "the demo firmware is not built";
  f.dir().Write("System_Read.cfg", FileBytes(ORVANE_DEMO_SYSTEM_CONFIG));
  f.dir().Write("Orvn.cfg",
                "[Main]\nWidth=560\nHeight=120\n[Display]\nVisible=0\n[CPU]\nVisible=0\n"
                "[Memory]\nVisible=1\nLeft=0\nTop=150\nBookmark1=192\nBookmark2=198\n"
                "Bookmark3=206\nBookmark4=1\n"
                "[Eeprom]\nVisible=1\nLeft=0\nTop=480\nBookmark1=127\n"
                "[System]\nVisible=1\nLeft=590\nTop=0\nWidth=430\nHeight=560\n"
                "DescriptionSize=230\nValueSize=90\n");
  f.Start();
  f.gui().about().hide();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.gui().memory()));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.gui().eeprom()));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.gui().system()));
  QTest::mouseClick(f.gui().memory().findChild<QWidget*>("PBBook1"), Qt::LeftButton);
  QTest::mouseClick(f.gui().eeprom().findChild<QWidget*>("PBBook1"), Qt::LeftButton);
  // The last line of the RAM page holds the small dot-matrix set's last
  // codes: the accented letters and signs, and the glyphs without a character.
  for (int i = 0; i < 16; ++i) f.machine().state().ram[0xF0 + i] = static_cast<uint8_t>(70 + i);

  // MODE, START and START again: the chronograph runs and its stopped time
  // goes to the EEPROM.
  Ports& ports = f.machine().ports();
  const std::pair<int, WatchButton> presses[] = {
      {300, kButtonMode}, {700, kButtonStart}, {1900, kButtonStart}};
  for (const auto& [at, button] : presses) {
    QTimer::singleShot(at, [&ports, button = button] { PressButton(ports, button); });
    QTimer::singleShot(at + 150, [&ports, button = button] { ReleaseButton(ports, button); });
  }
  QTimer::singleShot(2600, [&] { f.main().DoCommand(Command::kPause); });
  f.main().DoCommand(Command::kRun);
  QTest::qWait(300);
  f.gui().system().grid()->selectRow(2);
  QTest::qWait(100);

  EXPECT_TRUE(Save(f.gui().memory().grab().toImage(), "memory_window.png"));
  EXPECT_TRUE(Save(f.gui().eeprom().grab().toImage(), "eeprom_window.png"));
  EXPECT_TRUE(Save(f.gui().system().grab().toImage(), "system_window.png"));
  EXPECT_TRUE(
      Save(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), "viewers_screen.png"));
  // The LCD page in the segment set, and the SFRs in the big set.
  QTest::mouseClick(f.gui().memory().findChild<QWidget*>("PBBook2"), Qt::LeftButton);
  QTest::mouseClick(f.gui().memory().findChild<QWidget*>("RBSegment"), Qt::LeftButton);
  QTest::qWait(100);
  EXPECT_TRUE(Save(f.gui().memory().grab().toImage(), "memory_window_lcd.png"));
  QTest::mouseClick(f.gui().memory().findChild<QWidget*>("PBBook3"), Qt::LeftButton);
  QTest::mouseClick(f.gui().memory().findChild<QWidget*>("RBBigDotMatrix"), Qt::LeftButton);
  QTest::qWait(100);
  EXPECT_TRUE(Save(f.gui().memory().grab().toImage(), "memory_window_sfr.png"));
  for (const std::string& error : f.messages().errors) {
    EXPECT_EQ(error, "Could not open labels.cfg");  // as it may be, in the current directory
  }
}

TEST(ScreenshotTest, DeviceWindowsRunningTheDemo) {
  GuiFixture f;
  if (!UseDemo(f)) GTEST_SKIP() << "the demo firmware is not built";
  // Each device window where it does not cover another one.
  f.dir().Write("Orvn.cfg",
                "[Main]\nWidth=560\nHeight=200\n[Display]\nLeft=0\nTop=240\n"
                "[CPU]\nVisible=0\n[ClockTimer]\nVisible=1\nLeft=580\nTop=30\n"
                "[StopWatch]\nVisible=1\nLeft=620\nTop=200\n"
                "[Ports]\nVisible=1\nLeft=410\nTop=240\n"
                "[Buzzer]\nVisible=1\nLeft=620\nTop=420\n"
                "[SVD]\nVisible=1\nLeft=0\nTop=500\n");
  f.Start();
  f.gui().about().hide();
  f.gui().usb().move(410, 660);
  f.main().DoCommand(Command::kOpenWindow, kWindowUsb);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.gui().usb()));

  // The chronograph running, the lamp on, a battery level: every window has
  // something to show.
  QTimer::singleShot(300, [&] { f.machine().ports().SetInputLine(kLineMode, 0); });
  QTimer::singleShot(400, [&] { f.machine().ports().SetInputLine(kLineMode, 1); });
  QTimer::singleShot(600, [&] { f.machine().ports().SetInputLine(kLineStart, 0); });
  QTimer::singleShot(700, [&] { f.machine().ports().SetInputLine(kLineStart, 1); });
  QTimer::singleShot(1500, [&] { f.machine().ports().SetInputLine(kLineLight, 0); });
  QTimer::singleShot(2000, [&] { f.main().DoCommand(Command::kPause); });
  QSlider* level = f.Child<QSlider>(f.gui().svd(), "TrackBarLevel");
  for (int i = 0; i < 9; ++i) QTest::keyClick(level, Qt::Key_Right);  // committed by Run
  f.main().DoCommand(Command::kRun);
  QTest::qWait(300);

  const struct {
    QWidget* window;
    const char* file;
  } shots[] = {
      {&f.gui().clock_timer(), "clock_timer_window.png"},
      {&f.gui().stopwatch(), "stopwatch_window.png"},
      {&f.gui().ports(), "ports_window.png"},
      {&f.gui().buzzer(), "buzzer_window.png"},
      {&f.gui().svd(), "svd_window.png"},
      {&f.gui().usb(), "usb_window.png"},
  };
  for (const auto& shot : shots) {
    EXPECT_TRUE(shot.window->isVisible()) << shot.file;
    EXPECT_TRUE(Save(shot.window->grab().toImage(), shot.file));
  }
  EXPECT_TRUE(Save(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), "device_screen.png"));
  f.machine().ports().SetInputLine(kLineLight, 1);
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
      HostDisk(),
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
      HostDisk(),
      (std::filesystem::path(ORVANE_DEMO_ROM).parent_path().parent_path() / "labels.cfg").string());
  const int refresh = AddressOf(f.gui().labels(), "time_refresh");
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
  // A switched-off breakpoint two lines on: a ring in the code list's margin.
  const int later =
      f.gui().cpu().findChild<QListWidget*>("LDisAsm")->item(3)->data(Qt::UserRole).toInt();
  ToggleBreakHere(list, later, "later, off");
  list.SetEnabled(2, false);
  f.gui().cpu().RepaintCodeList();
  f.gui().breakpoints().Refresh();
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

  // The name box of Add shows its title whole beside the window manager's
  // buttons: its title bar at its own size shows as many light pixels (the
  // letters, the buttons' marks) as when the box is made wide, where nothing
  // is cut; a title cut short ("New B...kpoint") shows fewer.
  QTimer::singleShot(300, [&] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle().toStdString(), "New Breakpoint");
    EXPECT_TRUE(Save(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                     "new_breakpoint_screen.png"));
    const int at_own_size = SettledLightPixelsOfTitleBar(*box);
    box->resize(600, box->height());
    for (int tries = 0; tries < 30 && box->frameGeometry().width() < 600; ++tries) {
      QTest::qWait(100);
    }
    const int wide = SettledLightPixelsOfTitleBar(*box);
    std::printf("light pixels of the title bar: %d at its size, %d wide\n", at_own_size, wide);
    EXPECT_GT(wide, 0);
    EXPECT_NEAR(at_own_size, wide, wide / 40);
    static_cast<QDialog*>(box)->reject();
  });
  QTest::mouseClick(f.gui().breakpoints().findChild<QPushButton*>("BAdd"), Qt::LeftButton);
}

// The transfer holds the event loop, so the progress window must be on the
// screen, bar and all, by the time its first block is read, not once the
// transfer is over. Halfway through "Get ROM" the screen shows what the
// window draws.
TEST(ScreenshotTest, TheProgressWindowShowsWhileTheWatchIsRead) {
  GuiFixture f;
  f.watch().PlugIn();
  f.Start();
  f.gui().about().hide();
  QTest::qWait(200);
  struct Halfway : TransferProgress {
    explicit Halfway(TFProgress& p) : window(p) {}
    void Start(const std::string& message) override { window.Start(message); }
    void SetPosition(int percent) override {
      window.SetPosition(percent);
      if (percent != 50) return;
      const QRect inner = window.geometry();
      on_screen = QGuiApplication::primaryScreen()
                      ->grabWindow(0, inner.x(), inner.y(), inner.width(), inner.height())
                      .toImage()
                      .convertToFormat(QImage::Format_RGB32);
      drawn = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    void Close() override { window.Close(); }
    TFProgress& window;
    QImage on_screen, drawn;
  } halfway(f.gui().progress());
  f.gui().watch_link().SetProgress(halfway);
  f.main().DoCommand(Command::kGetRom);

  ASSERT_FALSE(halfway.drawn.isNull());
  ASSERT_EQ(halfway.on_screen.size(), halfway.drawn.size());
  int same = 0;
  for (int y = 0; y < halfway.drawn.height(); ++y) {
    for (int x = 0; x < halfway.drawn.width(); ++x) {
      same += halfway.on_screen.pixel(x, y) == halfway.drawn.pixel(x, y);
    }
  }
  EXPECT_GT(same, halfway.drawn.width() * halfway.drawn.height() * 9 / 10);
  EXPECT_TRUE(Save(halfway.on_screen, "progress.png"));
}

// The Script window after the chronograph's test of examples/scripts ran in
// it, the Main Display beside it with the chronograph stopped.
TEST(ScreenshotTest, ScriptWindowAfterTheChronographsTest) {
  GuiFixture f;
  if (!UseDemo(f)) GTEST_SKIP() << "the demo firmware is not built";
  f.dir().Write("Orvn.cfg", "[Main]\nWidth=560\nHeight=200\n[Display]\nLeft=0\nTop=240\n");
  f.Start();
  f.gui().about().hide();
  TFScript& script = f.gui().script();
  script.move(420, 240);
  script.RunFile(ORVANE_EXAMPLE_SCRIPTS "/chronograph_test.lua");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&script));
  QTest::qWait(200);
  const std::string lines =
      f.Child<QPlainTextEdit>(script, "MemoScript")->toPlainText().toStdString();
  EXPECT_NE(lines.find("ok   stopped, it keeps its time"), std::string::npos) << lines;
  EXPECT_NE(lines.find("chronograph_test.lua ended with os.exit(0)"), std::string::npos) << lines;
  EXPECT_TRUE(Save(script.grab().toImage(), "script_window.png"));
  EXPECT_TRUE(Save(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), "script_screen.png"));
}

}  // namespace
}  // namespace orvane
