// Orvn.cfg: the INI text kept line by line, the kept sections, and the whole
// file as the program reads it at start and writes it at exit.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "devices/display/display_window.h"
#include "platform/file_system.h"
#include "platform/ini_file.h"
#include "tests/ui/gui_fixture.h"
#include "ui/cpu_window.h"
#include "ui/main_window.h"
#include "ui/options_dialog.h"
#include "ui/window_list.h"
#include "ui/window_place.h"
#include "wristapp/report_window.h"

namespace orvane {
namespace {

using testing::GuiFixture;

// Exercises the settings text at two levels. The section test needs no window: Ini parses a
// literal, KeptSection objects read from that IniFile and write into another, and the resulting
// text is compared whole. The other tests go through GuiFixture, where Start reads Orvn.cfg from
// the fixture's directory, so a test that wants settings must write the file before that call.
// Closing the main window writes the file again, so its text is examined only after close().
IniFile Ini(const std::string& text) {
  IniFile ini;
  ini.Parse(text);
  return ini;
}

TEST(KeptSectionTest, WritesBackWhatWasReadAndDefaultsForTheRest) {
  const IniFile in =
      Ini("[Memory]\n"
          "Bookmark1=192\n"
          "Visible=word\n"
          "[ManageWristapp]\n"
          "MemoDirWristapp=/apps/ x\n");
  IniFile out;
  KeptSection memory(SectionLayoutOf(kWindowMemory));
  KeptSection manager(SectionLayoutOf(kWindowManageWristapp));
  memory.ReadSettings(in);
  manager.ReadSettings(in);
  memory.WriteSettings(out);
  manager.WriteSettings(out);
  EXPECT_EQ(out.Text(),
            "[Memory]\nVisible=0\nTop=0\nLeft=0\nBookmark1=192\nBookmark2=0\nBookmark3=0\n"
            "Bookmark4=0\n"
            "[ManageWristapp]\nVisible=0\nWidth=600\nHeight=380\nTop=0\nLeft=0\n"
            "MemoDirWristapp=/apps/ x\nMemoDirPeriodicTask=\n");
}

// The sections and keys of a file written from scratch, in file order.
const std::vector<std::pair<std::string, std::vector<std::string>>> kFreshFile = {
    {"CurrentWristapp",
     {"DescriptionSize", "TypeSize", "ValueSize", "Visible", "Width", "Height", "Top", "Left"}},
    {"System",
     {"AddressSize", "DescriptionSize", "TypeSize", "ValueSize", "Visible", "Width", "Height",
      "Top", "Left"}},
    {"Memory", {"Visible", "Top", "Left", "Bookmark1", "Bookmark2", "Bookmark3", "Bookmark4"}},
    {"Ports", {"Visible", "Top", "Left"}},
    {"StopWatch", {"Visible", "Top", "Left"}},
    {"SVD", {"Visible", "Top", "Left"}},
    {"Eeprom", {"Visible", "Top", "Left", "Bookmark1", "Bookmark2", "Bookmark3", "Bookmark4"}},
    {"Break", {"Visible", "Top", "Left"}},
    {"Buzzer", {"Visible", "Top", "Left"}},
    {"ClockTimer", {"Visible", "Top", "Left"}},
    {"CPU", {"Visible", "Top", "Left"}},
    {"Display", {"Visible", "Top", "Left"}},
    {"Main",
     {"Top", "Left", "Height", "Width", "DirLoadWristApp", "DirWatchDump", "DirPeriodicTsk",
      "DirLoadState", "DirSaveState", "RealTime"}},
    {"Report", {"Visible", "Width", "Height", "Top", "Left"}},
    {"ManageWristapp",
     {"Visible", "Width", "Height", "Top", "Left", "MemoDirWristapp", "MemoDirPeriodicTask"}},
    {"Options", {"Top", "Left", "StateAutoLoadFilename", "StateAutoLoadEnable"}},
};

TEST(ConfigFileTest, WithoutAFileTheDefaultsHoldAndExitWritesEverySection) {
  GuiFixture f;
  f.Start();
  EXPECT_TRUE(f.gui().display().isVisible());
  EXPECT_TRUE(f.main().menus().real_time->isChecked());
  EXPECT_FALSE(f.main().menus().log_active->isChecked());
  // At the corner, 200 x 200 raised to the minimum width; the offscreen
  // platform gives windows a frame, and the size is the frame's.
  EXPECT_EQ(f.main().frameGeometry(), QRect(0, 0, 250, 200));
  f.main().close();

  IniFile ini;
  ASSERT_TRUE(ini.Load(HostDisk(), f.dir().File("Orvn.cfg")));
  std::vector<std::string> expected;
  for (const auto& [section, keys] : kFreshFile) {
    expected.push_back("[" + section + "]");
    for (const std::string& key : keys) expected.push_back(key);
  }
  std::vector<std::string> written;
  for (const std::string& line : ini.lines()) {
    written.push_back(line.front() == '[' ? line : line.substr(0, line.find('=')));
  }
  EXPECT_EQ(written, expected);
  EXPECT_EQ(ini.ReadString("Display", "Visible", ""), "1");
  EXPECT_EQ(ini.ReadString("CPU", "Visible", ""), "1");
  EXPECT_EQ(ini.ReadString("Main", "RealTime", ""), "1");
  EXPECT_EQ(ini.ReadString("Main", "Width", ""), "250");
}

TEST(ConfigFileTest, SettingsAreAppliedAtStartAndWrittenBackWithUnknownLinesKept) {
  GuiFixture f;
  // No state is saved under this name here; the test follows only the name and the enable flag
  // through the options and back to the file.
  const std::string state_file = f.dir().File("boot.sta");
  f.dir().Write("Orvn.cfg",
                "# my notes\n"
                "[Tools]\n"
                "Editor=vi\n"
                "[Display]\n"
                "Visible=0\n"
                "Left=300\n"
                "Colour=blue\n"
                "[Memory]\n"
                "Visible=word\n"
                "Bookmark1=192\n"
                "[Main]\n"
                "RealTime=0\n"
                "DirWatchDump=/dumps\n"
                "[Options]\n"
                "StateAutoLoadEnable=1\n"
                "StateAutoLoadFilename=" +
                    state_file + "\n");
  f.Start();
  EXPECT_FALSE(f.gui().display().isVisible());
  EXPECT_FALSE(f.main().menus().real_time->isChecked());
  EXPECT_FALSE(f.main().run_control().real_time());
  EXPECT_TRUE(f.gui().options().auto_load_enabled());
  EXPECT_EQ(f.gui().options().state_file(), state_file);
  f.main().close();

  const std::string text = f.dir().Read("Orvn.cfg");
  // rfind with position 0 returns 0 only if the text begins with this prefix. Known keys are
  // rewritten where they stood, Visible=word becoming Visible=0, and missing ones such as Top are
  // added after the section's last line, below the unknown Colour.
  EXPECT_EQ(text.rfind("# my notes\n[Tools]\nEditor=vi\n[Display]\nVisible=0\nLeft=300\n"
                       "Colour=blue\nTop=0\n[Memory]\nVisible=0\nBookmark1=192\nTop=0\n",
                       0),
            0u)
      << text;
  // The later sections are looked up by key, so their layout is left unchecked.
  IniFile ini;
  ini.Parse(text);
  EXPECT_EQ(ini.ReadString("Main", "DirWatchDump", ""), "/dumps");
  EXPECT_EQ(ini.ReadString("Main", "RealTime", ""), "0");
  EXPECT_EQ(ini.ReadString("Options", "StateAutoLoadFilename", ""), state_file);
}

// Orvn.cfg and System_Read.cfg that are FIFOs, devices or too large to be
// text: each counts as a file that cannot be opened (the defaults without a
// word; "Fail to open System_Read.cfg"), and nothing blocks the start-up or
// the exit. What is no regular file is still there afterwards.
TEST(ConfigFileTest, FilesThatCannotBeReadGiveTheDefaultsAndNothingBlocks) {
  for (const std::string kind : {"fifo", "device", "huge"}) {
    SCOPED_TRACE(kind);
    GuiFixture f;
    for (const char* name : {"Orvn.cfg", "System_Read.cfg"}) {
      const std::string file = f.dir().File(name);
      std::filesystem::remove(file);
      if (kind == "fifo") testing::MakeFifo(file);
      if (kind == "device") std::filesystem::create_symlink("/dev/zero", file);
      if (kind == "huge") testing::MakeSparseFile(file, uint64_t{2} << 30);
    }
    testing::AlarmWatchdog watchdog(60);
    f.Start();
    EXPECT_TRUE(f.gui().display().isVisible());
    EXPECT_EQ(f.main().frameGeometry(), QRect(0, 0, 250, 200));
    EXPECT_EQ(f.messages().errors, (std::vector<std::string>{"Could not open labels.cfg",
                                                             "Fail to open System_Read.cfg"}));
    f.main().close();
    const std::string config = f.dir().File("Orvn.cfg");
    if (kind == "fifo") {
      EXPECT_TRUE(std::filesystem::is_fifo(config));
    } else if (kind == "device") {
      EXPECT_TRUE(std::filesystem::is_symlink(config));
    } else {
      EXPECT_EQ(f.dir().Read("Orvn.cfg").rfind("[CurrentWristapp]\n", 0), 0u);
    }
  }
}

// A write that fails at exit is not reported, and the old file stays whole.
TEST(ConfigFileTest, AFailedWriteAtExitLeavesTheOldFileWhole) {
  GuiFixture f;
  const std::string old_text = "# my notes\n[Display]\nLeft=300\n";
  f.dir().Write("Orvn.cfg", old_text);
  f.Start();
  f.disk().FailWritesAfter(100);
  f.main().close();
  EXPECT_EQ(f.dir().Read("Orvn.cfg"), old_text);
  EXPECT_EQ(f.messages().errors, std::vector<std::string>{"Could not open labels.cfg"});
}

TEST(ConfigFileTest, TheAutoLoadStateIsLoadedAfterTheResetAtStart) {
  GuiFixture f;
  f.dir().Write("Orvn.cfg", "[Options]\nStateAutoLoadEnable=1\nStateAutoLoadFilename=" +
                                f.dir().File("boot.sta") + "\n");
  {
    // A second machine produces the state file in f's directory, so the file is still there when
    // this fixture goes out of scope.
    GuiFixture first;
    first.Build();
    // Resetting first keeps the reset from undoing the two values set next.
    first.machine().ResetMachine();
    first.machine().state().ram[0x10] = 0x5A;
    first.machine().state().time_ms = 1234;
    ASSERT_TRUE(first.machine().SaveState(f.dir().File("boot.sta")));
  }
  f.Start();
  // Both values would be lost if Start reset the machine after loading the state.
  EXPECT_EQ(f.machine().state().ram[0x10], 0x5A);
  EXPECT_EQ(f.machine().state().time_ms, 1234);
  EXPECT_TRUE(f.messages().infos.empty());
}

TEST(ConfigFileTest, AnAutoLoadWithNoFileLeavesTheMachineReset) {
  GuiFixture f;
  // Auto-load is enabled but no StateAutoLoadFilename is given.
  f.dir().Write("Orvn.cfg", "[Options]\nStateAutoLoadEnable=1\n");
  f.Start();
  EXPECT_EQ(f.machine().state().cpu.regs.pc, 0x100);
  // The whole list is compared, so the missing state name must add no error of its own.
  EXPECT_EQ(f.messages().errors, std::vector<std::string>{"Could not open labels.cfg"});
}

// Two screens side by side, the second lower and smaller, as a desktop
// reports their areas.
const std::vector<QRect> kTwoScreens = {QRect(0, 0, 1600, 1200), QRect(1600, 300, 1024, 768)};

TEST(FitOnScreensTest, APlaceLandsWhollyOnTheScreenItBelongsTo) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  const struct {
    QPoint corner;
    QSize outer;
    QRect fitted;
  } cases[] = {
      {{100, 50}, {400, 300}, {100, 50, 400, 300}},          // inside: unchanged
      {{1700, 400}, {400, 300}, {1700, 400, 400, 300}},      // on the second screen
      {{1350, 500}, {400, 300}, {1200, 500, 400, 300}},      // mostly on the first
      {{1550, 500}, {400, 300}, {1600, 500, 400, 300}},      // mostly on the second
      {{1700, 150}, {400, 100}, {1700, 300, 400, 100}},      // above the second: the nearest
      {{-500, -80}, {400, 300}, {0, 0, 400, 300}},           // off to the top left
      {{kMax, kMax}, {kMax, kMax}, {1600, 300, 1024, 768}},  // every number as large as it goes
      {{kMin, kMin}, {kMax, kMax}, {0, 0, 1600, 1200}},
      {{30000, 30000}, {30000, 30000}, {1600, 300, 1024, 768}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<int>{c.corner.x(), c.corner.y()}));
    EXPECT_EQ(FitOnScreens(c.corner, c.outer, kTwoScreens), c.fitted);
  }
  EXPECT_EQ(FitOnScreens({5, 6}, {7, 8}, {}), QRect(5, 6, 7, 8));
}

