/*
 * Checks how a ROM image gets from disk into the 49152-byte array: from a file named on the
 * command line, from romdump.bin, or from two prefixed halves. RomFixture ties a RomImages to its
 * own temporary directory, array and recorded messages, so a test writes files, loads, then looks
 * at bytes and messages. A load also records the files it used; RomFileChanged compares against
 * that record, and ReloadRom is called after it reports a change. The last test goes through a
 * whole Machine instead.
 */
#include "core/rom_images.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "platform/messages.h"
#include "tests/support/failing_disk.h"
#include "tests/support/temp_dir.h"

namespace orvane {
namespace {

using testing::TempDir;

// A ROM loader over its own image, program directory and messages.
struct RomFixture {
  // The body runs after images has been built over files, so images has to consult files when it
  // loads, not when it is constructed.
  explicit RomFixture(std::string rom_argument = "") {
    files.program_dir = dir.path();
    files.has_rom_argument = !rom_argument.empty();
    files.rom_argument = rom_argument;
  }
  TempDir dir;
  HostFiles files;
  RecordingMessages messages;
  std::array<uint8_t, kRomSize> rom{};
  // Declared last because members are initialised in declaration order and this one takes the
  // three above it.
  RomImages images{rom, messages, files};
};

// A run of bytes counting up from first and wrapping after 0xFF, so the expected byte at index i
// is (first + i) & 0xFF and a shifted load shows up.
std::string Bytes(int count, int first) {
  std::string s;
  for (int i = 0; i < count; ++i) s += static_cast<char>((first + i) & 0xFF);
  return s;
}

TEST(RomImagesTest, CommandLineFileIsLoadedAtZero) {
  TempDir other;
  other.Write("watch.bin", Bytes(100, 1));
  RomFixture f(other.File("watch.bin"));
  // A decoy: the named file must win over a usable romdump.bin, which would have put 0x80 at
  // address 0.
  f.dir.Write("romdump.bin", Bytes(49152, 0x80));
  f.images.LoadRomImages();
  EXPECT_EQ(f.rom[0], 1);
  EXPECT_EQ(f.rom[99], 100);
  EXPECT_EQ(f.rom[100], 0);  // not covered: unchanged
  EXPECT_TRUE(f.messages.infos.empty());
}

TEST(RomImagesTest, RomdumpInTheProgramDirectory) {
  RomFixture f;
  f.dir.Write("romdump.bin", Bytes(49152, 7));
  f.images.LoadRomImages();
  EXPECT_EQ(f.rom[0], 7);
  // The last ROM byte, at 0xBFFF: 7 + 0xFF wraps to 0x06.
  EXPECT_EQ(f.rom[49151], (7 + 49151) & 0xFF);
}

// Each file is a 5-byte prefix and 24576 (0x6000) bytes of data. The prefix is skipped, so the
// second half's first data byte lands at 0x6000 and its last at 0xBFFF.
TEST(RomImagesTest, TwoHalvesEachAfterTheirPrefix) {
  RomFixture f;
  f.dir.Write("romdump_p1.bin", "HEAD1" + Bytes(24576, 0x10));
  f.dir.Write("romdump_p2.bin", "HEAD2" + Bytes(24576, 0x20));
  f.images.LoadRomImages();
  EXPECT_EQ(f.rom[0x0000], 0x10);
  EXPECT_EQ(f.rom[0x5FFF], (0x10 + 0x5FFF) & 0xFF);
  EXPECT_EQ(f.rom[0x6000], 0x20);
  EXPECT_EQ(f.rom[0xBFFF], (0x20 + 0x5FFF) & 0xFF);
  EXPECT_TRUE(f.messages.infos.empty());
}

TEST(RomImagesTest, NothingToReadIsReportedOnce) {
  RomFixture f;
  f.dir.Write("romdump_p1.bin", "HEAD1" + Bytes(10, 0x10));  // second half missing
  f.images.LoadRomImages();
  // Both the whole dump and the pair fail here, yet the user gets a single message naming all the
  // files.
  ASSERT_EQ(f.messages.infos.size(), 1u);
  EXPECT_EQ(f.messages.infos[0], "Could not read romdump.bin nor \n\rromdump_p1.bin and romdump_p2.bin");
  EXPECT_EQ(f.rom[0], 0x10);  // goes on with what was read
}

// An empty romdump.bin, a folder or a FIFO holds no ROM: the halves are
// tried, then the start-up message; none of them may block the start.
TEST(RomImagesTest, ARomdumpThatHoldsNoRomCountsAsMissing) {
  for (const std::string kind : {"empty", "folder", "fifo"}) {
    RomFixture f;
    const std::string romdump = f.dir.File("romdump.bin");
    if (kind == "empty") f.dir.Write("romdump.bin", "");
    if (kind == "folder") std::filesystem::create_directory(romdump);
    if (kind == "fifo") testing::MakeFifo(romdump);
    // Opening a FIFO that has no writer can wait forever, so the load runs under a time limit.
    testing::WithinSeconds(10, [&] { EXPECT_FALSE(f.images.LoadRomImages()); });
    EXPECT_EQ(f.messages.infos, std::vector<std::string>{kNoRomImagesText}) << kind;

    // The unusable romdump.bin is still in place for the second load; clearing the messages makes
    // the later check speak for that load alone.
    f.messages.infos.clear();
    f.dir.Write("romdump_p1.bin", "HEAD1" + Bytes(24576, 0x10));
    f.dir.Write("romdump_p2.bin", "HEAD2" + Bytes(24576, 0x20));
    EXPECT_TRUE(f.images.LoadRomImages()) << kind;
    EXPECT_TRUE(f.messages.infos.empty());
    EXPECT_EQ(f.rom[0x6000], 0x20);
  }
}

// At start-up the surplus is dropped without a message, whereas LoadRomFile refuses a file that is
// too long. The last byte must be 0x02 from the counting run, not the 0x77 filler.
TEST(RomImagesTest, ALongerRomdumpLoadsItsFirst49152Bytes) {
  RomFixture f;
  f.dir.Write("romdump.bin", Bytes(49152, 3) + std::string(1000, '\x77'));
  EXPECT_TRUE(f.images.LoadRomImages());
  EXPECT_EQ(f.rom[49151], (3 + 49151) & 0xFF);
  EXPECT_TRUE(f.messages.infos.empty());
  EXPECT_TRUE(f.messages.errors.empty());
}

// Size faults go to the error messages, while a file that is missing or cannot be read as one goes
// to the infos. The limit is tested from both sides: 49153 bytes are refused and 49152 load.
TEST(RomImagesTest, LoadRomFileRefusesMissingEmptyAndOversizedFiles) {
  RomFixture f;
  f.dir.Write("big.bin", Bytes(49153, 0x33));
  f.dir.Write("empty.bin", "");
  f.dir.Write("full.bin", Bytes(49152, 0x44));
  f.images.LoadRomFile(f.dir.File("big.bin"));
  f.images.LoadRomFile(f.dir.File("empty.bin"));
  f.images.LoadRomFile(f.dir.File("none.bin"));
  testing::MakeFifo(f.dir.File("fifo.bin"));
  testing::WithinSeconds(10, [&] { EXPECT_FALSE(f.images.LoadRomFile(f.dir.File("fifo.bin"))); });
  EXPECT_EQ(f.messages.errors,
            (std::vector<std::string>{
                "Could not read " + f.dir.File("big.bin") +
                    ": 49153 bytes, larger than the 49152 bytes allowed",
                "Could not read " + f.dir.File("empty.bin") + ": the file is empty"}));
  EXPECT_EQ(f.messages.infos,
            (std::vector<std::string>{"Could not read " + f.dir.File("none.bin"),
                                      "Could not read " + f.dir.File("fifo.bin")}));
  EXPECT_EQ(f.rom[1], 0);
  // A refused file is not recorded, so it is not watched for changes either.
  EXPECT_FALSE(f.images.HasRecord());
  f.images.LoadRomFile(f.dir.File("full.bin"));  // exactly the ROM's size
  EXPECT_EQ(f.rom[1], 0x45);
  EXPECT_EQ(f.messages.errors.size(), 2u);
}

// Moves the file's time forward by hand, since a rewrite soon after the first write may get the
// same timestamp and pass unnoticed.
void Touch(const std::string& path, int seconds_later) {
  auto t = std::filesystem::last_write_time(path);
  std::filesystem::last_write_time(path, t + std::chrono::seconds(seconds_later));
}

TEST(RomImagesTest, AChangedFileIsNoticedOnce) {
  RomFixture f;
  EXPECT_FALSE(f.images.RomFileChanged());  // nothing recorded
  f.dir.Write("romdump.bin", Bytes(49152, 0));
  f.images.LoadRomImages();
  EXPECT_FALSE(f.images.RomFileChanged());
  Touch(f.dir.File("romdump.bin"), 5);
  EXPECT_TRUE(f.images.RomFileChanged());
  // Reporting a change also takes over the new time, so the same change is not reported again,
  // whether or not a reload followed.
  EXPECT_FALSE(f.images.RomFileChanged());
}

TEST(RomImagesTest, AChangeToEitherHalfReloadsBothTheStartUpWay) {
  RomFixture f;
  f.dir.Write("romdump_p1.bin", "HEAD1" + Bytes(24576, 0x10));
  f.dir.Write("romdump_p2.bin", "HEAD2" + Bytes(24576, 0x20));
  f.images.LoadRomImages();
  f.dir.Write("romdump_p1.bin", "HEAD1" + Bytes(24576, 0x40));
  Touch(f.dir.File("romdump_p1.bin"), 5);
  ASSERT_TRUE(f.images.RomFileChanged());
  // Only the first half was rewritten, but the reload reads both and has to put each back at its
  // own address, past its prefix.
  f.images.ReloadRom();
  EXPECT_EQ(f.rom[0x0000], 0x40);
  EXPECT_EQ(f.rom[0x6000], 0x20);  // the second half stays in its half, prefix skipped
  EXPECT_FALSE(f.images.RomFileChanged());
  f.dir.Write("romdump_p2.bin", "HEAD2" + Bytes(24576, 0x50));
  Touch(f.dir.File("romdump_p2.bin"), 9);
  ASSERT_TRUE(f.images.RomFileChanged());
  f.images.ReloadRom();
  EXPECT_EQ(f.rom[0x6000], 0x50);
  EXPECT_EQ(f.rom[0x0000], 0x40);
}

// A reload after a change gets the same size check as a ROM named on the
// command line: romdump.bin through LoadRomFile, each half against its prefix
// and 24,576 bytes. A refused file leaves the image as it was.
TEST(RomImagesTest, AReloadChecksTheSizeOfWhatItReads) {
  RomFixture whole;
  whole.dir.Write("romdump.bin", Bytes(49152, 1));
  whole.images.LoadRomImages();
  whole.dir.Write("romdump.bin", Bytes(50000, 2));
  Touch(whole.dir.File("romdump.bin"), 5);
  ASSERT_TRUE(whole.images.RomFileChanged());
  // Unlike the start-up load, which would take the first 49152 of these 50000 bytes, the reload
  // refuses the file, and address 0 keeps the 1 from the first load.
  whole.images.ReloadRom();
  EXPECT_EQ(whole.messages.errors,
            std::vector<std::string>{"Could not read " + whole.dir.File("romdump.bin") +
                                     ": 50000 bytes, larger than the 49152 bytes allowed"});
  EXPECT_EQ(whole.rom[0], 1);

  RomFixture halves;
  halves.dir.Write("romdump_p1.bin", "HEAD1" + Bytes(24576, 0x10));
  halves.dir.Write("romdump_p2.bin", "HEAD2" + Bytes(24576, 0x20));
  halves.images.LoadRomImages();
  halves.dir.Write("romdump_p1.bin", "HEAD1" + Bytes(24576, 0x30));
  // One byte too many: 5 + 24577 = 24582 against the allowed 5 + 24576 = 24581. The first half is
  // new and of the right size, so it shows whether both sizes are checked before anything is
  // copied.
  halves.dir.Write("romdump_p2.bin", "HEAD2" + Bytes(24577, 0x40));
  Touch(halves.dir.File("romdump_p2.bin"), 5);
  ASSERT_TRUE(halves.images.RomFileChanged());
  halves.images.ReloadRom();
  EXPECT_EQ(halves.messages.errors,
            std::vector<std::string>{"Could not read " + halves.dir.File("romdump_p2.bin") +
                                     ": 24582 bytes, larger than the 24581 bytes allowed"});
  EXPECT_EQ(halves.rom[0x0000], 0x10);  // neither half read
  EXPECT_EQ(halves.rom[0x6000], 0x20);
}

TEST(RomImagesTest, MachineStartUpLoadClearsTheAccessFlags) {
  TempDir dir;
  dir.Write("romdump.bin", Bytes(49152, 0));
  RecordingMessages messages;
  HostFiles files;
  files.program_dir = dir.path();
  Machine m(messages, files);
  // Marks an address first; otherwise the flag would be 0 whether or not the load cleared it.
  m.bus().ReadByte(0x100, kAccessRead);
  m.LoadRomImages();
  EXPECT_EQ(m.bus().access_flags()[0x100], 0);
}

}  // namespace
}  // namespace orvane
