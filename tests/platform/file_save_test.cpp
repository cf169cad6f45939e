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
  // The order of a directory listing is unspecified, so it is sorted to be compared.
  std::sort(names.begin(), names.end());
  return names;
}

std::filesystem::perms Permissions(const std::string& path) {
  return std::filesystem::status(path).permissions();
}

TEST(FileSaveTest, AFileIsReplacedWholeWithItsPermissionsAndALinkStays) {
  TempDir dir;
  dir.Write("a.bin", std::string(1000, 'x'));
  // 0640 is not what a new file usually gets (0644 under a umask of 022), so finding it afterwards
  // shows that it was carried over from the old file.
  std::filesystem::permissions(dir.File("a.bin"), std::filesystem::perms(0640));
  std::filesystem::create_symlink(dir.File("a.bin"), dir.File("link.bin"));
  DiskFileSystem disk;
  // The length is given since the bytes start with NUL, where a plain literal would end. Three
  // bytes over a thousand also show that nothing of the old content remains.
  EXPECT_EQ(SaveWholeFile(disk, dir.File("a.bin"), std::string("\0\1\2", 3)), "");
  EXPECT_EQ(dir.Read("a.bin"), std::string("\0\1\2", 3));
  EXPECT_EQ(Permissions(dir.File("a.bin")), std::filesystem::perms(0640));

  // A rename onto the link's own name would put a regular file in its place, so the save has to
  // resolve the link and replace a.bin.
  EXPECT_EQ(SaveWholeFile(disk, dir.File("link.bin"), "through the link"), "");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.bin")));
  EXPECT_EQ(dir.Read("a.bin"), "through the link");

  EXPECT_EQ(SaveWholeFile(disk, dir.File("empty.bin"), ""), "");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"a.bin", "empty.bin", "link.bin"}));
}

TEST(FileSaveTest, AFailedWriteLeavesTheOldFileAndSaysWhy) {
  struct Case {
    // Bytes taken before the error; the values are below the 70000 saved, so the failure comes in
    // each case, at the first byte or part of the way through.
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
    // No replacement may be counted: the failure has to be noticed before the new file takes the
    // old name.
    EXPECT_EQ(disk.saves_replaced(), 0);
  }
}

TEST(FileSaveTest, AKillBeforeTheRenameLeavesTheOldFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempDir dir;
  dir.Write("Orvn.cfg", "[Main]\nTop=10\n");
  const std::string file = dir.File("Orvn.cfg");
  // SIGKILL cannot be caught, so no destructor or handler tidies up: the process ends at the point
  // where the new file is about to take its name.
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
  // Both ways of saving must give the same bytes: through a temporary file, and in place when none
  // can be made.
  for (const bool in_place : {false, true}) {
    for (const Case& c : cases) {
      TempDir dir;
      if (c.old_bytes) dir.Write("s.sta", c.old_bytes);
      FailingDisk disk;
      if (in_place) disk.RefuseTemporaryFiles();
      SaveOptions options;
      // Old bytes from offset 3 on are kept, 3 being the length of NEW: 0123456789 gives NEW and
      // then 3456789, while 01 ends before the offset and adds nothing.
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
  // Two bytes over ten: writing in place also has to cut the file to its new length.
  EXPECT_EQ(SaveWholeFile(disk, dir.File("a.bin"), "ab"), "");
  EXPECT_EQ(dir.Read("a.bin"), "ab");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"a.bin"});

  if (testing::PermissionsAreIgnored()) return;  // root writes into any folder
  std::filesystem::create_directory(dir.File("ro"));
  dir.Write("ro/b.bin", "old");
  // 0555 lets the folder be entered and listed but takes no new names, while b.bin inside stays
  // writable.
  std::filesystem::permissions(dir.File("ro"), std::filesystem::perms(0555));
  DiskFileSystem real;
  EXPECT_EQ(SaveWholeFile(real, dir.File("ro/b.bin"), "new"), "");
  EXPECT_EQ(dir.Read("ro/b.bin"), "new");
  // c.bin does not exist yet, so writing in place would need a new name in the folder as well, and
  // the save fails.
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
    // /dev/full can be opened but refuses the bytes with ENOSPC, so the stage is kNotWritten
    // rather than kNotOpened.
    const FileSaved full = disk.Save("/dev/full", std::string(70000, 'x'));
    EXPECT_EQ(full.stage, FileSaved::kNotWritten);
    EXPECT_EQ(full.reason, "no space left on device");
    // A rename would have put a regular file in the device's place.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));

    // Opening a FIFO for writing normally waits for a reader; a non-blocking open fails at once
    // instead.
    const FileSaved no_reader = disk.Save(dir.File("fifo"), "abc");
    EXPECT_EQ(no_reader.stage, FileSaved::kNotOpened);
    EXPECT_EQ(no_reader.reason, "no program is reading the pipe");

    EXPECT_EQ(disk.Save(dir.File("folder"), "abc").reason, "is a directory");
    EXPECT_EQ(disk.Save(dir.File("none/a.bin"), "abc").reason, "no such folder");
  });

  // With a program at its other end, the bytes go through the FIFO.
  std::string received;
  // Opening the reading end waits for a writer, so it needs its own thread; the read ends when the
  // writer closes.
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
      // A kNotOpened is tried again, while success or a failed write ends the loop. At 5 ms a try,
      // the thousand tries sleep about 5 seconds in all, inside the limit of 10.
      if (saved.stage != FileSaved::kNotOpened) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(saved.ok()) << saved.reason;
    // Joined before received is read, so the two threads do not touch the string at once, and
    // inside the time limit, so a reader left waiting is noticed.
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
    // The older text is longer than the new line, so a file opened without being cut would show
    // its rest.
    dir.Write("trace.txt", "an older, longer trace");
    std::FILE* f = OpenStreamForWriting(dir.File("trace.txt"), reason);
    ASSERT_NE(f, nullptr);
    std::fputs("line\n", f);
    std::fclose(f);
    EXPECT_EQ(dir.Read("trace.txt"), "line\n");
  });
}

