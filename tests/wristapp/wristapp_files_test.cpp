// The .app and .tsk readers over files held in memory: what they accept,
// what they refuse with or without a word, and what they record.
#include "wristapp/wristapp_files.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "platform/messages.h"
#include "tests/support/wristapp_fixtures.h"

namespace orvane {
namespace {

using testing::CodeImage;
using testing::DataImage;
using testing::Description;
using testing::ParFields;
using testing::ParRecordBytes;

constexpr const char* kFolder = "/apps/";

// GoogleTest builds a new fixture for each test, so files, messages and folder start fresh. A test
// writes demo.app with PutApp before it calls Read, since SetUp supplies only the companions.
class ReadWristappTest : public ::testing::Test {
 protected:
  // The usual companions: demo.par (one record), demo.bin (0x30 bytes).
  void SetUp() override {
    ParFields par;
    // The counts differ from each other so that two fields read in the wrong order would show; the
    // fields left alone must come back as 0.
    par.backup = 1;
    par.timer = 2;
    // Two different bytes: read in the wrong order they would give 0x2301.
    par.asd_size = 0x0123;
    files_.Put("/apps/demo.par", ParRecordBytes(par));
    files_.Put("/apps/demo.bin", CodeImage(0x30, 1));
    files_.Put("/apps/demo.db", DataImage(0x11, 2));
  }

  void PutApp(const std::vector<std::string>& lines, bool crlf = false) {
    files_.Put("/apps/demo.app", Description("WristApp", lines, crlf));
  }

  // A refusal comes back as an empty optional, while a file that ends too early throws
  // FileReadError, so the tests can tell the two apart.
  std::optional<TWristapp> Read() {
    return ReadWristappFile(files_, messages_, "/apps/demo.app", folder_);
  }

  MemoryFileSystem files_;
  RecordingMessages messages_;
  std::string folder_;
};

// Runs four rounds, each line ending with and without a DB line, and expects the same record apart
// from the two database fields.
TEST_F(ReadWristappTest, RecordsTheDescriptionAndItsFiles) {
  for (bool crlf : {false, true}) {
    for (bool with_db : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "crlf " << crlf << " db " << with_db);
      std::vector<std::string> lines = {"Name=Demo", "Description=A demo", "PAR=demo.par",
                                        "CODE=demo.bin", "App Interface=ignored"};
      if (with_db) lines.push_back("DB=demo.db");
      PutApp(lines, crlf);
      // Cleared so that the folder left by the round before cannot satisfy the check below.
      folder_.clear();
      std::optional<TWristapp> app = Read();
      // ASSERT, not EXPECT: the lines below dereference app, so the test has to stop here if it is
      // empty.
      ASSERT_TRUE(app);
      EXPECT_EQ(app->Name, "Demo");
      EXPECT_EQ(app->Description, "A demo");
      // AppFile keeps the full path it was opened by, while CodeFile keeps the name just as the
      // CODE line gives it.
      EXPECT_EQ(app->AppFile, "/apps/demo.app");
      EXPECT_EQ(app->CodeFile, "demo.bin");
      EXPECT_EQ(app->CodeSize, 0x30u);
      EXPECT_EQ(app->CodeCheckWord, 0x1234);
      EXPECT_EQ(app->HasDatabase, with_db ? 1 : 0);
      // demo.db is in the folder in every round, so a size of 0 shows that the DB line decides,
      // not the presence of the file.
      EXPECT_EQ(app->DatabaseSize, with_db ? 0x11u : 0u);
      EXPECT_EQ(app->BackupCount, 1);
      EXPECT_EQ(app->TimerCount, 2);
      EXPECT_EQ(app->TodCount, 0);
      EXPECT_EQ(app->AsdSize, 0x0123);
      EXPECT_EQ(app->CodeFileAge, 0);
      EXPECT_FALSE(app->Installed);
      EXPECT_EQ(folder_, kFolder);
      EXPECT_TRUE(messages_.errors.empty());
    }
  }
}

// The second record leaves synchro at 0 where the first has 1. Two records must therefore give 2,
// 0, 9; a reader that merged them would report a synchro count of 1.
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
  EXPECT_THROW(Read(), FileReadError);
  // A missing file gives no record and no exception, unlike an empty one, which above counts as a
  // record of zeros.
  EXPECT_EQ(ReadParRecord(files_, "/apps/none.par"), std::nullopt);
}

