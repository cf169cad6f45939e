// The watch over installed code files: which changes prompt, how often, and
// what the answers do.
#include <gtest/gtest.h>

#include "machine/run_control.h"
#include "tests/support/fake_run_host.h"
#include "tests/wristapp/manager_fixture.h"

namespace orvane::testing {
namespace {

class ChangesTest : public ManagerTest {
 protected:
  void InstallTwoAndATask() {
    Add(App("A").Code(0x20).Seed(1));
    Add(App("B").Code(0x20).Seed(2));
    ChooseTask(0x20);
    ASSERT_TRUE(manager_.InstallWristapps());
    t_.messages().questions.clear();
  }
  const std::vector<std::string>& questions() { return t_.messages().questions; }
};

TEST_F(ChangesTest, AChangedCodeFilePromptsOnceWhateverTheAnswer) {
  InstallTwoAndATask();
  EXPECT_FALSE(manager_.CheckWristappFilesChanged());
  files_.Touch("/apps/B.bin");
  t_.messages().answer = false;
  EXPECT_TRUE(manager_.CheckWristappFilesChanged());
  EXPECT_EQ(questions(), std::vector<std::string>{"One wristapp file was modified !\r\nReload?"});
  EXPECT_FALSE(manager_.CheckWristappFilesChanged());  // No silences it until the next change
  EXPECT_EQ(questions().size(), 1u);

  // Yes installs again, from the file as it is now.
  files_.Put("/apps/B.bin", CodeImage(0x20, 9));
  t_.messages().answer = true;
  for (int i = 0; i < kNoticeSteps; ++i) manager_.notice().Step();
  EXPECT_TRUE(manager_.CheckWristappFilesChanged());
  EXPECT_TRUE(manager_.notice().visible());
  const TWristapp& b = manager_.list()[1];
  EXPECT_EQ(state().eeprom[b.CodeAddress], 9);
}

TEST_F(ChangesTest, ADeletedCodeFileCountsAsAChange) {
  InstallTwoAndATask();
  files_.Remove("/apps/A.bin");
  EXPECT_TRUE(manager_.CheckWristappFilesChanged());
  EXPECT_FALSE(manager_.CheckWristappFilesChanged());
}

TEST_F(ChangesTest, EntriesNeverInstalledAreNotWatched) {
  InstallTwoAndATask();
  Add(App("C").Code(0x20));
  // Its bare name, looked up as it stands, must not bring up a prompt.
  files_.Put("C.bin", "changed");
  files_.Touch("/apps/C.bin");
  EXPECT_FALSE(manager_.CheckWristappFilesChanged());
  EXPECT_TRUE(questions().empty());
}

TEST_F(ChangesTest, TheTaskIsWatchedFromItsInstallEvenWhenForgotten) {
  ChooseTask(0x20);
  files_.Touch("/tasks/task.bin");
  EXPECT_FALSE(manager_.CheckPeriodicTaskFileChanged());  // not installed yet
  ASSERT_TRUE(manager_.InstallWristapps());
  manager_.ForgetPeriodicTask();
  files_.Touch("/tasks/task.bin");
  EXPECT_TRUE(manager_.CheckPeriodicTaskFileChanged());
  EXPECT_EQ(questions(),
            std::vector<std::string>{"The periodic task file was modified !\r\nReload it?"});
  EXPECT_FALSE(manager_.CheckPeriodicTaskFileChanged());
}

// Messages that note whether the machine was running when a question came.
class RunWatchingMessages : public RecordingMessages {
 public:
  bool Confirm(const std::string& text) override {
    asked_while_running.push_back(run != nullptr && run->running());
    return RecordingMessages::Confirm(text);
  }
  RunControl* run = nullptr;
  std::vector<bool> asked_while_running;
};

TEST_F(ChangesTest, APromptDuringARunPausesTheRunFirst) {
  RunWatchingMessages messages;
  FakeRunHost host;
  RunControl run(t_.machine(), host, messages);
  messages.run = &run;
  WristappManager manager(t_.machine(), messages, files_, chooser_);
  manager.SetRunControl(&run);
  manager.AddWristappFile(PutApp(files_, kAppFolder, App("A").Code(0x20)));
  ASSERT_TRUE(manager.InstallWristapps());
  files_.Touch("/apps/A.bin");

  // The application is activated in the middle of a run.
  bool changed = false;
  host.on_events = [&] { changed = manager.CheckWristappFilesChanged(); };
  run.SetRealTime(false);
  run.SetTickLimit(100000);
  run.Run();
  EXPECT_TRUE(changed);
  EXPECT_EQ(messages.asked_while_running, std::vector<bool>{false});
  EXPECT_LT(state().time_ms, 100);  // the run ended at the prompt, not at its tick limit
}

}  // namespace
}  // namespace orvane::testing
