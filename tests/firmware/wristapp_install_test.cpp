// Wristapps installed over the running demo: the install writes modes 2-15
// and the EEPROM's user area only, so the demo's own two modes go on keeping
// time, and its chronograph record past the user area stays. The test
// images are no code blocks the firmware can run, so MODE passes over them
// from the chronograph back to the time of day.
#include "core/watch_time.h"
#include "devices/usb/usb_request.h"
#include "platform/file_chooser.h"
#include "platform/file_system.h"
#include "tests/firmware/demo_watch.h"
#include "tests/support/wristapp_fixtures.h"
#include "wristapp/wristapp_manager.h"

namespace orvane::testing {
namespace {

class WristappOverDemoTest : public DemoWatchTest {
 protected:
  MemoryFileSystem files_;
  ScriptedFileChooser chooser_;
  WristappManager manager_{t_.machine(), t_.messages(), files_, chooser_};
};

TEST_F(WristappOverDemoTest, TheDemoKeepsTimeAndChangesModeAfterAnInstall) {
  RunMs(1000);
  SetWatchTime(t_.state(), 10, 20, 30);
  WriteEepromRecord(0x01, 0x02, 0x03);
  RunMs(1000);

  ASSERT_TRUE(
      manager_.AddWristappFile(PutApp(files_, "/apps/", App("A").Code(0x200).Database(0x40))));
  ASSERT_TRUE(manager_.AddWristappFile(PutApp(files_, "/apps/", App("B").Code(0x100).Asd(8))));
  manager_.ChoosePeriodicTaskFile(PutTask(files_, "/tasks/", "task", 0x30));
  ASSERT_TRUE(manager_.InstallWristapps());
  EXPECT_EQ(Ram(kModelist + 2), 2);
  EXPECT_EQ(Ram(kModelist + 3), 3);

  // The notice's four seconds while the watch runs.
  for (int second = 0; second < 4; ++second) {
    RunMs(1000);
    manager_.notice().Step();
  }
  EXPECT_FALSE(manager_.notice().visible());
  EXPECT_FALSE(CommunicationRequested(t_.machine()));

  RunMs(2000);
  EXPECT_EQ(Ram(kCurrentMode), kModeTime);
  EXPECT_EQ(RamTimeDigits(), "102037");
  EXPECT_EQ(Digits(), RamTimeDigits());

  Click(kLineMode);
  EXPECT_EQ(Ram(kCurrentMode), kModeChrono);
  EXPECT_EQ(Digits(), "010203");  // the stopped time, read back from past the user area
  Click(kLineMode);
  EXPECT_EQ(Ram(kCurrentMode), kModeTime);
  EXPECT_EQ(Sfr(0xFF45) & 7, 6) << "the low beep of a mode passed over";
  EXPECT_EQ(Ram(kAcdTable + 0), 0x01);
  EXPECT_EQ(Ram(kAcdTable + 1), 0x05);
}

}  // namespace
}  // namespace orvane::testing