// The cases follow the order of the checks. A missing key refuses before the folder is stored; a
// missing companion file refuses after that and shows the message; a zero check word also refuses
// after it, but silently.
TEST_F(ReadWristappTest, RefusalsWithAndWithoutAWord) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    // Becomes true once Name, PAR and CODE are all present, even if one of the files they name
    // then fails.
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
  // As long as the usual demo.bin, so only the check word can cause the refusal.
  files_.Put("/apps/zero.bin", CodeImage(0x30, 1, 0x0000));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutApp(c.lines);
    folder_.clear();
    messages_.errors.clear();
    EXPECT_FALSE(Read());
    EXPECT_EQ(folder_, c.folder_remembered ? kFolder : "");
    // Compares the whole list, so a second message for the same failure would also fail the test.
    EXPECT_EQ(messages_.errors, c.error_box ? std::vector<std::string>{kCannotReadWristapp}
                                            : std::vector<std::string>{});
  }
}

TEST_F(ReadWristappTest, ACodeImageTooShortForItsCheckWordIsAReadError) {
  PutApp({"Name=Demo", "PAR=demo.par", "CODE=demo.bin"});
  // Six bytes throw and seven are accepted below, which fixes the shortest code image the reader
  // takes.
  files_.Put("/apps/demo.bin", CodeImage(6, 1));
  EXPECT_THROW(Read(), FileReadError);
  // The keys were there before the read failed: the next Add opens here.
  EXPECT_EQ(folder_, kFolder);
  files_.Put("/apps/demo.bin", CodeImage(7, 1));
  EXPECT_TRUE(Read());
}

// Both sizes are beyond 16 bits. Cut to 16 bits, 70000 would read as 4464 and 65536 as 0.
TEST_F(ReadWristappTest, SizesAreTheFilesTrueLengths) {
  PutApp({"Name=Demo", "PAR=demo.par", "CODE=big.bin", "DB=big.db"});
  files_.Put("/apps/big.bin", CodeImage(70000, 1));
  files_.Put("/apps/big.db", DataImage(65536, 1));
  std::optional<TWristapp> app = Read();
  ASSERT_TRUE(app);
  EXPECT_EQ(app->CodeSize, 70000u);
  EXPECT_EQ(app->DatabaseSize, 65536u);
}

// A name is judged by each step it takes, not only by where it ends. "sub/../code.bin" goes down
// one folder and back, so it is accepted; "../w/code.bin" first climbs out of /apps/w/, so it is
// refused although it would end inside.
TEST(CompanionPathTest, NamesStayInsideTheDescriptionsFolder) {
  struct Case {
    const char* name;
    const char* path;  // nullptr: refused
  };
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
      // An empty optional compares unequal to any text, so an unexpected refusal fails here
      // without being dereferenced.
      EXPECT_EQ(path, c.path);
    } else {
      EXPECT_EQ(path, std::nullopt);
    }
  }
  EXPECT_EQ(CompanionPath("", "code.bin"), "code.bin");  // a .app named without a folder
}

TEST_F(ReadWristappTest, ACompanionOutsideTheFolderIsNotRead) {
  // The file really exists and holds a usable image, so the refusal must come from its place and
  // not from its absence.
  files_.Put("/secret/x.bin", CodeImage(0x30, 1));
  for (const char* code : {"CODE=../secret/x.bin", "CODE=..\\secret\\x.bin"}) {
    SCOPED_TRACE(code);
    messages_.errors.clear();
    PutApp({"Name=Demo", "PAR=demo.par", code});
    EXPECT_FALSE(Read());
    EXPECT_EQ(messages_.errors, std::vector<std::string>{kCannotReadWristapp});
  }
}

// task_ is passed to the reader by reference and outlives each call, which lets a test see what a
// failed read changed and what it left alone.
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

TEST_F(ReadPeriodicTaskTest, RecordsTheKeysTheSizeAndTheTypeShown) {
  // The size needs three hex digits, so the summary's $01A5 also shows the padding to four.
  testing::PutTask(files_, "/tasks/", "t", 0x1A5, 0x21, 0x42);
  const PeriodicTaskReading read = Read();
  EXPECT_TRUE(read.code_read);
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
  // A size set beforehand, so that any write to it by a failed read would show.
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
  // This is the file that ../t.bin names from /tasks/. It exists, so that case tests the folder
  // rule and not a missing file.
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
  EXPECT_THROW(Read(), FileReadError);
  // The size is stored only when the code has been read: the 8 bytes found here do not replace
  // 0x40.
  EXPECT_EQ(task_.CodeSize, 0x40u);
}

}  // namespace
}  // namespace orvane