// A recording's file: written as it goes into a temporary file beside the
// target (the header rewritten at the end), in place only at Finish.
TEST(FileSaveTest, AStreamedFileTakesItsPlaceWholeOnlyWhenFinished) {
  TempDir dir;
  dir.Write("rec.wav", "the old recording");
  std::filesystem::permissions(dir.File("rec.wav"), std::filesystem::perms(0640));
  std::filesystem::create_symlink(dir.File("rec.wav"), dir.File("link.wav"));
  DiskFileSystem disk;
  std::string reason;
  std::unique_ptr<StreamedFile> stream = disk.OpenStreamed(dir.File("link.wav"), reason);
  ASSERT_NE(stream, nullptr) << reason;
  const std::string body(100000, 'b');
  ASSERT_TRUE(stream->Write("HEAD", 4));
  for (size_t i = 0; i < body.size(); i += 1000) ASSERT_TRUE(stream->Write(&body[i], 1000));
  // The header is written over in place: the position goes back to 0 and then to 4, while the size
  // stays 4 + 100 * 1000 = 100004.
  ASSERT_TRUE(stream->Seek(0));
  ASSERT_TRUE(stream->Write("head", 4));
  EXPECT_EQ(stream->position(), 4u);
  EXPECT_EQ(stream->size(), 100004u);
  EXPECT_EQ(dir.Read("rec.wav"), "the old recording");
  EXPECT_EQ(Names(dir).size(), 3u);  // and the temporary file
  ASSERT_TRUE(stream->Finish()) << stream->reason();
  EXPECT_EQ(dir.Read("rec.wav"), "head" + body);
  EXPECT_EQ(Permissions(dir.File("rec.wav")), std::filesystem::perms(0640));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.wav")));
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"link.wav", "rec.wav"}));

  // Abandoned, or never finished, it leaves the old file.
  for (bool abandon : {true, false}) {
    std::unique_ptr<StreamedFile> again = disk.OpenStreamed(dir.File("rec.wav"), reason);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(again->Write("new", 3));
    if (abandon) again->Abandon();
    // Destroying the stream without Finish has to discard the temporary file just as Abandon does.
    again.reset();
    EXPECT_EQ(dir.Read("rec.wav"), "head" + body);
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"link.wav", "rec.wav"}));
  }

  // Any other file system gets the bytes saved whole at the end.
  MemoryFileSystem memory;
  stream = memory.OpenStreamed("/m.gif", reason);
  // Offset 6 is the first of the two dots, so the eight bytes become "GIF89a!." and the length is
  // unchanged.
  ASSERT_TRUE(stream->Write("GIF89a..", 8) && stream->Seek(6) && stream->Write("!", 1));
  EXPECT_FALSE(memory.Contents("/m.gif"));
  ASSERT_TRUE(stream->Finish());
  EXPECT_EQ(memory.Contents("/m.gif"), "GIF89a!.");
}

TEST(FileSaveTest, AStreamedFileThatCannotBeWrittenSaysWhyAndLeavesTheOldFile) {
  TempDir dir;
  dir.Write("rec.gif", "the old recording");
  FailingDisk disk;
  disk.FailWritesAfter(70000);
  std::string reason;
  std::unique_ptr<StreamedFile> stream = disk.OpenStreamed(dir.File("rec.gif"), reason);
  ASSERT_NE(stream, nullptr);
  const std::string chunk(1000, 'c');
  // The disk takes 70 chunks' worth of bytes, but buffering moves the call that sees the failure,
  // so the count is checked between loose bounds.
  int written = 0;
  while (written < 200 && stream->Write(chunk.data(), chunk.size())) ++written;
  EXPECT_GT(written, 60);  // the bytes reach the disk in large writes
  EXPECT_LT(written, 200);
  EXPECT_EQ(stream->reason(), "no space left on device");
  // The failure sticks. The || goes on as long as its operands are false, so the three calls are
  // made and each must refuse.
  EXPECT_FALSE(stream->Seek(0) || stream->Write("x", 1) || stream->Finish());
  EXPECT_EQ(dir.Read("rec.gif"), "the old recording");
  // The stream still exists here, so the temporary file went with the failure and not with the
  // destructor.
  EXPECT_EQ(Names(dir), std::vector<std::string>{"rec.gif"});
  EXPECT_EQ(disk.saves_replaced(), 0);

  // A device takes the bytes directly; the full one refuses them at the end.
  stream = disk.OpenStreamed("/dev/full", reason);
  ASSERT_NE(stream, nullptr);
  // Five bytes fit in the buffer, so the device's refusal shows up at Finish.
  EXPECT_TRUE(stream->Write("bytes", 5));
  EXPECT_FALSE(stream->Finish());
  EXPECT_EQ(stream->reason(), "no space left on device");

  testing::MakeFifo(dir.File("fifo"));
  std::filesystem::create_directory(dir.File("folder"));
  const std::pair<std::string, std::string> refused[] = {
      {dir.File("fifo"), "no program is reading the pipe"},
      {dir.File("folder"), "is a directory"},
      {dir.File("no/such/folder/rec.gif"), "no such folder"},
  };
  WithinSeconds(10, [&] {
    for (const auto& [path, why] : refused) {
      EXPECT_EQ(disk.OpenStreamed(path, reason), nullptr) << path;
      EXPECT_EQ(reason, why);
    }
  });
}

}  // namespace
}  // namespace orvane
