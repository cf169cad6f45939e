// The .app and .tsk readers over files held in memory: what they accept,
// what they refuse with or without a word, and what they record.
#include "wristapp/wristapp_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/file_system.h"
#include "platform/messages.h"
#include "tests/support/failing_disk.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wristapp_fixtures.h"

namespace orvane {
namespace {

using testing::CodeImage;
using testing::DataImage;
using testing::Description;
using testing::ParFields;
using testing::ParRecordBytes;

// Ends in a slash, which is the form in which the reader hands back the folder it remembers.
constexpr const char* kFolder = "/apps/";

class ReadWristappTest : public ::testing::Test {
 protected:
  // The usual companions: demo.par (one record), demo.bin (0x30 bytes).
  void SetUp() override {
    // Backup, timer and data size differ from one another, so a value read from the wrong place in
    // the record shows up in the test.
    ParFields par;
    par.backup = 1;
    par.timer = 2;
    par.asd_size = 0x0123;
    files_.Put("/apps/demo.par", ParRecordBytes(par));
    files_.Put("/apps/demo.bin", CodeImage(0x30, 1));
    files_.Put("/apps/demo.db", DataImage(0x11, 2));
  }

  // Rewrites the same description each time, so a test can change its lines between reads while
  // the companions from SetUp stay in place.
  void PutApp(const std::vector<std::string>& lines, bool crlf = false) {
    files_.Put("/apps/demo.app", Description("WristApp", lines, crlf));
  }

  // The folder is an output of the reader: it is set on some paths and left alone on others. Tests
  // therefore empty it before a read whose effect on it they check.
  std::optional<TWristapp> Read() {
    return ReadWristappFile(files_, messages_, "/apps/demo.app", folder_);
  }

