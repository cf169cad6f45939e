// Reading files: regular files only, each read within its bound, and a
// reason in words for every file that cannot be read. None of it may block.
#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/failing_disk.h"
#include "tests/support/temp_dir.h"

namespace orvane {
namespace {

using testing::TempDir;
using testing::WithinSeconds;

TEST(FileReadTest, OnlyRegularFilesAreReadAndTheOthersSayWhy) {
  TempDir dir;
  testing::MakeFifo(dir.File("fifo"));
  std::filesystem::create_directory(dir.File("folder"));
  // The kind is that of the link's target: a link to a FIFO is refused like the FIFO.
  std::filesystem::create_symlink(dir.File("fifo"), dir.File("link-to-fifo"));
  struct Case {
    std::string path;
    FileRead::Problem problem;
    std::string reason;
  } cases[] = {
      {dir.File("none"), FileRead::kNoFile, "no such file"},
      {dir.File("folder"), FileRead::kDirectory, "is a directory"},
      {dir.File("fifo"), FileRead::kNotRegular, "not a regular file"},
      {dir.File("link-to-fifo"), FileRead::kNotRegular, "not a regular file"},
      {"/dev/zero", FileRead::kNotRegular, "not a regular file"},
  };
  DiskFileSystem disk;
  // Opening the FIFO could wait for a writer and /dev/zero has no end, so the kind of file has to
  // be settled before reading starts.
  WithinSeconds(10, [&] {
    for (const Case& c : cases) {
      const FileRead read = disk.ReadWhole(c.path, kTextFileLimit);
      EXPECT_EQ(read.problem, c.problem) << c.path;
      EXPECT_EQ(read.reason, c.reason) << c.path;
      // Asked for by itself, the reason has the same words as a failed read, and it is empty for a
      // file that can be read.
      EXPECT_EQ(UnreadableReason(disk, c.path), c.reason) << c.path;
    }
  });
  dir.Write("file", "abc");
  EXPECT_EQ(UnreadableReason(disk, dir.File("file")), "");
  // With permissions ignored, as for root, the file could be read even with mode 000.
  if (!testing::PermissionsAreIgnored()) {
    std::filesystem::permissions(dir.File("file"), std::filesystem::perms::none);
    EXPECT_EQ(disk.ReadWhole(dir.File("file"), 10).reason, "permission denied");
  }
}

// The length is taken first: a file past the bound is not read at all, so a
// huge sparse file costs nothing.
TEST(FileReadTest, AFilePastItsBoundIsNotRead) {
  TempDir dir;
  testing::MakeSparseFile(dir.File("huge.bin"), uint64_t{3} << 30);
  DiskFileSystem disk;
  const FileRead huge = disk.ReadWhole(dir.File("huge.bin"), kTextFileLimit);
  EXPECT_EQ(huge.problem, FileRead::kTooLarge);
  // The refused read still reports the true length, 3 * 2^30 = 3221225472, which the reason
  // repeats.
  EXPECT_EQ(huge.size, uint64_t{3} << 30);
  EXPECT_TRUE(huge.bytes.empty());
  EXPECT_EQ(huge.reason, "3221225472 bytes, larger than the 16777216 bytes allowed");

  dir.Write("ten.bin", "0123456789");
  // The bound is inclusive: ten bytes pass a bound of 10 and fail one of 9.
  EXPECT_EQ(disk.ReadWhole(dir.File("ten.bin"), 10).bytes, "0123456789");
  EXPECT_EQ(disk.ReadWhole(dir.File("ten.bin"), 9).problem, FileRead::kTooLarge);
}

TEST(FileReadTest, APartIsReadFromItsOffsetUpToTheEnd) {
  TempDir dir;
  dir.Write("ten.bin", "0123456789");
  MemoryFileSystem memory;
  memory.Put("/ten.bin", "0123456789");
  DiskFileSystem disk;
  // Offset 7 with count 5 gives the three bytes left, and an offset at or past the end gives an
  // empty read that still succeeds, not an error.
  struct Case {
    uint64_t offset, count;
    std::string bytes;
  } cases[] = {{0, 4, "0123"}, {7, 5, "789"}, {10, 1, ""}, {20, 1, ""}, {3, 0, ""}};
  for (const Case& c : cases) {
    const FileRead on_disk = disk.Read(dir.File("ten.bin"), c.offset, c.count);
    const FileRead in_memory = memory.Read("/ten.bin", c.offset, c.count);
    for (const FileRead* read : {&on_disk, &in_memory}) {
      ASSERT_TRUE(read->ok());
      EXPECT_EQ(read->bytes, c.bytes) << c.offset;
      // The size is that of the whole file, however few bytes were asked for.
      EXPECT_EQ(read->size, 10u);
    }
  }
}

}  // namespace
}  // namespace orvane
