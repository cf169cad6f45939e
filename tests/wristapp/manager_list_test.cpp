// The manager's list: Add through the dialog, the limits check with its
// summary, Remove, Up and Down, the periodic task's choice.
#include <gtest/gtest.h>

#include "tests/wristapp/manager_fixture.h"
#include "wristapp/limits.h"

namespace orvane::testing {
namespace {

std::vector<std::string> Names(const WristappManager& manager) {
  std::vector<std::string> names;
  for (const TWristapp& app : manager.list()) names.push_back(app.Name);
  return names;
}

TEST_F(ManagerTest, AddAsksForAnAppFileInTheRememberedFolder) {
  const std::string path = PutApp(files_, "/mine/", App("First"));
  // The script answers the two dialogs in order: a path, then nullopt for Cancel. The folder set
  // beforehand opens the first dialog; the folder of the file picked, /mine/, opens the second.
  chooser_.answers = {path, std::nullopt};
  manager_.SetWristappFolder("/start/");
  EXPECT_TRUE(manager_.AddWristapp());
  EXPECT_FALSE(manager_.AddWristapp());  // cancelled
  ASSERT_EQ(chooser_.requests.size(), 2u);
  const OpenFileRequest& first = chooser_.requests[0];
  EXPECT_EQ(first.title, "Load a wristapp");
  EXPECT_EQ(first.default_extension, "app");
  EXPECT_EQ(first.initial_dir, "/start/");
  EXPECT_EQ(first.filter, "Wristapp file (*.app)|*.app");
  EXPECT_EQ(chooser_.requests[1].initial_dir, "/mine/");
  EXPECT_EQ(Names(manager_), std::vector<std::string>{"First"});
}

TEST_F(ManagerTest, AFullListRefusesBeforeOpeningTheDialog) {
  // Eight bytes of code each, so the number of entries is the limit that is met, not the space.
  // The char joins the string, giving A0, A1 and so on.
  for (int i = 0; i < kMaxWristapps; ++i) Add(App('A' + std::to_string(i)).Code(8));
  EXPECT_FALSE(manager_.AddWristapp());
  EXPECT_EQ(errors(), std::vector<std::string>{"Too many wristapp loaded."});
  EXPECT_TRUE(chooser_.requests.empty());
  EXPECT_EQ(manager_.count(), kMaxWristapps);
}

TEST_F(ManagerTest, TheSummaryCountsResourcesAndSpace) {
  Add(App("A").Backup(1).Timer(2).Asd(0x20).Code(0x100).Database(0x40));
  Add(App("B").TimeZoneCheck(5).Asd(0x10).Code(0x80));
  ChooseTask(0x40);  // the task's code counts too, though choosing it checks nothing
  // Called by hand because choosing a task runs no check. Code is 256 + 128 and 64 for the task,
  // 448 in all; with the 64-byte database that makes 512 of 31424, 1.6 percent, cut to 1. The TOD
  // count is 4 although neither wristapp asks for one.
  EXPECT_EQ(manager_.CheckWristappLimits(), kLimitsOk);
  EXPECT_EQ(manager_.text(), (std::vector<std::string>{
                                 "Nb TOD ressource             : 4  Max:4",
                                 "Nb Backup ressource          : 1  Max:2",
                                 "Nb Time Zone Check ressource : 5  Max:5",
                                 "Nb Timer ressource           : 2  Max:3",
                                 "Nb Stopwatch ressource       : 0  Max:2",
                                 "Nb Synchro ressource         : 0  Max:1",
                                 "Code size   : 448 bytes",
                                 "Databe size : 64 bytes",
                                 "Total       : 512 bytes (1%)",
                                 "ASD size    : 48 bytes  Max:354",
                             }));
  EXPECT_TRUE(errors().empty());
}

TEST_F(ManagerTest, AnEntryOverALimitIsTakenOffWithTheLimitsMessage) {
  struct Case {
    const char* what;
    std::vector<AppSpec> list;  // the last one is refused
    const char* message;
  };
  // With several resources over, the last kind is named: 2 + 1 backups exceed 2 and 1 + 1 synchros
  // exceed 1, so Synchro is reported. Space goes before resources: 4 timers exceed 3, but 31425
  // bytes also exceed 31424. The one-byte case adds up to 31000 + 24 + 401 = 31425, the ASD case
  // to 300 + 55 = 355 where 354 fit, and 70000 cut to 16 bits would be 4464 and pass.
  const Case cases[] = {
      {"one TOD", {App("A").Tod(1)}, "Too many TOD ressource"},
      {"backup and synchro: the last kind in order",
       {App("A").Backup(2).Synchro(1), App("B").Backup(1).Synchro(1)},
       "Too many Synchro ressource"},
      {"space over resources", {App("A").Timer(4).Code(31425)}, "Not enough space in eeprom"},
      {"one byte more than the user area",
       {App("A").Code(31000), App("B").Code(24).Database(401)},
       "Not enough space in eeprom"},
      {"an image longer than 65,535 bytes", {App("A").Code(70000)}, "Not enough space in eeprom"},
      {"ASD areas past the end of RAM",
       {App("A").Asd(300), App("B").Asd(55)},
       "Not enough space in ram for the wristapps' data (ASD)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    manager_.ClearWristappList();
    errors().clear();
    // The entries before the last must be accepted. Writing i + 1 < size avoids size - 1, which
    // would wrap for an empty list.
    for (size_t i = 0; i + 1 < c.list.size(); ++i) Add(c.list[i]);
    EXPECT_FALSE(manager_.AddWristappFile(PutApp(files_, kAppFolder, c.list.back())));
    EXPECT_EQ(errors(), std::vector<std::string>{c.message});
    EXPECT_EQ(manager_.count(), static_cast<int>(c.list.size()) - 1);
  }
}

TEST_F(ManagerTest, TheSummaryOfARefusedEntryShowsTheCountsWithIt) {
  // The lines are built while the entry still counts, 4 + 1 = 5, and are not built again once it
  // is taken off.
  EXPECT_FALSE(manager_.AddWristappFile(PutApp(files_, kAppFolder, App("A").Tod(1))));
  EXPECT_EQ(manager_.text()[0], "Nb TOD ressource             : 5  Max:4");
}

TEST_F(ManagerTest, TheWholeUserAreaMayBeUsed) {
  Add(App("A").Code(31000));
  // 31000 + 24 + 400 = 31424: the limit itself is allowed.
  Add(App("B").Code(24).Database(400));
  EXPECT_EQ(manager_.text()[8], "Total       : 31424 bytes (100%)");
  EXPECT_TRUE(errors().empty());
}

TEST_F(ManagerTest, RemoveUpAndDownMoveTheSelection) {
  for (const char* name : {"A", "B", "C"}) Add(App(name));
  struct Case {
    const char* what;
    int (WristappManager::*operation)(int);
    int selected;
    std::vector<std::string> names;
    int selection;
  };
  // The operations return the selection to show next. A move follows its entry and stops at the
  // ends; a removal selects the entry before, so removing index 0 gives -1, no selection, though
  // two entries remain.
  const Case cases[] = {
      {"up from the middle", &WristappManager::MoveUp, 1, {"B", "A", "C"}, 0},
      {"up from the top", &WristappManager::MoveUp, 0, {"A", "B", "C"}, 0},
      {"down from the middle", &WristappManager::MoveDown, 1, {"A", "C", "B"}, 2},
      {"down from the bottom", &WristappManager::MoveDown, 2, {"A", "B", "C"}, 2},
      {"down without a selection", &WristappManager::MoveDown, -1, {"A", "B", "C"}, -1},
      {"remove the last", &WristappManager::RemoveWristapp, 2, {"A", "B"}, 1},
      {"remove the first", &WristappManager::RemoveWristapp, 0, {"B", "C"}, -1},
      {"remove without a selection", &WristappManager::RemoveWristapp, -1, {"A", "B", "C"}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    manager_.ClearWristappList();
    for (const char* name : {"A", "B", "C"}) Add(App(name));
    EXPECT_EQ((manager_.*c.operation)(c.selected), c.selection);
    EXPECT_EQ(Names(manager_), c.names);
  }
}

TEST_F(ManagerTest, RemovingRunsTheLimitsCheckAgain) {
  Add(App("A").Code(0x100));
  Add(App("B").Code(0x80));
  // No explicit check follows: the removal itself must bring the summary down from 384 bytes to
  // B's 128.
  manager_.RemoveWristapp(0);
  EXPECT_EQ(manager_.text()[6], "Code size   : 128 bytes");
}

TEST_F(ManagerTest, TheTaskIsChosenThroughItsDialogAndForgotten) {
  PutTask(files_, "/tasks/", "task", 0x40);
  chooser_.answers = {"/tasks/task.tsk"};
  manager_.SetTaskFolder("/start/");
  manager_.ChoosePeriodicTask();
  ASSERT_EQ(chooser_.requests.size(), 1u);
  EXPECT_EQ(chooser_.requests[0].title, "Load a periodic task");
  EXPECT_EQ(chooser_.requests[0].default_extension, "tsk");
  EXPECT_EQ(chooser_.requests[0].initial_dir, "/start/");
  EXPECT_EQ(chooser_.requests[0].filter, "Periodic task file (*.tsk)|*.tsk");
  EXPECT_EQ(manager_.task().Name, "task");
  EXPECT_EQ(manager_.task_folder(), "/tasks/");
  // After a task is chosen, text() holds these two lines instead of the ten of the limits summary.
  EXPECT_EQ(manager_.text(), (std::vector<std::string>{"Code size: $0040", "Type: $42"}));
  manager_.ForgetPeriodicTask();
  EXPECT_FALSE(manager_.task().Chosen());
  // The size counts in the limits and the layout, so it must go to zero along with the task.
  EXPECT_EQ(manager_.task().CodeSize, 0u);
}

TEST_F(ManagerTest, AFileTooShortEndsTheOperationInAnErrorBox) {
  files_.Put("/apps/short.app",
             Description("WristApp", {"Name=S", "PAR=short.par", "CODE=short.bin"}));
  // 29 bytes are fewer than a PAR record needs. The failed read must end as a false result and one
  // message, with no entry left in the list.
  files_.Put("/apps/short.par", std::string(29, '\0'));
  files_.Put("/apps/short.bin", CodeImage(8, 1));
  EXPECT_FALSE(manager_.AddWristappFile("/apps/short.app"));
  EXPECT_EQ(errors(), std::vector<std::string>{"Read beyond end of file: /apps/short.par"});
  EXPECT_EQ(manager_.count(), 0);
}

}  // namespace
}  // namespace orvane::testing
