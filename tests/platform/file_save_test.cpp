// The one save path: a file is replaced whole or not at all. A failed write
// or a kill before the rename leaves the old file as it was; devices and
// FIFOs are written directly, and none of it may block.
#include "platform/file_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/file_system.h"
#include "tests/support/failing_disk.h"
#include "tests/support/temp_dir.h"

namespace orvane {
namespace {

using testing::FailingDisk;
using testing::TempDir;
using testing::WithinSeconds;

// The names in the folder: a save leaves no temporary file behind.
std::vector<std::string> Names(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::filesystem::perms Permissions(const std::string& path) {
  return std::filesystem::status(path).permissions();
}

TEST(FileSaveTest, AFileIsReplacedWholeWithItsPermissionsAndALinkStays) {
  TempDir dir;
  dir.Write("a.bin", std::string(1000, 'x'));
  std::filesystem::permissions(dir.File("a.bin"), std::filesystem::perms(0640));
  std::filesystem::create_symlink(dir.File("a.bin"), dir.File("link.bin"));
  DiskFileSystem disk;
  EXPECT_EQ(SaveWholeFile(disk, dir.File("a.bin"), std::string("\0\1\2", 3)), "");
  EXPECT_EQ(dir.Read("a.bin"), std::string("\0\1\2", 3));
  EXPECT_EQ(Permissions(dir.File("a.bin")), std::filesystem::perms(0640));

  EXPECT_EQ(SaveWholeFile(disk, dir.File("link.bin"), "through the link"), "");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.bin")));
  EXPECT_EQ(dir.Read("a.bin"), "through the link");

  EXPECT_EQ(SaveWholeFile(disk, dir.File("empty.bin"), ""), "");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"a.bin", "empty.bin", "link.bin"}));
}

TEST(FileSaveTest, AFailedWriteLeavesTheOldFileAndSaysWhy) {
  struct Case {
    size_t fail_after;
    int error;
    std::string reason;
  } cases[] = {
      {0, ENOSPC, "no space left on device"},
      {20480, ENOSPC, "no space left on device"},
      {100, EIO, "input/output error"},
      {100, EFBIG, "file too large"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("dump.bin", "the old dump");
    FailingDisk disk;
    disk.FailWritesAfter(c.fail_after, c.error);
    const std::string file = dir.File("dump.bin");
    EXPECT_EQ(SaveWholeFile(disk, file, std::string(70000, 'n')),
              "Could not write " + file + ": " + c.reason);
    EXPECT_EQ(dir.Read("dump.bin"), "the old dump") << c.fail_after;
    EXPECT_EQ(Names(dir), std::vector<std::string>{"dump.bin"});
    EXPECT_EQ(disk.saves_replaced(), 0);
  }
}

TEST(FileSaveTest, AKillBeforeTheRenameLeavesTheOldFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempDir dir;
  dir.Write("Orvn.cfg", "[Main]\nTop=10\n");
  const std::string file = dir.File("Orvn.cfg");
  EXPECT_EXIT(
      {
        FailingDisk disk;
        disk.OnReplace([](const std::string&) { std::raise(SIGKILL); });
        disk.Save(file, "[Main]\nTop=20\n");
      },
      ::testing::KilledBySignal(SIGKILL), "");
  EXPECT_EQ(dir.Read("Orvn.cfg"), "[Main]\nTop=10\n");
}

// What a state file keeps: the new bytes, then the old file's bytes past
// them.
TEST(FileSaveTest, TheOldTailFollowsTheNewBytes) {
  struct Case {
    const char* old_bytes;  // nullptr: no old file
    std::string saved;
  } cases[] = {
      {"0123456789", "NEW3456789"},
      {"01", "NEW"},
      {nullptr, "NEW"},
  };
  for (const bool in_place : {false, true}) {
    for (const Case& c : cases) {
      TempDir dir;
      if (c.old_bytes) dir.Write("s.sta", c.old_bytes);
      FailingDisk disk;
      if (in_place) disk.RefuseTemporaryFiles();
      SaveOptions options;
      options.keep_tail_from = 3;
      ASSERT_TRUE(disk.Save(dir.File("s.sta"), "NEW", options).ok());
      EXPECT_EQ(dir.Read("s.sta"), c.saved) << in_place;
      EXPECT_EQ(disk.saves_replaced(), in_place ? 0 : 1);
    }
  }
}

// A read-only folder holding a writable file takes no temporary file: the
// file is written in place, as it must still be saved.
TEST(FileSaveTest, WhereNoTemporaryFileCanBeMadeTheFileIsWrittenInPlace) {
  TempDir dir;
  dir.Write("a.bin", "0123456789");
  FailingDisk disk;
  disk.RefuseTemporaryFiles();
  EXPECT_EQ(SaveWholeFile(disk, dir.File("a.bin"), "ab"), "");
  EXPECT_EQ(dir.Read("a.bin"), "ab");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"a.bin"});

  if (testing::PermissionsAreIgnored()) return;  // root writes into any folder
  std::filesystem::create_directory(dir.File("ro"));
  dir.Write("ro/b.bin", "old");
  std::filesystem::permissions(dir.File("ro"), std::filesystem::perms(0555));
  DiskFileSystem real;
  EXPECT_EQ(SaveWholeFile(real, dir.File("ro/b.bin"), "new"), "");
  EXPECT_EQ(dir.Read("ro/b.bin"), "new");
  EXPECT_EQ(SaveWholeFile(real, dir.File("ro/c.bin"), "x"),
            "Could not write " + dir.File("ro/c.bin") + ": permission denied");
  std::filesystem::permissions(dir.File("ro"), std::filesystem::perms(0755));
}