  MemoryFileSystem files_;
  RecordingMessages messages_;
  std::string folder_;
};

// Runs through both line endings with and without a database. A carriage return left on a value
// would spoil the names compared here and also the lookup of the companion files.
TEST_F(ReadWristappTest, RecordsTheDescriptionAndItsFiles) {
  for (bool crlf : {false, true}) {
    for (bool with_db : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "crlf " << crlf << " db " << with_db);
      std::vector<std::string> lines = {"Name=Demo", "Description=A demo", "PAR=demo.par",
                                        "CODE=demo.bin", "App Interface=ignored"};
      if (with_db) lines.push_back("DB=demo.db");
      PutApp(lines, crlf);
      folder_.clear();
      std::optional<TWristapp> app = Read();
      ASSERT_TRUE(app);
      EXPECT_EQ(app->Name, "Demo");
      EXPECT_EQ(app->Description, "A demo");
      EXPECT_EQ(app->AppFile, "/apps/demo.app");
      // The name stays as the description has it; the full path is put in when the wristapp is
      // installed.
      EXPECT_EQ(app->CodeFile, "demo.bin");
      EXPECT_EQ(app->CodeSize, 0x30u);
      // This is the word CodeImage puts in when the caller names none. A zero there makes the
      // reader refuse the image.
      EXPECT_EQ(app->CodeCheckWord, 0x1234);
      EXPECT_EQ(app->HasDatabase, with_db ? 1 : 0);
      EXPECT_EQ(app->DatabaseSize, with_db ? 0x11u : 0u);
      EXPECT_EQ(app->BackupCount, 1);
      EXPECT_EQ(app->TimerCount, 2);
      EXPECT_EQ(app->TodCount, 0);
      EXPECT_EQ(app->AsdSize, 0x0123);
      // Reading alone installs nothing: the file time stays 0 and the flag false until a Load
      // succeeds, which keeps an entry that was just added out of the check for changed files.
      EXPECT_EQ(app->CodeFileAge, 0);
      EXPECT_FALSE(app->Installed);
      EXPECT_EQ(folder_, kFolder);
      EXPECT_TRUE(messages_.errors.empty());
    }
  }
}

// An empty PAR file is accepted and gives zeros. With two records the second replaces the first
// entirely: the first one's synchro of 1 does not carry over, and the result is stopwatch 2,
// synchro 0 and data size 9.
TEST_F(ReadWristappTest, ThePARFileGivesTheValuesOfItsLastWholeRecord) {
  ParFields first, second;
  first.synchro = 1;
  first.asd_size = 5;
  second.stopwatch = 2;
  second.asd_size = 9;
  struct Case {
    const char* what;
    std::string bytes;
    int stopwatch, synchro, asd;
  };
  const Case cases[] = {
      {"empty", "", 0, 0, 0},
      {"one record", ParRecordBytes(first), 0, 1, 5},
      {"two records", ParRecordBytes(first) + ParRecordBytes(second), 2, 0, 9},
  };
  PutApp({"Name=Demo", "PAR=demo.par", "CODE=demo.bin"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    files_.Put("/apps/demo.par", c.bytes);
    std::optional<TWristapp> app = Read();
    ASSERT_TRUE(app);
    EXPECT_EQ(app->StopwatchCount, c.stopwatch);
    EXPECT_EQ(app->SynchroCount, c.synchro);
    EXPECT_EQ(app->AsdSize, c.asd);
  }
  // 29 bytes: the reader runs past the end of the second record.
  files_.Put("/apps/demo.par", ParRecordBytes(first) + "x");
  // An incomplete record is thrown as an error and not returned as a refusal, so callers of the
  // reader must be ready to catch it.
  EXPECT_THROW(Read(), FileReadError);
  // A PAR file that does not exist is told apart from a damaged one: the result is empty and
  // nothing is thrown.
  EXPECT_EQ(ReadParRecord(files_, "/apps/none.par"), std::nullopt);
}

// A missing key is refused silently, before the folder is remembered. Once the three required keys
// are there the folder is kept, even if a companion then turns out to be missing. A zero check
// word is refused late and silently: folder kept, no box.
TEST_F(ReadWristappTest, RefusalsWithAndWithoutAWord) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    bool folder_remembered;
    bool error_box;
  };
  const Case cases[] = {
      {"no Name", {"PAR=demo.par", "CODE=demo.bin"}, false, false},
      {"no PAR", {"Name=Demo", "CODE=demo.bin"}, false, false},
      {"no CODE", {"Name=Demo", "PAR=demo.par"}, false, false},
      {"PAR missing", {"Name=Demo", "PAR=gone.par", "CODE=demo.bin"}, true, true},
      {"code missing", {"Name=Demo", "PAR=demo.par", "CODE=gone.bin"}, true, true},
      {"DB missing", {"Name=Demo", "PAR=demo.par", "CODE=demo.bin", "DB=gone.db"}, true, true},
      {"zero check word", {"Name=Demo", "PAR=demo.par", "CODE=zero.bin"}, true, false},
  };
  // The third argument is the check word. The image is otherwise like demo.bin, so the zero is the
  // one reason for its refusal.
  files_.Put("/apps/zero.bin", CodeImage(0x30, 1, 0x0000));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutApp(c.lines);
    // Emptied for each case, as a folder or an error left by the case before would hide one that
    // was not set or add one that was not raised.
    folder_.clear();
    messages_.errors.clear();
    EXPECT_FALSE(Read());
    EXPECT_EQ(folder_, c.folder_remembered ? kFolder : "");
    EXPECT_EQ(messages_.errors, c.error_box ? std::vector<std::string>{kCannotReadWristapp}
                                            : std::vector<std::string>{});
  }
}

// Six bytes are too few and seven are enough for the check word to be read. As with an incomplete
// PAR record, the short file throws and does not come back as a plain refusal.
TEST_F(ReadWristappTest, ACodeImageTooShortForItsCheckWordIsAReadError) {
  PutApp({"Name=Demo", "PAR=demo.par", "CODE=demo.bin"});
  files_.Put("/apps/demo.bin", CodeImage(6, 1));
  EXPECT_THROW(Read(), FileReadError);
  // The keys were there before the read failed: the next Add opens here.
  EXPECT_EQ(folder_, kFolder);
  files_.Put("/apps/demo.bin", CodeImage(7, 1));
  EXPECT_TRUE(Read());
}

