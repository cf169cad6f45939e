// The wristapp developer's loop in the desktop program, on a real X server
// under a window manager, as a user clicks it: the Wristapp manager installs
// the counter and the countdown the build assembled, MODE on the Main
// Display goes to the counter, the Current Wristapp window shows mode 2 and
// its state, its state stop halts the watch at the counter's state manager,
// and the CPU window names and shows that line of counter.s, its call stack
// the firmware's lines. A picture of the screen lands in the build
// directory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "devices/display/display_window.h"
#include "machine/machine.h"
#include "tests/ui/gui_fixture.h"
#include "ui/about_box.h"
#include "ui/cpu_window.h"
#include "ui/main_window.h"
#include "wristapp/current_wristapp.h"
#include "wristapp/current_wristapp_window.h"
#include "wristapp/manage_wristapp_window.h"
#include "wristapp/wristapp_manager.h"
#include "wristapp/wristapp_monitor.h"

namespace orvane {
namespace {

using testing::GuiFixture;

const std::string kExamples = ORVANE_EXAMPLES_DIR "/";
const std::string kSources = ORVANE_EXAMPLES_SOURCE_DIR "/";

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The label's address in the example's labels file, or -1.
int LabelAddress(const std::string& example, const std::string& name) {
  std::ifstream in(kExamples + example + ".labels");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(name + "=", 0) == 0) return std::stoi(line.substr(name.size() + 1), nullptr, 16);
  }
  return -1;
}

// The number of the source line after the label's own line, where its first
// instruction stands.
int LineAfterLabel(const std::string& file, const std::string& label) {
  std::ifstream in(kSources + file);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line == label + ":") return number + 1;
  }
  return -1;
}

// Answers the manager's next open dialog with the file.
void AnswerOpenDialog(const std::string& file) {
  QTimer::singleShot(0, [file] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "no open dialog for " << file;
    dialog->selectFile(QString::fromStdString(file));
    QMetaObject::invokeMethod(dialog, "accept");
  });
}

// Holds a button of the Main Display down from at_ms to at_ms + hold_ms of
// the run that follows, as a mouse press and release on it.
void Hold(QPushButton* button, int at_ms, int hold_ms = 150) {
  QTimer::singleShot(at_ms, [button] { QTest::mousePress(button, Qt::LeftButton); });
  QTimer::singleShot(at_ms + hold_ms, [button] { QTest::mouseRelease(button, Qt::LeftButton); });
}

// Runs the watch (F9) until Pause at ms, or until a stop ends the run.
void RunFor(GuiFixture& f, int ms) {
  QTimer::singleShot(ms, [&f] { f.main().DoCommand(Command::kPause); });
  f.main().DoCommand(Command::kRun);
}

std::string Cell(QTableWidget* grid, int row) {
  const QTableWidgetItem* item = grid->item(row, 2);
  return item ? item->text().toStdString() : "";
}

