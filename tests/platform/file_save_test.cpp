// Saving a file the user named: written whole, or an error box and nothing
// half-written left behind.
#include "platform/file_save.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "tests/support/temp_dir.h"

namespace orvane {
namespace {

using testing::TempDir;

TEST(FileSaveTest, WritesTheBytesOverAnOlderFile) {
  TempDir dir;
  dir.Write("a.bin", std::string(1000, 'x'));
  EXPECT_EQ(SaveWholeFile(dir.File("a.bin"), std::string("\0\1\2", 3)), "");
  EXPECT_EQ(dir.Read("a.bin"), std::string("\0\1\2", 3));
  EXPECT_EQ(SaveWholeFile(dir.File("empty.bin"), ""), "");
  EXPECT_TRUE(std::filesystem::exists(dir.File("empty.bin")));
}

TEST(FileSaveTest, AFileThatCannotBeOpenedIsNamed) {
  TempDir dir;
  const std::string file = dir.File("no/such/folder.bin");
  EXPECT_EQ(SaveWholeFile(file, "abc"), "Could not write " + file);
}

TEST(FileSaveTest, AWriteErrorGivesTheSystemsMessageAndRemovesThePart) {
  TempDir dir;
  // A file size limit makes the write fail half way, as a full disk would.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string error = SaveWholeFile(dir.File("big.bin"), std::string(70000, 'x'));
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_EQ(error, "File too large");
  EXPECT_FALSE(std::filesystem::exists(dir.File("big.bin")));
}

TEST(FileSaveTest, ADeviceIsNeverRemoved) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  EXPECT_EQ(SaveWholeFile("/dev/full", std::string(70000, 'x')), "No space left on device");
  EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

}  // namespace
}  // namespace orvane