// An image that could never fit the EEPROM's user area (31,424 bytes) is
// refused without being read; one that fills it exactly is taken.
TEST_F(ReadWristappTest, AnImageLargerThanTheUserAreaIsRefusedUnread) {
  // The limit applies to each file by itself: 31,424 bytes of code with 0x10 of database are
  // accepted here, though together they exceed the user area. The 70,000-byte case would come out
  // as 4,464 if its length were cut to 16 bits, and would then pass.
  struct Case {
    size_t code, database;
    bool accepted;
  } cases[] = {
      {31424, 0x10, true},  {31425, 0x10, false}, {0x30, 31424, true},
      {0x30, 31425, false}, {70000, 0x10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.code << " " << c.database);
    PutApp({"Name=Demo", "PAR=demo.par", "CODE=big.bin", "DB=big.db"});
    files_.Put("/apps/big.bin", CodeImage(c.code, 1));
    files_.Put("/apps/big.db", DataImage(c.database, 1));
    messages_.errors.clear();
    std::optional<TWristapp> app = Read();
    EXPECT_EQ(app.has_value(), c.accepted);
    EXPECT_EQ(messages_.errors, c.accepted
                                    ? std::vector<std::string>{}
                                    : std::vector<std::string>{"Not enough space in eeprom"});
    // The sum confirms that both lengths were recorded in full, including the one right at the
    // limit.
    if (app) {
      EXPECT_EQ(app->CodeSize + app->DatabaseSize, c.code + c.database);
    }
  }
}

// The description itself cannot be read: its box, and no folder remembered.
TEST_F(ReadWristappTest, ADescriptionThatCannotBeReadIsRefusedWithTheBox) {
  // One character over the limit for text files. It must be handled just like a description that
  // does not exist, with the same box.
  files_.Put("/apps/huge.app", std::string(kTextFileLimit + 1, ';'));
  for (const char* app : {"/apps/none.app", "/apps/huge.app"}) {
    SCOPED_TRACE(app);
    messages_.errors.clear();
    EXPECT_FALSE(ReadWristappFile(files_, messages_, app, folder_));
    EXPECT_EQ(messages_.errors, std::vector<std::string>{kCannotReadWristapp});
    EXPECT_EQ(folder_, "");
  }
}

