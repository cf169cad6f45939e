// Load: the layout in the EEPROM and RAM, the mode tables, the USB request
// through the notice's steps, and the refusals that leave the machine as it
// was.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "devices/usb/usb_request.h"
#include "tests/wristapp/manager_fixture.h"
#include "wristapp/installer.h"
#include "wristapp/limits.h"
#include "wristapp/mode_tables.h"

namespace orvane::testing {
namespace {

// The parts of the state block an install may write.
bool InstallMayWrite(size_t offset) {
  // The ranges are half-open, so an end address is the first byte an install must leave alone. The
  // first mode table entry, for example, covers 0xF113 and 0xF114 and stops before 0xF115.
  auto in = [offset](size_t start, size_t end) { return offset >= start && offset < end; };
  const size_t eeprom = offsetof(StateBlock, eeprom);
  const size_t ram = offsetof(StateBlock, ram);
  // RAM is seen by the watch from 0xF000 up, while the state block holds it as an array. Address
  // 0xF222 therefore becomes the offset of ram plus 0x222.
  auto ram_at = [ram](int address) { return ram + (address - 0xF000); };
  // The user area runs from 0x0440 up to 0x7F00, which is 31,424 bytes. Databases fill it from the
  // bottom and code from the top.
  return in(eeprom + kUserAreaStart, eeprom + kUserAreaEnd) ||
         in(ram_at(0xF110), ram_at(0xF112)) ||      // end-of-install bytes
         in(ram_at(0xF113), ram_at(0xF115)) ||      // Modelist of modes 0, 1
         in(ram_at(0xF113 + 2), ram_at(0xF123)) ||  // Modelist of modes 2-15
         in(ram_at(0xF123 + 2), ram_at(0xF133)) ||  // ACD of modes 2-15
         in(ram_at(0xF133 + 2 * kAcbSize), ram_at(0xF133 + 16 * kAcbSize)) ||  // ACBs 2-15
         in(ram_at(0xF222), ram_at(0xF225)) ||                                 // the periodic task
         // The USB request line: its external level and the P0 data it shows.
         offset == offsetof(StateBlock, p0_external) || offset == offsetof(StateBlock, sfr) + 0x62;
}

// Returns the offsets instead of a yes or no, so a failing test prints where the stray write
// landed. Changes inside the permitted ranges are passed over here; their values have to be
// checked separately by the caller.
std::vector<size_t> ChangedOutsideTheInstall(const StateBlock& before, const StateBlock& after) {
  std::vector<size_t> changed;
  const auto* a = reinterpret_cast<const uint8_t*>(&before);
  const auto* b = reinterpret_cast<const uint8_t*>(&after);
  for (size_t i = 0; i < sizeof(StateBlock); ++i) {
    if (a[i] != b[i] && !InstallMayWrite(i)) changed.push_back(i);
  }
  return changed;
}

// Gives the bytes as a string because the fixture images and the in-memory files are strings too,
// so a whole block can be compared in one expectation.
std::string Eeprom(const StateBlock& state, int address, size_t size) {
  return std::string(reinterpret_cast<const char*>(state.eeprom) + address, size);
}

class InstallTest : public ManagerTest {
 protected:
  // Bytes that no install writes, so any stray write shows.
  void FillMemory() {
    // Both steps are odd, so the pattern runs through all 256 values before it repeats and
    // neighbouring bytes always differ. A block written one byte off, or not written at all, then
    // fails a comparison.
    for (int i = 0; i < kEepromSize; ++i) state().eeprom[i] = static_cast<uint8_t>(i * 13 + 7);
    for (int i = 0; i < kRamSize; ++i) state().ram[i] = static_cast<uint8_t>(i * 5 + 3);
  }