TEST(WristappLoopTest, InstallMoveToTheCounterAndStopAtItsStateManagerOnItsSourceLine) {
  if (!std::filesystem::exists(ORVANE_DEMO_ROM)) GTEST_SKIP() << "the demo firmware is not built";
  GuiFixture f;
  f.dir().Write("romdump.bin", FileBytes(ORVANE_DEMO_ROM));
  f.dir().Write("Orvn.cfg",
                "[Main]\nLeft=0\nTop=0\nWidth=586\nHeight=165\n"
                "[Display]\nVisible=1\nLeft=600\nTop=0\n"
                "[CPU]\nVisible=1\nLeft=0\nTop=190\n"
                "[CurrentWristapp]\nVisible=1\nLeft=600\nTop=270\nWidth=600\nHeight=420\n");
  f.Build();
  // The firmware's line table, as the program reads it from the directory
  // it is started in; the wristapps' come with their install.
  const std::filesystem::path build =
      std::filesystem::path(ORVANE_DEMO_ROM).parent_path().parent_path();
  ASSERT_TRUE(f.gui().emulator().source_lines().Add((build / "lines.cfg").string()));
  f.Start();
  f.gui().about().hide();
  TFCPU& cpu = f.gui().cpu();
  TFDisplay& display = f.gui().display();
  TFCurrentWristapp& current = f.gui().current_wristapp();
  for (QWidget* window : {static_cast<QWidget*>(&f.main()), static_cast<QWidget*>(&cpu),
                          static_cast<QWidget*>(&display), static_cast<QWidget*>(&current)}) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << window->objectName().toStdString();
  }
  RunFor(f, 300);  // past the firmware's start-up

  // File > Load wristapps: Add the counter and the countdown, then Load.
  TFManageWristapp& manager = f.gui().manage_wristapp();
  QTimer::singleShot(0, [&] {
    for (const char* app : {"counter.app", "countdown.app"}) {
      AnswerOpenDialog(kExamples + app);
      QTest::mouseClick(f.Child<QToolButton>(manager, "SBAdd"), Qt::LeftButton);
    }
    EXPECT_EQ(f.Child<QListWidget>(manager, "ListWristapps")->count(), 2);
    QTest::mouseClick(f.Child<QPushButton>(manager, "BtLoad"), Qt::LeftButton);
  });
  f.main().DoCommand(Command::kLoadWristapps);
  ASSERT_EQ(f.gui().wristapps().count(), 2);
  ASSERT_TRUE(f.gui().wristapps().list()[0].Installed);

  // The loaded notice's seconds, then MODE, a run each press, past the
  // chronograph to the counter: mode 2.
  RunFor(f, 4500);
  QPushButton* mode = f.Child<QPushButton>(display, "BMode");
  QPushButton* start = f.Child<QPushButton>(display, "BStart");
  QTableWidget* grid = f.Child<QTableWidget>(current, "SGCurrentWristapp");
  for (int presses = 0; presses < 8 && Cell(grid, 0) != "2"; ++presses) {
    Hold(mode, 200);
    RunFor(f, 1000);
  }
  ASSERT_EQ(Cell(grid, 0), "2");  // CORECurrentMode
  EXPECT_EQ(Cell(grid, 1), std::to_string(f.machine().state().ram[kCoreCurrentState - 0xF000]));
  const int state_manager = LabelAddress("counter", "counter_state_manager");
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04X", state_manager);
  EXPECT_EQ(Cell(grid, 6), hex);  // Application Mode State Manager Address

  // Its state stop (mode 2, the number the box starts with), then START.
  QTest::mouseClick(f.Child<QCheckBox>(current, "CBStopState"), Qt::LeftButton);
  ASSERT_TRUE(f.gui().monitor().settings().state_stop);
  Hold(start, 300);
  RunFor(f, 3000);
  QTest::qWait(400);  // the release, after the stop
  EXPECT_EQ(f.gui().monitor().stops(), 1u);
  EXPECT_EQ(f.machine().state().cpu.regs.pc, state_manager);
  EXPECT_EQ(Cell(grid, 0), "2");

  // The CPU window names the line of counter.s and shows it in green, from
  // the line table the build wrote beside the counter's code.
  const int line = LineAfterLabel("counter.s", "counter_state_manager");
  ASSERT_GT(line, 0);
  QLabel* caption = f.Child<QLabel>(cpu, "LSourceLine");
  EXPECT_EQ(caption->text().toStdString(), "Source of PC: counter.s:" + std::to_string(line));
  QListWidget* source = f.Child<QListWidget>(cpu, "LBSource");
  const QListWidgetItem* middle = source->item(kSourceLinesShown / 2);
  EXPECT_EQ(middle->text().toStdString().substr(0, 7),
            std::string(5 - std::to_string(line).size(), ' ') + std::to_string(line) + "  ");
  EXPECT_NE(middle->text().indexOf("CORE_CURRENT_EVENT"), -1) << middle->text().toStdString();
  EXPECT_EQ(middle->background().color(), QColor(0xC0, 0xFF, 0xC0));
  // The firmware called it: its frames name the firmware's lines.
  QListWidget* calls = f.Child<QListWidget>(cpu, "LBCallStack");
  ASSERT_GT(calls->count(), 0);
  EXPECT_NE(calls->item(0)->text().indexOf(" core.s:"), -1) << calls->item(0)->text().toStdString();

  QTest::qWait(300);
  const QString dir = ORVANE_SCREENSHOT_DIR;
  QDir().mkpath(dir);
  EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(dir + "/wristapp_loop.png"));
  EXPECT_TRUE(cpu.grab().save(dir + "/cpu_window_source.png"));
}

}  // namespace
}  // namespace orvane