// The path is worked out from the text of the name alone, without looking at any file. Backslashes
// count as separators, empty and "." parts are dropped, and ".." takes away the part before it.
TEST(CompanionPathTest, NamesStayInsideTheDescriptionsFolder) {
  struct Case {
    const char* name;
    const char* path;  // nullptr: refused
  };
  // The order of the parts matters: "sub/../code.bin" never rises above the folder and is
  // accepted, while "../w/code.bin" has nothing to take away at its first part and is refused
  // there. Names that leave no file at all, such as "" and ".", are refused too.
  const Case cases[] = {
      {"code.bin", "/apps/w/code.bin"},
      {"sub/code.bin", "/apps/w/sub/code.bin"},
      {"sub\\code.bin", "/apps/w/sub/code.bin"},
      {"./sub//code.bin", "/apps/w/sub/code.bin"},
      {"sub/../code.bin", "/apps/w/code.bin"},
      {"/etc/passwd", "/apps/w/etc/passwd"},  // never taken as absolute
      {"../code.bin", nullptr},
      {"..\\..\\secret\\x.bin", nullptr},
      {"sub/../../x.bin", nullptr},
      {"../w/code.bin", nullptr},  // leaves it, whatever it comes back to
      {"", nullptr},
      {".", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<std::string> path = CompanionPath("/apps/w/", c.name);
    if (c.path) {
      EXPECT_EQ(path, c.path);
    } else {
      EXPECT_EQ(path, std::nullopt);
    }
  }
  EXPECT_EQ(CompanionPath("", "code.bin"), "code.bin");  // a .app named without a folder
}

TEST_F(ReadWristappTest, ACompanionOutsideTheFolderIsNotRead) {
  // The file exists and holds a valid image, so a refusal must come from where it lies and not
  // from its absence.
  files_.Put("/secret/x.bin", CodeImage(0x30, 1));
  for (const char* code : {"CODE=../secret/x.bin", "CODE=..\\secret\\x.bin"}) {
    SCOPED_TRACE(code);
    messages_.errors.clear();
    PutApp({"Name=Demo", "PAR=demo.par", code});
    EXPECT_FALSE(Read());
    EXPECT_EQ(messages_.errors, std::vector<std::string>{kCannotReadWristapp});
  }
}

// Unlike the wristapp reader, which returns a new record, this one fills in a task the caller
// already has. What a failed read leaves in it is therefore part of the behaviour tested here.
class ReadPeriodicTaskTest : public ::testing::Test {
 protected:
  PeriodicTaskReading Read() {
    return ReadPeriodicTaskFile(files_, messages_, "/tasks/t.tsk", task_, folder_);
  }

  MemoryFileSystem files_;
  RecordingMessages messages_;
  TPeriodicTaskInfo task_;
  std::string folder_;
};

// The two type bytes are given different values on purpose. The summary shows the second, 0x42,
// while 0x21 is the one an install copies to the watch's RAM.
TEST_F(ReadPeriodicTaskTest, RecordsTheKeysTheSizeAndTheTypeShown) {
  testing::PutTask(files_, "/tasks/", "t", 0x1A5, 0x21, 0x42);
  const PeriodicTaskReading read = Read();
  EXPECT_TRUE(read.code_read);
  // The size is padded to four hexadecimal digits and the type to two.
  EXPECT_EQ(read.summary, (std::vector<std::string>{"Code size: $01A5", "Type: $42"}));
  EXPECT_EQ(task_.TaskFile, "/tasks/t.tsk");
  EXPECT_EQ(task_.Name, "t");
  EXPECT_EQ(task_.Description, "a task");
  EXPECT_EQ(task_.VersionRequired, "2");
  EXPECT_EQ(task_.AppInterface, "3");
  EXPECT_EQ(task_.CodeFile, "t.bin");
  EXPECT_EQ(task_.CodeSize, 0x1A5u);
  EXPECT_EQ(folder_, "/tasks/");
  EXPECT_TRUE(messages_.errors.empty());
}

TEST_F(ReadPeriodicTaskTest, AFailedReadKeepsTheNewKeysAndThePreviousSize) {
  // Stands for a task chosen earlier. Each failed read below must leave this size alone, because
  // the layout goes on using it.
  task_.CodeSize = 0x40;
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    bool folder_remembered;
    bool error_box;
  };
  const Case cases[] = {
      {"no CODE", {"Name=Kept"}, false, false},
      {"code missing", {"Name=Kept", "CODE=gone.bin"}, true, true},
      {"code outside", {"Name=Kept", "CODE=../t.bin"}, true, true},
  };
  // Placed exactly where "../t.bin" would lead, so that case is refused for leaving the folder and
  // not for a missing file.
  files_.Put("/t.bin", DataImage(0x20, 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    files_.Put("/tasks/t.tsk", Description("Periodic Task", c.lines));
    folder_.clear();
    messages_.errors.clear();
    EXPECT_FALSE(Read().code_read);
    EXPECT_EQ(task_.Name, "Kept");  // the task still counts as chosen
    EXPECT_EQ(task_.CodeSize, 0x40u);
    EXPECT_EQ(folder_, c.folder_remembered ? "/tasks/" : "");
    EXPECT_EQ(messages_.errors, c.error_box ? std::vector<std::string>{kCannotReadPeriodicTask}
                                            : std::vector<std::string>{});
  }
  // Nine bytes are needed for the type shown.
  testing::PutTask(files_, "/tasks/", "t", 8);
  // Eight bytes are one short. The exception must come before the new size is recorded, which the
  // next line checks.
  EXPECT_THROW(Read(), FileReadError);
  EXPECT_EQ(task_.CodeSize, 0x40u);
}

// Two refusals with different results: a code file one byte over the user area gets the space
// message, while a description that cannot be read gets the general one and changes nothing in the
// task.
TEST_F(ReadPeriodicTaskTest, ACodeLargerThanTheUserAreaOrAnUnreadableTskIsRefused) {
  testing::PutTask(files_, "/tasks/", "t", 31425);
  EXPECT_FALSE(Read().code_read);
  EXPECT_EQ(messages_.errors, std::vector<std::string>{"Not enough space in eeprom"});

  // A .tsk that cannot be read leaves the task as it was.
  messages_.errors.clear();
  // Starts from a fresh record holding just a name, so the empty TaskFile below shows that not
  // even the path of the failed description was recorded.
  task_ = TPeriodicTaskInfo{};
  task_.Name = "Before";
  files_.Remove("/tasks/t.tsk");
  EXPECT_FALSE(Read().code_read);
  EXPECT_EQ(messages_.errors, std::vector<std::string>{kCannotReadPeriodicTask});
  EXPECT_EQ(task_.Name, "Before");
  EXPECT_EQ(task_.TaskFile, "");
}

// On the disk: links are followed before a companion is taken, so one that
// leads out of the folder is refused as a name with ".." is, and one that
// stays inside is read. Huge files are never read whole: only the PAR file's
// last record is read, and a huge image is refused by its length; a
// description that is a device is no file to read.
class DiskWristappTest : public ::testing::Test {
 protected:
  // The two temporary folders lie apart from each other. The image outside is as valid as the one
  // inside, so only its location can lead to a refusal.
  void SetUp() override {
    std::filesystem::create_directories(apps_.File("sub"));
    apps_.Write("demo.par", ParRecordBytes(ParFields{}));
    apps_.Write("sub/demo.bin", CodeImage(0x30, 1));
    outside_.Write("key.bin", CodeImage(0x30, 9));
  }
  // Writes the description again with the given CODE line and clears the errors, so each call is
  // judged on its own messages.
  std::optional<TWristapp> ReadWith(const std::string& code) {
    apps_.Write("demo.app", Description("WristApp", {"Name=Demo", "PAR=demo.par", code}));
    messages_.errors.clear();
    return ReadWristappFile(disk_, messages_, apps_.File("demo.app"), folder_);
  }

  testing::TempDir apps_, outside_;
  DiskFileSystem disk_;
  RecordingMessages messages_;
  std::string folder_;
};

// Covers a link to a folder outside, a link to a single file outside, and a link that stays
// within. The names themselves contain no "..", so checking their text would let all three
// through; the real locations have to be compared.
TEST_F(DiskWristappTest, ALinkMayPointInsideTheFolderButNotOutOfIt) {
  std::filesystem::create_directory_symlink(outside_.path(), apps_.File("out"));
  std::filesystem::create_symlink(outside_.File("key.bin"), apps_.File("key.bin"));
  std::filesystem::create_directory_symlink(apps_.File("sub"), apps_.File("inner"));
  for (const char* code : {"CODE=out/key.bin", "CODE=key.bin"}) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(ReadWith(code));
    EXPECT_EQ(messages_.errors, std::vector<std::string>{kCannotReadWristapp});
  }
  EXPECT_TRUE(ReadWith("CODE=inner/demo.bin"));
  EXPECT_TRUE(messages_.errors.empty());

  // The .app reached through a link to its folder: its companions are inside.
  testing::TempDir elsewhere;
  // Here the folder itself is reached through a link. Its real location must be found as well, or
  // the companions would seem to lie outside the folder that was named.
  std::filesystem::create_directory_symlink(apps_.path(), elsewhere.File("apps"));
  EXPECT_TRUE(ReadWristappFile(disk_, messages_, elsewhere.File("apps/demo.app"), folder_));
}

