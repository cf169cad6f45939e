/*
 * Saves and loads state blocks through the machine and compares them byte by byte. A test fills
 * the block with random bytes, keeps a copy, saves or tries to load, and then compares the whole
 * block with memcmp, reserved bytes included. A load either replaces the entire block or leaves it
 * untouched, and the recorded messages show which failures are reported and which stay silent.
 */
#include "core/state_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "tests/support/test_machine.h"

namespace orvane {
namespace {

using testing::TestMachine;

// Random bytes everywhere but the emulated time, which a file must carry as
// a number from 0 to 10^12 ms.
void Scribble(StateBlock& block, unsigned seed) {
  // A fixed seed gives the same block on every run, and different seeds give blocks that can be
  // told apart.
  std::mt19937 random(seed);
  uint8_t* bytes = StateBytes(block);
  for (int i = 0; i < kStateBlockSize; ++i) bytes[i] = static_cast<uint8_t>(random());
  // Comes after the loop, which also overwrites the time. A 32-bit number divided by 4 stays below
  // 2^30, about 1.07 * 10^9, well inside the accepted range, and may have a fraction of quarters.
  block.time_ms = random() / 4.0;
}

TEST(StateFileTest, SaveThenLoadGivesTheSameBytesReservedIncluded) {
  TestMachine t;
  Scribble(t.state(), 1);
  StateBlock saved = t.state();
  ASSERT_TRUE(t.machine().SaveState(t.dir().File("a.sta")));
  EXPECT_EQ(t.dir().Read("a.sta").size(), static_cast<size_t>(kStateBlockSize));
  // Replaces the block with other content, so a load that did nothing could not pass.
  Scribble(t.state(), 2);
  ASSERT_TRUE(t.machine().LoadState(t.dir().File("a.sta")));
  EXPECT_EQ(std::memcmp(&saved, &t.state(), kStateBlockSize), 0);
}

TEST(StateFileTest, SavingOverALongerFileKeepsItsTailAndLoadingIgnoresIt) {
  TestMachine t;
  t.dir().Write("long.sta", std::string(kStateBlockSize + 10, 'x'));
  Scribble(t.state(), 3);
  StateBlock saved = t.state();
  ASSERT_TRUE(t.machine().SaveState(t.dir().File("long.sta")));
  std::string bytes = t.dir().Read("long.sta");
  ASSERT_EQ(bytes.size(), static_cast<size_t>(kStateBlockSize + 10));
  // Saving writes over the start of the file and does not truncate it, so the ten extra bytes
  // survive.
  EXPECT_EQ(bytes.substr(kStateBlockSize), std::string(10, 'x'));
  Scribble(t.state(), 4);
  // Loading asks for at least a whole block and takes the first kStateBlockSize bytes; extra
  // length is no reason to refuse.
  ASSERT_TRUE(t.machine().LoadState(t.dir().File("long.sta")));
  EXPECT_EQ(std::memcmp(&saved, &t.state(), kStateBlockSize), 0);
}

// An existing file is opened for writing only: one that may be written but
// not read (mode 0222) is saved over in place like any other.
TEST(StateFileTest, SavingOverAWriteOnlyFileWritesInPlace) {
  TestMachine t;
  const std::string file = t.dir().File("write-only.sta");
  t.dir().Write("write-only.sta", std::string(kStateBlockSize + 4, 'z'));
  // Replaces the mode with write bits alone, so opening the file for reading and writing would
  // fail for an ordinary user. Root is not held back by the mode, and the test shows less there.
  std::filesystem::permissions(file, std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_write |
                                         std::filesystem::perms::others_write);
  Scribble(t.state(), 8);
  const StateBlock saved = t.state();
  EXPECT_TRUE(t.machine().SaveState(file));
  EXPECT_TRUE(t.messages().errors.empty());
  // Read permission is added back so that the test itself can look at the result.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read,
                               std::filesystem::perm_options::add);
  const std::string bytes = t.dir().Read("write-only.sta");
  ASSERT_EQ(bytes.size(), static_cast<size_t>(kStateBlockSize + 4));
  EXPECT_EQ(std::memcmp(bytes.data(), &saved, kStateBlockSize), 0);
  EXPECT_EQ(bytes.substr(kStateBlockSize), "zzzz");
}

TEST(StateFileTest, AShortFileIsRefusedAndTheBlockStaysAsItWas) {
  TestMachine t;
  Scribble(t.state(), 5);
  StateBlock before = t.state();
  // One byte less than a block is the longest file that must still be refused.
  t.dir().Write("short.sta", std::string(kStateBlockSize - 1, 'y'));
  EXPECT_FALSE(t.machine().LoadState(t.dir().File("short.sta")));
  ASSERT_EQ(t.messages().errors.size(), 1u);
  EXPECT_EQ(t.messages().errors[0], "Invalid state file: " + t.dir().File("short.sta"));
  EXPECT_EQ(std::memcmp(&before, &t.state(), kStateBlockSize), 0);
}

TEST(StateFileTest, AnEmulatedTimeOutsideZeroTo1e12MsIsRefused) {
  // The two tightest values are the negative number closest to zero and the first double above
  // 10^12. NaN needs care in the range check, since every ordered comparison with it is false.
  const double refused[] = {std::nan(""),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            -1,
                            -std::numeric_limits<double>::denorm_min(),
                            std::nextafter(1e12, 2e12),
                            1e15};
  for (double time_ms : refused) {
    // A new machine for each value, so that the message list holds just the one error of this
    // round.
    TestMachine t;
    Scribble(t.state(), 6);
    t.state().time_ms = time_ms;
    // Saving does not check the time, which is how the test gets a file with a bad one.
    ASSERT_TRUE(t.machine().SaveState(t.dir().File("t.sta")));
    Scribble(t.state(), 7);
    StateBlock before = t.state();
    EXPECT_FALSE(t.machine().LoadState(t.dir().File("t.sta"))) << time_ms;
    EXPECT_EQ(t.messages().errors,
              std::vector<std::string>{"Invalid state file: " + t.dir().File("t.sta")});
    EXPECT_EQ(std::memcmp(&before, &t.state(), kStateBlockSize), 0) << time_ms;
  }
  // Both ends of the range are accepted.
  for (double time_ms : {0.0, 1e12}) {
    TestMachine t;
    t.state().time_ms = time_ms;
    ASSERT_TRUE(t.machine().SaveState(t.dir().File("t.sta")));
    // Differs from both values tried, so the comparison below proves that the time came from the
    // file.
    t.state().time_ms = 5;
    EXPECT_TRUE(t.machine().LoadState(t.dir().File("t.sta"))) << time_ms;
    EXPECT_EQ(t.state().time_ms, time_ms);
  }
}

TEST(StateFileTest, AMissingFileLeavesTheBlockQuietly) {
  TestMachine t;
  StateBlock before = t.state();
  EXPECT_FALSE(t.machine().LoadState(t.dir().File("none.sta")));
  // Unlike a short file, a missing one is reported by the return value alone.
  EXPECT_TRUE(t.messages().errors.empty());
  EXPECT_EQ(std::memcmp(&before, &t.state(), kStateBlockSize), 0);
}

TEST(StateFileTest, AFileThatCannotBeWrittenShowsTheErrorBox) {
  TestMachine t;
  // Saving does not create missing directories, so the open fails. The message, unlike the one for
  // a bad state file, does not name the path.
  EXPECT_FALSE(t.machine().SaveState(t.dir().File("no/such/dir/a.sta")));
  ASSERT_EQ(t.messages().errors.size(), 1u);
  EXPECT_EQ(t.messages().errors[0], "Could not open the file for writing");
}

}  // namespace
}  // namespace orvane