  // Three wristapps and a task, as the layout's examples have them.
  void AddThreeAndATask() {
    // A gets a different value in each ACB field set here, so two fields written in each other's
    // place cannot pass. B has a database and a data area of other sizes, and C has neither.
    AppSpec a = App("A").Code(0x100).Database(0x20).Asd(0x10).Seed(0x10);
    a.par.type = 0x31;
    a.par.instance = 0x02;
    a.par.state_manager = 0x1234;
    a.par.refresh_handler = 0x2345;
    a.par.banner_message = 0x3456;
    Add(a);
    Add(App("B").Code(0x80).Database(0x10).Asd(0x08).Seed(0x40));
    Add(App("C").Code(0x20).Seed(0x70));
    ChooseTask(0x40, 0x21);
  }
};

// Code is stacked downwards from 0x7F00, the task first and then the list in order: 0x7F00 - 0x40
// = 0x7EC0, - 0x100 = 0x7DC0, - 0x80 = 0x7D40, - 0x20 = 0x7D20. Databases go upwards from 0x0440:
// A takes 0x20 bytes, so B begins at 0x0460, and B takes 0x10, which leaves 0x0470 for the next.
// Data areas go upwards from 0xF69E in the same way.
TEST_F(InstallTest, LoadLaysOutTheListAndWritesTheModeTables) {
  FillMemory();
  AddThreeAndATask();
  // A copy, taken after the pattern is laid and before the install, as the reference for the
  // stray-write check at the end.
  const StateBlock before = state();
  ASSERT_TRUE(manager_.InstallWristapps());

  struct Where {
    uint16_t code, database, asd;
  };
  const Where expected[] = {
      {0x7DC0, 0x0440, 0xF69E}, {0x7D40, 0x0460, 0xF6AE}, {0x7D20, 0x0470, 0xF6B6}};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const TWristapp& app = manager_.list()[k];
    EXPECT_EQ(app.CodeAddress, expected[k].code);
    EXPECT_EQ(app.DatabaseAddress, expected[k].database);
    EXPECT_EQ(app.AsdAddress, expected[k].asd);
    EXPECT_TRUE(app.Installed);
    // The reader records the bare name from the description, and the install replaces it with the
    // full path. Path and file time together are what the check for changed files needs later.
    EXPECT_EQ(app.CodeFile, std::string(kAppFolder) + app.Name + ".bin");
    EXPECT_EQ(app.CodeFileAge, files_.FileTime(app.CodeFile));
    EXPECT_EQ(Eeprom(state(), app.CodeAddress, app.CodeSize), *files_.Contents(app.CodeFile));
  }
  EXPECT_EQ(manager_.task().CodeAddress, 0x7EC0);
  EXPECT_EQ(manager_.task().CodeFilePath, "/tasks/task.bin");
  EXPECT_EQ(Eeprom(state(), 0x7EC0, 0x40), *files_.Contents("/tasks/task.bin"));
  EXPECT_EQ(Eeprom(state(), 0x0440, 0x20), *files_.Contents("/apps/A.db"));
  EXPECT_EQ(Eeprom(state(), 0x0460, 0x10), *files_.Contents("/apps/B.db"));
  // Between the databases and the code, the user area is erased.
  EXPECT_EQ(Eeprom(state(), 0x0470, 0x7D20 - 0x0470), std::string(0x7D20 - 0x0470, '\xFF'));