TEST_F(DiskWristappTest, HugeFilesAreNeverReadWhole) {
  // 100 million PAR records, of which only the last holds anything.
  const uint64_t par_size = uint64_t{kParRecordSize} * 100'000'000;
  // At 28 bytes a record this comes to 2,800,000,000 bytes, more than a signed 32-bit offset can
  // hold. A sparse file reads as zeros where nothing was written and takes up hardly any disk
  // space.
  testing::MakeSparseFile(apps_.File("demo.par"), par_size);
  ParFields last;
  last.asd_size = 0x0321;
  {
    // Opened for reading and writing, since opening for output alone would cut the file to
    // nothing. The block closes the stream, so the record is on disk before the reader opens the
    // file.
    std::fstream par(apps_.File("demo.par"), std::ios::in | std::ios::out | std::ios::binary);
    par.seekp(static_cast<std::streamoff>(par_size - kParRecordSize));
    par << ParRecordBytes(last);
  }
  std::optional<TWristapp> app = ReadWith("CODE=sub/demo.bin");
  ASSERT_TRUE(app);
  EXPECT_EQ(app->AsdSize, 0x0321);

  // Three gibibytes, again sparse. The length alone is enough to refuse it, so the image need not
  // be loaded.
  testing::MakeSparseFile(apps_.File("huge.bin"), uint64_t{3} << 30);
  EXPECT_FALSE(ReadWith("CODE=huge.bin"));
  EXPECT_EQ(messages_.errors, std::vector<std::string>{"Not enough space in eeprom"});

  // The device delivers zeros without end, so a reader that tried to reach its end would hang. The
  // time limit turns that into a failed test.
  testing::WithinSeconds(
      10, [&] { EXPECT_FALSE(ReadWristappFile(disk_, messages_, "/dev/zero", folder_)); });
  // This call does not go through ReadWith, so the message about the huge image is still in the
  // list and the new one comes after it.
  EXPECT_EQ(messages_.errors.back(), kCannotReadWristapp);
}

}  // namespace
}  // namespace orvane
