// The GUI with the host's devices: the sound output opened at start-up, and
// the real watch's menu, its transfers through the progress window and the
// watch coming and going.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "devices/buzzer/sound_output.h"
#include "link/watch_link.h"
#include "machine/machine.h"
#include "tests/ui/gui_fixture.h"
#include "ui/main_window.h"
#include "ui/progress_window.h"
#include "ui/real_watch_menu.h"

namespace orvane {
namespace {

using testing::GuiFixture;

TEST(HostDevicesTest, TheSoundOutputOpensAtStartUp) {
  GuiFixture f;
  f.Start();
  EXPECT_EQ(f.audio().opens, 1);
  EXPECT_TRUE(f.gui().sound().is_open());
  EXPECT_TRUE(f.messages().infos.empty());
  // The buffers the device takes play the emulated time of the last run,
  // a stopped one to its end once they find the time standing still.
  f.main().run_control().SetRealTime(false);
  f.main().DoCommand(Command::kSingleStep);
  for (int i = 0; i < 3; ++i) f.audio().PlayBuffer();
  const double played_to = f.machine().buzzer().sound().synth.next_time_ms();
  EXPECT_GE(played_to, f.machine().state().time_ms);
  EXPECT_LT(played_to, f.machine().state().time_ms + kSampleStepMs);
}

TEST(HostDevicesTest, WithoutASoundCardTheProgramSaysSoAndRunsOn) {
  GuiFixture f;
  f.audio().refuse_open = true;
  f.Start();
  EXPECT_EQ(f.messages().infos, std::vector<std::string>{"Could not open sound card"});
  EXPECT_FALSE(f.gui().sound().is_open());
  f.main().DoCommand(Command::kSingleStep);
  EXPECT_GT(f.machine().state().time_ms, 0);
}

QAction* RealWatchMenu(TFMain& m) { return m.menus().real_watch->menuAction(); }

TEST(HostDevicesTest, TheRealWatchMenuIsEnabledWhileAWatchIsAttached) {
  GuiFixture f;
  f.Start();
  EXPECT_FALSE(RealWatchMenu(f.main())->isEnabled());
  // The once-a-second look at the devices notices it come and go.
  f.watch().PlugIn();
  f.gui().real_watch().CheckDevices();
  EXPECT_TRUE(RealWatchMenu(f.main())->isEnabled());
  f.watch().Unplug();
  f.gui().real_watch().CheckDevices();
  EXPECT_FALSE(RealWatchMenu(f.main())->isEnabled());
}

TEST(HostDevicesTest, GetRomAndGetStateFromTheMenu) {
  GuiFixture f;
  f.watch().PlugIn();
  for (int i = 0; i < kWatchRomBytes; ++i) f.watch().rom[i] = static_cast<uint8_t>(i % 249);
  f.watch().eeprom[0x7F00] = 0x42;
  f.watch().ram[0x015] = 0x33;
  f.Start();
  ASSERT_TRUE(RealWatchMenu(f.main())->isEnabled());  // found at start-up

  f.main().DoCommand(Command::kGetRom);
  EXPECT_EQ(f.machine().bus().rom()[0x1234], 0x1234 % 249);
  EXPECT_EQ(f.dir().Read("romdump.bin"), std::string(f.watch().rom.begin(), f.watch().rom.end()));
  TFProgress& p = f.gui().progress();
  EXPECT_FALSE(p.isVisible());
  EXPECT_EQ(f.Child<QLabel>(p, "Lmsg")->text(), "Reading ROM from watch...");
  EXPECT_EQ(f.Child<QProgressBar>(p, "ProgressBar")->value(), 97);
  // The program's own romdump.bin asks for no reload.
  f.main().CheckChangedFiles();
  EXPECT_TRUE(f.messages().questions.empty());

  f.main().DoCommand(Command::kGetState);
  EXPECT_EQ(f.machine().state().eeprom[0x7F00], 0x42);
  EXPECT_EQ(f.machine().state().ram[0x015], 0x33);
  EXPECT_EQ(f.Child<QLabel>(p, "Lmsg")->text(), "Reading RAM from watch...");
  EXPECT_TRUE(f.messages().errors.size() <= 1);  // labels.cfg at most
}

// Opening the Real Watch menu stops a running machine, so a transfer chosen
// from it never runs while the watch runs.
TEST(HostDevicesTest, OpeningTheRealWatchMenuDuringARunStopsIt) {
  GuiFixture f;
  f.watch().PlugIn();
  for (int i = 0; i < kWatchRomBytes; ++i) f.watch().rom[i] = static_cast<uint8_t>(i % 251);
  f.Start();
  TFMain& m = f.main();
  QMenu* menu = m.menus().real_watch;
  ASSERT_TRUE(menu->menuAction()->isEnabled());
  bool running_at_click = false;
  double time_at_click = 0;
  QTimer::singleShot(100, [&] {
    running_at_click = m.run_control().running();
    time_at_click = f.machine().state().time_ms;
    QTest::mouseClick(m.menuBar(), Qt::LeftButton, {},
                      m.menuBar()->actionGeometry(menu->menuAction()).center());
  });
  // Should the menu not stop it, the run ends here, late.
  QTimer::singleShot(3000, &m, [&] { m.run_control().Pause(); });
  m.DoCommand(Command::kRun);

  EXPECT_TRUE(running_at_click);
  EXPECT_FALSE(m.run_control().running());
  EXPECT_TRUE(menu->isVisible());
  EXPECT_LT(f.machine().state().time_ms - time_at_click, 500);
  const double stopped_at = f.machine().state().time_ms;
  QAction* get_rom = menu->actions().first();
  ASSERT_EQ(get_rom->text(), "Get ROM");
  get_rom->trigger();
  EXPECT_EQ(f.machine().bus().rom()[0x1234], 0x1234 % 251);
  EXPECT_FALSE(m.run_control().running());
  EXPECT_EQ(f.machine().state().time_ms, stopped_at);
  menu->hide();
}

TEST(HostDevicesTest, AWatchPulledOutDuringATransferEndsItAndDisablesTheMenu) {
  GuiFixture f;
  f.watch().PlugIn();
  f.watch().unplug_after = 100;
  f.Start();
  const uint8_t before = f.machine().bus().rom()[0x200];
  f.messages().errors.clear();
  f.main().DoCommand(Command::kGetRom);
  EXPECT_EQ(f.messages().errors, std::vector<std::string>{kWatchLostText});
  EXPECT_FALSE(RealWatchMenu(f.main())->isEnabled());
  EXPECT_FALSE(f.gui().progress().isVisible());
  EXPECT_EQ(f.machine().bus().rom()[0x200], before);
}

}  // namespace
}  // namespace orvane