  // The wristapp at list index k becomes mode k + 2, because modes 0 and 1 keep their own entries.
  // Three wristapps take modes 2 to 4, and the modes left over read 0xFF.
  const uint8_t modelist[16] = {0,    1,    2,    3,    4,    0xFF, 0xFF, 0xFF,
                                0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  for (int m = 0; m < kModeCount; ++m) EXPECT_EQ(Ram(0xF113 + m), modelist[m]) << m;
  // A and B, which have databases, get 0x07; C, which has none, gets 0x03. Modes without a
  // wristapp get 0 here, not the 0xFF of the table before.
  EXPECT_EQ(Ram(0xF123 + 2), 0x07);
  EXPECT_EQ(Ram(0xF123 + 3), 0x07);
  EXPECT_EQ(Ram(0xF123 + 4), 0x03);
  for (int m = 5; m < kModeCount; ++m) EXPECT_EQ(Ram(0xF123 + m), 0) << m;
  const Acb acb = ReadAcb(state(), 2);
  EXPECT_EQ(acb.type, 0x31);
  EXPECT_EQ(acb.instance, 0x02);
  EXPECT_EQ(acb.asd_address, 0xF69E);
  EXPECT_EQ(acb.database_address, 0x0440);
  EXPECT_EQ(acb.state_manager, 0x1234);
  EXPECT_EQ(acb.refresh_handler, 0x2345);
  EXPECT_EQ(acb.banner_message, 0x3456);
  EXPECT_EQ(acb.code_address, 0x7DC0);
  EXPECT_EQ(ReadAcb(state(), 4).database_address, 0x0470);  // where the next would begin
  // Mode 5 is the first without a wristapp. Its ACB must be cleared to zeros, since the fill
  // pattern, or an earlier and longer list, would otherwise stay behind in it.
  for (int i = 0; i < kAcbSize; ++i) EXPECT_EQ(Ram(0xF133 + 5 * kAcbSize + i), 0);

  EXPECT_EQ(Ram(0xF110), 0xFF);
  EXPECT_EQ(Ram(0xF111), 0x00);
  // Three bytes describe the task: its type, then its code address with the low byte first, so
  // 0xC0 and 0x7E stand for 0x7EC0.
  EXPECT_EQ(Ram(0xF222), 0x21);  // byte 7 of the task's code
  EXPECT_EQ(Ram(0xF223), 0xC0);
  EXPECT_EQ(Ram(0xF224), 0x7E);
  EXPECT_TRUE(CommunicationRequested(t_.machine()));
  EXPECT_EQ(ChangedOutsideTheInstall(before, state()), std::vector<size_t>{});
  EXPECT_TRUE(manager_.notice().visible());
  EXPECT_EQ(manager_.notice().message(), "To continue you need to run the emulation (F9)");
}

// Each step is called by hand, so the machine's clock stays at 250 ms throughout. The notice plans
// its steps at 1250, 2250, 3250 and 4250 ms. The second step writes the byte at 0xF2C0, and the
// fourth withdraws the USB request and hides the notice.
TEST_F(InstallTest, TheNoticeStepsTellTheWatchAndWithdrawTheRequest) {
  AddThreeAndATask();
  // A start other than zero shows that the steps are counted from the moment of the install and
  // not from the start of the machine's clock.
  t_.state().time_ms = 250;
  ASSERT_TRUE(manager_.InstallWristapps());
  LoadedNotice& notice = manager_.notice();
  struct Step {
    const char* message;
    uint8_t init_byte;
    bool requested;
    bool visible;
  };
  // Read after the install and before the first step, because that step must still leave this byte
  // as it found it.
  const uint8_t init_before = Ram(0xF2C0);
  const Step steps[] = {
      {"Emulator starting. Wait...", init_before, true, true},
      {"Initialization. Wait...", 9, true, true},
      {"Initialization. Wait...", 9, true, true},
      {"Initialization. Wait...", 9, false, false},
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(notice.NextStepMs(), 250 + 1000.0 * (i + 1));
    notice.Step();
    EXPECT_EQ(notice.counter(), i + 1);
    EXPECT_EQ(notice.message(), steps[i].message);
    EXPECT_EQ(Ram(0xF2C0), steps[i].init_byte);
    EXPECT_EQ(CommunicationRequested(t_.machine()), steps[i].requested);
    EXPECT_EQ(notice.visible(), steps[i].visible);
  }
  // A new install starts the sequence over.
  ASSERT_TRUE(manager_.InstallWristapps());
  // The first sequence ended with the counter at 4 and the request withdrawn, so both must be set
  // up again by the second install.
  EXPECT_EQ(notice.counter(), 0);
  EXPECT_TRUE(CommunicationRequested(t_.machine()));
}

TEST_F(InstallTest, AnEmptyListStillErasesAndClearsTheTaskLeftBefore) {
  AddThreeAndATask();
  ASSERT_TRUE(manager_.InstallWristapps());
  // Clearing the list drops the chosen task as well: the install below leaves the whole user area
  // at 0xFF, including the block where the task's code was.
  manager_.ClearWristappList();
  // Filled again after the first install, so the 0xFF and zero bytes expected below can come only
  // from the second one.
  FillMemory();
  const StateBlock before = state();
  ASSERT_TRUE(manager_.InstallWristapps());
  EXPECT_EQ(Eeprom(state(), kUserAreaStart, kUserAreaSize), std::string(kUserAreaSize, '\xFF'));
  EXPECT_EQ(Ram(0xF113), 0);
  EXPECT_EQ(Ram(0xF114), 1);
  for (int m = 2; m < kModeCount; ++m) EXPECT_EQ(Ram(0xF113 + m), 0xFF);
  for (int address : {0xF222, 0xF223, 0xF224}) EXPECT_EQ(Ram(address), 0) << address;
  EXPECT_EQ(ChangedOutsideTheInstall(before, state()), std::vector<size_t>{});
  EXPECT_TRUE(manager_.notice().visible());
}

// Choosing a description without CODE keeps the size of the task chosen before. The layout still
// sets aside those 0x40 bytes, which puts A at 0x7EB0 instead of 0x7EF0, but no code is written
// and the task's three RAM bytes are zero.
TEST_F(InstallTest, ATaskWithoutItsCodeNameIsLaidOutButNotInstalled) {
  ChooseTask(0x40);
  files_.Put("/tasks/nocode.tsk", Description("Periodic Task", {"Name=No code"}));
  manager_.ChoosePeriodicTaskFile("/tasks/nocode.tsk");
  Add(App("A").Code(0x10));
  ASSERT_TRUE(manager_.InstallWristapps());
  EXPECT_EQ(manager_.list()[0].CodeAddress, 0x7F00 - 0x40 - 0x10);  // the previous size
  for (int address : {0xF222, 0xF223, 0xF224}) EXPECT_EQ(Ram(address), 0) << address;
  EXPECT_TRUE(manager_.task().CodeFilePath.empty());
}

// Load reads the descriptions and their companions again, so sizes taken when a wristapp was added
// do not count. A's 0x90 bytes go to 0x7E70, and B, pushed down by the growth, goes to 0x7E30.
TEST_F(InstallTest, LoadLaysOutFromTheFilesAsTheyAreNow) {
  Add(App("A").Code(0x40).Seed(1));
  Add(App("B").Code(0x40).Seed(2));
  // A's code grew since it was added and B gained a database.
  files_.Put("/apps/A.bin", CodeImage(0x90, 1));
  files_.Put("/apps/B.app",
             Description("WristApp", {"Name=B2", "PAR=B.par", "CODE=B.bin", "DB=B.db"}));
  files_.Put("/apps/B.db", DataImage(0x30, 5));
  ASSERT_TRUE(manager_.InstallWristapps());
  const TWristapp& a = manager_.list()[0];
  const TWristapp& b = manager_.list()[1];
  EXPECT_EQ(a.CodeSize, 0x90u);
  EXPECT_EQ(a.CodeAddress, 0x7F00 - 0x90);
  EXPECT_EQ(b.CodeAddress, 0x7F00 - 0x90 - 0x40);
  EXPECT_EQ(b.Name, "B2");
  EXPECT_EQ(b.HasDatabase, 1);
  EXPECT_EQ(Eeprom(state(), a.CodeAddress, 0x90), CodeImage(0x90, 1));
  EXPECT_EQ(Eeprom(state(), 0x0440, 0x30), DataImage(0x30, 5));
  // B is mode 3, and its new database changes its entry from the 0x03 of a wristapp without one to
  // 0x07.
  EXPECT_EQ(Ram(0xF123 + 3), 0x07);
}

// Each case changes the files behind the manager's back after a good Load;
// the next Load must refuse with its message and change nothing at all.
TEST_F(InstallTest, ALoadThatCannotBeCompletedChangesNothing) {
  // The changes are plain function pointers, so their lambdas capture nothing and work on the
  // files and manager handed to them.
  struct Case {
    const char* what;
    void (*change)(MemoryFileSystem& files, WristappManager& manager);
    const char* message;
  };
  const Case cases[] = {
      {"a task chosen after the wristapps overflows the EEPROM",
       [](MemoryFileSystem& files, WristappManager& manager) {
         // A and B need 0x180 bytes, which leaves 31,040 of the 31,424 for the task. This one is
         // 31,041 bytes, a single byte too many, although it would fit on its own.
         manager.ChoosePeriodicTaskFile(
             PutTask(files, "/tasks/", "task", 31424 - 0x100 - 0x80 + 1));
       },
       "Not enough space in eeprom"},
      {"a code image grew past the user area",
       [](MemoryFileSystem& files, WristappManager&) {
         files.Put("/apps/A.bin", CodeImage(40000, 1));
       },
       "Not enough space in eeprom"},
      {"a code image grew past 65,535 bytes",
       [](MemoryFileSystem& files, WristappManager&) {
         // Cut to 16 bits this size would be 0x10 and seem to fit, so the check has to be made on
         // the full length.
         files.Put("/apps/A.bin", CodeImage(65536 + 0x10, 1));
       },
       "Not enough space in eeprom"},
      {"a database added to the .app does not fit",
       [](MemoryFileSystem& files, WristappManager&) {
         files.Put("/apps/B.app",
                   Description("WristApp", {"Name=B", "PAR=B.par", "CODE=B.bin", "DB=B.db"}));
         // This database fills the user area exactly, which the reader accepts for a single file.
         // The refusal comes from adding it to the code blocks.
         files.Put("/apps/B.db", DataImage(31424, 5));
       },
       "Not enough space in eeprom"},
      {"the .app was deleted",
       [](MemoryFileSystem& files, WristappManager&) { files.Remove("/apps/B.app"); },
       "Enable to read the wristapp"},
      {"the .app was emptied",
       [](MemoryFileSystem& files, WristappManager&) { files.Put("/apps/B.app", ""); },
       "Enable to read the wristapp"},
      {"a code image was deleted",
       [](MemoryFileSystem& files, WristappManager&) { files.Remove("/apps/B.bin"); },
       "Enable to read the wristapp"},
      {"the task's code was deleted",
       [](MemoryFileSystem& files, WristappManager&) { files.Remove("/tasks/task.bin"); },
       "Enable to read the periodic task"},
      {"a PAR file lost its whole length",
       [](MemoryFileSystem& files, WristappManager&) {
         // A record is 28 bytes, so the 29th begins a second one that is not complete. The reader
         // throws for this, and Load must turn the exception into an error box and a false result.
         files.Put("/apps/B.par", std::string(29, '\0'));
       },
       "Read beyond end of file: /apps/B.par"},
      {"a PAR file now needs a TOD resource",
       [](MemoryFileSystem& files, WristappManager&) {
         ParFields par;
         par.tod = 1;
         files.Put("/apps/B.par", ParRecordBytes(par));
       },
       "Too many TOD ressource"},
      {"the data areas grew past the end of RAM",
       [](MemoryFileSystem& files, WristappManager&) {
         // Even from 0xF69E, the first data address the layout gives out, 0x200 bytes would reach
         // 0xF89E.
         ParFields par;
         par.asd_size = 0x200;
         files.Put("/apps/B.par", ParRecordBytes(par));
       },
       "Not enough space in ram for the wristapps' data (ASD)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one manager and one set of files. Clearing the list and adding both
    // wristapps again writes their files anew, which brings back whatever the last case deleted or
    // damaged.
    manager_.ClearWristappList();
    Add(App("A").Code(0x100).Seed(1));
    Add(App("B").Code(0x80).Seed(2));
    ChooseTask(0x20);
    ASSERT_TRUE(manager_.InstallWristapps());
    // Runs the notice to its end so that it is hidden. Without this, the check below that a
    // refused Load shows no notice would see the one from the good Load.
    for (int i = 0; i < kNoticeSteps; ++i) manager_.notice().Step();
    errors().clear();
    c.change(files_, manager_);
    // Laid over the good install, so even writing the same layout a second time would show as a
    // difference.
    FillMemory();
    const StateBlock before = state();
    const uint64_t eeprom_generation = t_.machine().eeprom_generation();
    EXPECT_FALSE(manager_.InstallWristapps());
    EXPECT_EQ(errors(), std::vector<std::string>{c.message});
    // Stricter than ChangedOutsideTheInstall: the whole block must match, the areas an install may
    // write included. All checks therefore have to come before the first write.
    EXPECT_EQ(std::memcmp(&before, &state(), sizeof(StateBlock)), 0);
    EXPECT_EQ(t_.machine().eeprom_generation(), eeprom_generation);
    EXPECT_FALSE(manager_.notice().visible());
  }
}

// The list is empty here, so erasing the user area is by itself enough to move the generation on.
TEST_F(InstallTest, TheInstallTellsTheMachineTheEepromChanged) {
  const uint64_t before = t_.machine().eeprom_generation();
  ASSERT_TRUE(manager_.InstallWristapps());
  EXPECT_GT(t_.machine().eeprom_generation(), before);
}

}  // namespace
}  // namespace orvane::testing