// Places no screen can show open on the screen, at most its size, and the
// file keeps them as they were until a window is moved.
TEST(ConfigFileTest, PlacesOffTheScreenOpenOnItAndStayInTheFileUntilMoved) {
  GuiFixture f;
  const std::string kMax = "2147483647";
  std::string config;
  for (const char* section : {"Main", "CPU", "Display", "Report"}) {
    config += std::string("[") + section + "]\nVisible=1\nTop=" + kMax + "\nLeft=" + kMax +
              "\nWidth=" + kMax + "\nHeight=" + kMax + "\n";
  }
  f.dir().Write("Orvn.cfg", config);
  f.Start();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget* const windows[] = {&f.main(), &f.gui().cpu(), &f.gui().display(), &f.gui().report()};
  for (QWidget* w : windows) {
    SCOPED_TRACE(w->objectName().toStdString());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(area.contains(w->frameGeometry())) << w->frameGeometry().x();
  }
  // The report window keeps its size: it is as large as the screen.
  EXPECT_EQ(f.gui().report().frameGeometry(), area);
  f.gui().display().move(40, 30);
  f.main().close();

  IniFile ini;
  ASSERT_TRUE(ini.Load(HostDisk(), f.dir().File("Orvn.cfg")));
  for (const char* section : {"Main", "CPU", "Report"}) {
    SCOPED_TRACE(section);
    EXPECT_EQ(ini.ReadString(section, "Top", ""), kMax);
    EXPECT_EQ(ini.ReadString(section, "Left", ""), kMax);
  }
  EXPECT_EQ(ini.ReadString("Report", "Width", ""), kMax);
  EXPECT_EQ(ini.ReadString("Main", "Height", ""), kMax);
  // Moved, the display has its new place.
  EXPECT_EQ(ini.ReadString("Display", "Left", ""), "40");
  EXPECT_EQ(ini.ReadString("Display", "Top", ""), "30");
}

}  // namespace
}  // namespace orvane