TEST(FileSaveTest, DevicesAndFifosAreWrittenDirectlyWithoutBlocking) {
  TempDir dir;
  DiskFileSystem disk;
  testing::MakeFifo(dir.File("fifo"));
  std::filesystem::create_directory(dir.File("folder"));
  WithinSeconds(10, [&] {
    const FileSaved full = disk.Save("/dev/full", std::string(70000, 'x'));
    EXPECT_EQ(full.stage, FileSaved::kNotWritten);
    EXPECT_EQ(full.reason, "no space left on device");
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));

    const FileSaved no_reader = disk.Save(dir.File("fifo"), "abc");
    EXPECT_EQ(no_reader.stage, FileSaved::kNotOpened);
    EXPECT_EQ(no_reader.reason, "no program is reading the pipe");

    EXPECT_EQ(disk.Save(dir.File("folder"), "abc").reason, "is a directory");
    EXPECT_EQ(disk.Save(dir.File("none/a.bin"), "abc").reason, "no such folder");
  });

  // With a program at its other end, the bytes go through the FIFO.
  std::string received;
  std::thread reader([&] {
    std::ifstream in(dir.File("fifo"), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    received = bytes.str();
  });
  WithinSeconds(10, [&] {
    FileSaved saved;
    // The reader may not have opened its end yet.
    for (int i = 0; i < 1000; ++i) {
      saved = disk.Save(dir.File("fifo"), "through the pipe");
      if (saved.stage != FileSaved::kNotOpened) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(saved.ok()) << saved.reason;
    reader.join();
  });
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(std::filesystem::is_fifo(dir.File("fifo")));
}

TEST(FileSaveTest, AStreamOpensWithoutBlockingOrSaysWhy) {
  TempDir dir;
  testing::MakeFifo(dir.File("fifo"));
  std::filesystem::create_directory(dir.File("folder"));
  WithinSeconds(10, [&] {
    std::string reason;
    EXPECT_EQ(OpenStreamForWriting(dir.File("fifo"), reason), nullptr);
    EXPECT_EQ(reason, "no program is reading the pipe");
    EXPECT_EQ(OpenStreamForWriting(dir.File("folder"), reason), nullptr);
    EXPECT_EQ(reason, "is a directory");
    dir.Write("trace.txt", "an older, longer trace");
    std::FILE* f = OpenStreamForWriting(dir.File("trace.txt"), reason);
    ASSERT_NE(f, nullptr);
    std::fputs("line\n", f);
    std::fclose(f);
    EXPECT_EQ(dir.Read("trace.txt"), "line\n");
  });
}

}  // namespace
}  // namespace orvane
