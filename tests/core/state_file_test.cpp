/*
 * Writes the machine's state block to real files, reads it back and compares it with memcmp, so
 * reserved bytes count as much as fields. The round trips fill the block from one seed, keep a
 * copy, save, fill it from another seed and load; without the second fill a load that did nothing
 * would pass. The refusals check that a load returns false and leaves the block as it was. The
 * last test makes a save fail or die and then looks at the old file.
 */
#include "core/state_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "tests/support/failing_disk.h"
#include "tests/support/test_machine.h"

namespace orvane {
namespace {

using testing::TestMachine;

// Random bytes everywhere but the emulated time, which a file must carry as
// a number from 0 to 10^12 ms.
void Scribble(StateBlock& block, unsigned seed) {
  std::mt19937 random(seed);
  uint8_t* bytes = StateBytes(block);
  for (int i = 0; i < kStateBlockSize; ++i) bytes[i] = static_cast<uint8_t>(random());
  // Done after the loop, because random bytes read as a double could be NaN, negative or huge, and
  // LoadState would refuse the file. The 32-bit draw divided by 4 is at most 1,073,741,823.75,
  // well under the limit, and a double holds it exactly.
  block.time_ms = random() / 4.0;
}

TEST(StateFileTest, SaveThenLoadGivesTheSameBytesReservedIncluded) {
  TestMachine t;
  Scribble(t.state(), 1);
  StateBlock saved = t.state();
  ASSERT_TRUE(t.machine().SaveState(t.dir().File("a.sta")));
  EXPECT_EQ(t.dir().Read("a.sta").size(), static_cast<size_t>(kStateBlockSize));
  Scribble(t.state(), 2);
  ASSERT_TRUE(t.machine().LoadState(t.dir().File("a.sta")));
  EXPECT_EQ(std::memcmp(&saved, &t.state(), kStateBlockSize), 0);
}

TEST(StateFileTest, SavingOverALongerFileKeepsItsTailAndLoadingIgnoresIt) {
  TestMachine t;
  // Ten bytes longer than a state, so the file must still have that size after the save; a save
  // that truncated it would leave 35,872.
  t.dir().Write("long.sta", std::string(kStateBlockSize + 10, 'x'));
  Scribble(t.state(), 3);
  StateBlock saved = t.state();
  ASSERT_TRUE(t.machine().SaveState(t.dir().File("long.sta")));
  std::string bytes = t.dir().Read("long.sta");
  ASSERT_EQ(bytes.size(), static_cast<size_t>(kStateBlockSize + 10));
  EXPECT_EQ(bytes.substr(kStateBlockSize), std::string(10, 'x'));
  Scribble(t.state(), 4);
  ASSERT_TRUE(t.machine().LoadState(t.dir().File("long.sta")));
  EXPECT_EQ(std::memcmp(&saved, &t.state(), kStateBlockSize), 0);
}

// An existing file is opened for writing only: one that may be written but
// not read (mode 0222) is saved over in place like any other.
TEST(StateFileTest, SavingOverAWriteOnlyFileWritesInPlace) {
  TestMachine t;
  const std::string file = t.dir().File("write-only.sta");
  t.dir().Write("write-only.sta", std::string(kStateBlockSize + 4, 'z'));
  // Replaces the whole mode, so no read bit is left. A process run as root may read the file all
  // the same, and then the test shows less.
  std::filesystem::permissions(file, std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_write |
                                         std::filesystem::perms::others_write);
  Scribble(t.state(), 8);
  const StateBlock saved = t.state();
  EXPECT_TRUE(t.machine().SaveState(file));
  EXPECT_TRUE(t.messages().errors.empty());
  std::filesystem::permissions(file, std::filesystem::perms::owner_read,
                               std::filesystem::perm_options::add);
  const std::string bytes = t.dir().Read("write-only.sta");
  ASSERT_EQ(bytes.size(), static_cast<size_t>(kStateBlockSize + 4));
  EXPECT_EQ(std::memcmp(bytes.data(), &saved, kStateBlockSize), 0);
  EXPECT_EQ(bytes.substr(kStateBlockSize), "zzzz");
}

// A file that is no state says why; one that cannot be opened (a FIFO or a
// device among them, which must not block) leaves the block without a word.
TEST(StateFileTest, WhatIsNoStateIsRefusedAndTheBlockStaysAsItWas) {
  TestMachine t;
  Scribble(t.state(), 5);
  const StateBlock before = t.state();
  t.dir().Write("short.sta", std::string(kStateBlockSize - 1, 'y'));
  std::filesystem::create_directory(t.dir().File("folder.sta"));
  testing::MakeFifo(t.dir().File("fifo.sta"));
  struct Case {
    std::string file;
    std::string error;  // "" for none
  } cases[] = {
      {t.dir().File("short.sta"), "Invalid state file: " + t.dir().File("short.sta") +
                                      ": 35871 bytes, shorter than a state (35872 bytes)"},
      {t.dir().File("folder.sta"),
       "Invalid state file: " + t.dir().File("folder.sta") + ": is a directory"},
      {t.dir().File("none.sta"), ""},
      {t.dir().File("fifo.sta"), ""},
      {"/dev/zero", ""},
  };
  // Opening a FIFO for reading normally waits until someone opens it for writing, and here nobody
  // does, so a plain open would hang; the limit turns that into a failure. /dev/zero delivers as
  // many bytes as asked for, so a check for a short read would not catch it.
  testing::WithinSeconds(10, [&] {
    for (const Case& c : cases) {
      t.messages().errors.clear();
      EXPECT_FALSE(t.machine().LoadState(c.file));
      EXPECT_EQ(t.messages().errors,
                c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
      EXPECT_EQ(std::memcmp(&before, &t.state(), kStateBlockSize), 0) << c.file;
    }
  });
}

TEST(StateFileTest, AnEmulatedTimeOutsideZeroTo1e12MsIsRefused) {
  // NaN compares false with both bounds, so a test for below 0 or above 1e12 would let it through.
  // The negative denorm_min is the double closest below zero, and nextafter gives the one just
  // above the limit, 1e12 + 2^-13.
  const double refused[] = {std::nan(""),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            -1,
                            -std::numeric_limits<double>::denorm_min(),
                            std::nextafter(1e12, 2e12),
                            1e15};
  for (double time_ms : refused) {
    TestMachine t;
    Scribble(t.state(), 6);
    t.state().time_ms = time_ms;
    ASSERT_TRUE(t.machine().SaveState(t.dir().File("t.sta")));
    Scribble(t.state(), 7);
    StateBlock before = t.state();
    EXPECT_FALSE(t.machine().LoadState(t.dir().File("t.sta"))) << time_ms;
    ASSERT_EQ(t.messages().errors.size(), 1u);
    // rfind from position 0 can match only at the start, so this is a prefix test; how the number
    // is printed after the bracket is left open.
    EXPECT_EQ(t.messages().errors[0].rfind(
                  "Invalid state file: " + t.dir().File("t.sta") + ": its emulated time (", 0),
              0u)
        << t.messages().errors[0];
    EXPECT_EQ(std::memcmp(&before, &t.state(), kStateBlockSize), 0) << time_ms;
  }
  // Both bounds belong to the range. The 5 set after the save shows that the value compared came
  // from the file.
  for (double time_ms : {0.0, 1e12}) {
    TestMachine t;
    t.state().time_ms = time_ms;
    ASSERT_TRUE(t.machine().SaveState(t.dir().File("t.sta")));
    t.state().time_ms = 5;
    EXPECT_TRUE(t.machine().LoadState(t.dir().File("t.sta"))) << time_ms;
    EXPECT_EQ(t.state().time_ms, time_ms);
  }
}

TEST(StateFileTest, AFileThatCannotBeOpenedShowsTheErrorBox) {
  TestMachine t;
  EXPECT_FALSE(t.machine().SaveState(t.dir().File("no/such/dir/a.sta")));
  ASSERT_EQ(t.messages().errors.size(), 1u);
  EXPECT_EQ(t.messages().errors[0], "Could not open the file for writing");
}

// A save that fails half way (a full disk after 20,480 bytes) says why and
// leaves the old state whole: it still loads as the state it was.
TEST(StateFileTest, AFailedSaveLeavesTheOldStateWhole) {
  TestMachine t;
  const std::string file = t.dir().File("a.sta");
  Scribble(t.state(), 9);
  const StateBlock old_state = t.state();
  ASSERT_TRUE(t.machine().SaveState(file));
  // The longer file takes the place of the saved one, so the comparisons of old_bytes below cover
  // the four bytes past the state as well.
  t.dir().Write("tail", t.dir().Read("a.sta") + "tail");
  std::filesystem::rename(t.dir().File("tail"), file);
  const std::string old_bytes = t.dir().Read("a.sta");

  Scribble(t.state(), 10);
  t.disk().FailWritesAfter(20480);
  EXPECT_FALSE(t.machine().SaveState(file));
  EXPECT_EQ(t.messages().errors,
            std::vector<std::string>{"Could not write " + file + ": no space left on device"});
  EXPECT_TRUE(t.dir().Read("a.sta") == old_bytes) << "the old state file changed";
  ASSERT_TRUE(t.machine().LoadState(file));
  EXPECT_EQ(std::memcmp(&old_state, &t.state(), kStateBlockSize), 0);

  // Killed with the new file written whole, before it took the old one's place.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // SIZE_MAX lifts the limit set above, so the save gets as far as the replace step. SIGKILL
  // cannot be caught, so no cleanup code runs; it hits the child process of the death test, and
  // the parent goes on to read the file.
  EXPECT_EXIT(
      {
        t.disk().FailWritesAfter(SIZE_MAX);
        t.disk().OnReplace([](const std::string&) { std::raise(SIGKILL); });
        t.machine().SaveState(file);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  EXPECT_TRUE(t.dir().Read("a.sta") == old_bytes) << "the old state file changed";
}

}  // namespace
}  // namespace orvane
