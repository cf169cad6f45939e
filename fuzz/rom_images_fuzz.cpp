// ROM images: the start-up load from a command-line file, romdump.bin or the
// two halves, whatever their sizes and bytes, puts exactly the bytes the
// rules name into the image and leaves the rest as it was; a reload of the
// same files gives the same image; and the machine runs whatever was loaded,
// to the same state by the clock-by-clock loop and by the fast path.
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "core/rom_images.h"
#include "fuzz/fuzz_support.h"
#include "machine/machine.h"
#include "machine/run_control.h"
#include "machine/run_host.h"
#include "platform/messages.h"

namespace orvane::fuzz {
namespace {

constexpr int64_t kRunTicks = 4000;
constexpr int kHalfSize = 24576;
constexpr int kHalfPrefix = 5;
constexpr uint8_t kUntouched = 0xA5;

// Which files the input makes, from the bits of its first byte.
enum : uint8_t {
  kArgumentNamed = 1,
  kArgumentExists = 2,
  kRomdumpExists = 4,
  kFirstHalfExists = 8,
  kSecondHalfExists = 16,
};

// A machine that runs what was loaded, by the clock-by-clock loop or the
// fast path.
struct Rig {
  explicit Rig(bool clock_by_clock) {
    machine.ValidateInstructionTable();
    run.SetRealTime(false);
    run.SetClockByClock(clock_by_clock);
  }
  RecordingMessages messages;
  Machine machine{messages, HostFiles{ScratchDir(), "", false}};
  HeadlessRunHost host;
  RunControl run{machine, host, messages};
};

struct Fixture {
  Rig reference{true};
  Rig fast{false};
};

// Copies bytes [from, from + count) of a file into the expected image at
// rom_offset, as far as the file holds them.
void Expect(std::array<uint8_t, kRomSize>& image, const std::string& file, size_t from,
            size_t count, size_t rom_offset) {
  for (size_t i = 0; i < count && from + i < file.size() && rom_offset + i < image.size(); ++i) {
    image[rom_offset + i] = static_cast<uint8_t>(file[from + i]);
  }
}

}  // namespace
}  // namespace orvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  using namespace orvane::fuzz;
  static Fixture f;
  const std::string_view input = AsText(data, size);
  const uint8_t mode = size > 0 ? data[0] : 0;
  size_t at = 1;
  auto take = [&](size_t count) {
    const size_t from = std::min(at, input.size());
    count = std::min(count, input.size() - from);
    at = from + count;
    return std::string(input.substr(from, count));
  };

  // Each file that exists: a 3-byte length, then its bytes; the last one
  // takes the rest of the input.
  const std::string dir = ScratchDir();
  const std::string names[] = {dir + "watch.bin", dir + "romdump.bin", dir + "romdump_p1.bin",
                               dir + "romdump_p2.bin"};
  const bool exists[] = {(mode & kArgumentExists) != 0, (mode & kRomdumpExists) != 0,
                         (mode & kFirstHalfExists) != 0, (mode & kSecondHalfExists) != 0};
  int last = -1;
  for (int i = 0; i < 4; ++i) {
    if (exists[i]) last = i;
  }
  std::string contents[4];
  for (int i = 0; i < 4; ++i) {
    std::error_code ec;
    std::filesystem::remove(names[i], ec);
    if (!exists[i]) continue;
    size_t length = input.size();
    if (i != last) {
      const std::string n = take(3) + std::string(3, '\0');
      length = static_cast<uint8_t>(n[0]) | static_cast<uint8_t>(n[1]) << 8 |
               static_cast<uint8_t>(n[2]) << 16;
    }
    contents[i] = take(length);
    WriteFile(names[i], contents[i]);
  }

  HostFiles files{dir, names[0], (mode & kArgumentNamed) != 0};
  RecordingMessages messages;
  std::array<uint8_t, kRomSize> rom;
  rom.fill(kUntouched);
  RomImages images(rom, messages, files);
  images.LoadRomImages();

  std::array<uint8_t, kRomSize> expected;
  expected.fill(kUntouched);
  if (files.has_rom_argument && exists[0]) {
    const std::string& file = contents[0];
    if (!file.empty() && file.size() <= kRomSize) {
      Expect(expected, file, 0, file.size(), 0);
    } else {
      FUZZ_CHECK(messages.errors.size() == 1, "a command-line ROM of the wrong size said nothing");
    }
  } else if (exists[1]) {
    Expect(expected, contents[1], 0, kRomSize, 0);
  } else {
    if (exists[2]) Expect(expected, contents[2], kHalfPrefix, kHalfSize, 0);
    if (exists[2] && exists[3]) Expect(expected, contents[3], kHalfPrefix, kHalfSize, kHalfSize);
    if (!(exists[2] && exists[3])) {
      FUZZ_CHECK(messages.infos.size() == 1, "a missing half was not reported");
    }
  }
  FUZZ_CHECK(rom == expected, "the image does not hold what the files say");
  FUZZ_CHECK(!images.RomFileChanged(), "files nobody touched counted as changed");

  images.ReloadRom();
  FUZZ_CHECK(rom == expected, "reloading the same files changed the image");

  // Whatever the image holds runs, the same on both paths.
  for (Rig* rig : {&f.reference, &f.fast}) {
    rig->machine.bus().WritableRom() = rom;
    rig->machine.ResetMachine();
    rig->machine.bus().ClearAccessFlags();
    rig->messages = RecordingMessages{};
    rig->run.SetTickLimit(kRunTicks);
    rig->run.Run();
  }
  FUZZ_CHECK(
      std::memcmp(&f.reference.machine.state(), &f.fast.machine.state(), sizeof(StateBlock)) == 0,
      "the fast path ended in another state than the clock-by-clock loop");
  FUZZ_CHECK(AccessFlags(f.reference.machine.bus()) == AccessFlags(f.fast.machine.bus()),
             "the fast path marked other access flags");
  FUZZ_CHECK(f.reference.messages.errors == f.fast.messages.errors,
             "the fast path said something else");
  return 0;
}
