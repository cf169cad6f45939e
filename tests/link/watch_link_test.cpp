// The watch link against a scripted fake watch: the bytes on the wire, the
// transfers with their request counts and progress, what lands where, every
// fault ending the transfer with nothing changed, and the watch coming and
// going.
#include "link/watch_link.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/run_control.h"
#include "tests/support/fake_run_host.h"
#include "tests/support/fake_watch.h"
#include "tests/support/test_machine.h"

namespace orvane {
namespace {

using testing::FakeRunHost;
using testing::FakeWatch;
using testing::TestMachine;

std::string Hex(const HidReport& r) {
  std::string s;
  char b[4];
  for (uint8_t x : r) {
    std::snprintf(b, sizeof b, "%02X ", x);
    s += b;
  }
  // Each byte added two digits and a space; the last space goes. pop_back needs a non-empty text,
  // so the report must hold at least one byte.
  s.pop_back();
  return s;
}

TEST(WatchProtocolTest, RequestsOnTheWire) {
  struct Case {
    HidReport report;
    const char* bytes;
  };
  // The bytes of each line sum to 0 modulo 256, the one after the payload making up the
  // difference: 07+0C+40+12+01+40 is A6, and 5A brings it to 100. The address goes low byte first,
  // so 0x1240 is sent as 40 12.
  const Case cases[] = {
      {StartRequest(), "00 03 01 FC 00 00 00 00 00"},
      {ReadRequest(0x1240, kAreaEeprom), "00 07 0C 40 12 01 40 5A 00"},
      {ReadRequest(0xF000, kAreaCpu), "00 07 0C 00 F0 00 40 BD 00"},
  };
  for (const Case& c : cases) EXPECT_EQ(Hex(c.report), c.bytes);
}

// What the progress window was told, in order.
struct RecordingProgress : TransferProgress {
  void Start(const std::string& message) override { events.push_back("start " + message); }
  void SetPosition(int percent) override { positions.push_back(percent); }
  void Close() override { events.push_back("close"); }
  std::vector<std::string> events;
  std::vector<int> positions;
};

// A machine whose ROM came from romdump.bin in its program directory, a
// watch with recognisable contents, and the link between them.
struct Rig {
  Rig() : watch(clock), link(t.machine(), host, watch, clock) {
    // The file must exist before LoadRomImages. Its 0x11 filler differs from the watch's pattern,
    // so a ROM left as it was is easy to tell from one that was read.
    t.dir().Write("romdump.bin", std::string(kWatchRomBytes, '\x11'));
    t.machine().LoadRomImages();
    t.machine().ResetMachine();
    // i * 7 alone would repeat every 256 bytes; adding i >> 8 makes the pages differ (byte 0 is 0,
    // byte 256 is 1), so a block landing at the wrong address shows up in the comparison.
    for (int i = 0; i < kWatchRomBytes; ++i) watch.rom[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
    for (int i = 0; i < kWatchEepromBytes; ++i)
      watch.eeprom[i] = static_cast<uint8_t>(i ^ (i >> 7));
    for (int i = 0; i < 0x800; ++i) watch.ram[i] = static_cast<uint8_t>(i * 3);
    link.SetProgress(progress);
  }
  Machine& m() { return t.machine(); }
  // These three return copies, so what a test takes before a transfer still holds the old bytes
  // afterwards.
  std::vector<uint8_t> Rom() { return {m().bus().rom().begin(), m().bus().rom().end()}; }
  std::vector<uint8_t> Eeprom() { return {m().state().eeprom, m().state().eeprom + kEepromSize}; }
  std::vector<uint8_t> Ram() { return {m().state().ram, m().state().ram + 0x800}; }

  // Members are built in this order: clock before the watch that is given it, and link last
  // because it is given the others. It is also destroyed first, while progress still exists.
  TestMachine t;
  FakeClock clock;
  FakeRunHost host;
  FakeWatch watch;
  RecordingProgress progress;
  WatchLink link;
};

TEST(WatchLinkTest, GetRomReadsTheWholeRomIntoTheImageAndRomdump) {
  Rig r;
  ASSERT_TRUE(r.link.RefreshWatchDevice());
  EXPECT_TRUE(r.link.GetRomFromWatch());

  EXPECT_EQ(r.watch.bad_requests, 0);
  EXPECT_EQ(r.watch.start_requests, 1);
  EXPECT_EQ(r.watch.read_requests[kAreaCpu], 768);
  EXPECT_EQ(r.watch.read_requests[kAreaEeprom], 0);
  // The start request first, then the blocks in address order, each reply
  // read whole in its own exchange.
  ASSERT_EQ(r.watch.requests.size(), 769u);
  EXPECT_EQ(r.watch.requests[0], StartRequest());
  for (int k = 0; k < 768; ++k) {
    ASSERT_EQ(r.watch.requests[1 + k], ReadRequest(static_cast<uint16_t>(64 * k), kAreaCpu)) << k;
  }
  EXPECT_EQ(r.watch.reports_taken_without_waiting, 0);
  std::vector<int> expected;
  for (int k = 0; k < 768; k += 16) expected.push_back(k * 64 * 100 / kWatchRomBytes);
  EXPECT_EQ(r.progress.positions, expected);
  EXPECT_EQ(expected.back(), 97);
  EXPECT_EQ(r.progress.events,
            (std::vector<std::string>{"start Reading ROM from watch...", "close"}));

  const std::vector<uint8_t> want(r.watch.rom.begin(), r.watch.rom.end());
  EXPECT_EQ(r.Rom(), want);
  const std::string dump = r.t.dir().Read("romdump.bin");
  EXPECT_EQ(std::vector<uint8_t>(dump.begin(), dump.end()), want);
  EXPECT_EQ(r.host.window_updates, 1);
  // The program's own write of its ROM file does not ask for a reload.
  EXPECT_FALSE(r.m().rom_images().RomFileChanged());
  EXPECT_TRUE(r.t.messages().errors.empty());
}

// The fast run path keeps what it decoded from the ROM: after Get ROM the
// machine runs the ROM the watch gave, from the first instruction on.
TEST(WatchLinkTest, TheRomGetRomBringsIsTheOneThatRuns) {
  Rig r;
  auto program = [](int value) {
    char text[200];
    std::snprintf(text, sizeof text,
                  ".org 0\n.dw start\n.org 0x100\n"
                  "start: LD A, 0x%02X\n LD [0xF000], A\n JRS start\n",
                  value);
    return std::string(text);
  };
  r.t.LoadProgram(program(0x24));
  TestMachine source(program(0x42));
  std::copy(source.machine().bus().rom().begin(), source.machine().bus().rom().end(),
            r.watch.rom.begin());
  RunControl run(r.m(), r.host, r.t.messages());
  run.SetRealTime(false);
  auto ram_after_run = [&] {
    r.m().state().ram[0] = 0;
    run.SetTickLimit(2000);
    run.Run();
    run.ClearLimits();
    return r.m().state().ram[0];
  };
  EXPECT_EQ(ram_after_run(), 0x24);
  ASSERT_TRUE(r.link.RefreshWatchDevice());
  ASSERT_TRUE(r.link.GetRomFromWatch());
  r.m().ResetMachine();
  EXPECT_EQ(ram_after_run(), 0x42);
}

TEST(WatchLinkTest, GetStateReadsTheEepromAndPutsTheRamThroughTheBus) {
  Rig r;
  // An SFR byte of the watch: the buzzer's one shot with an envelope reset,
  // which the write callback stores as a running one shot with bit 2 clear.
  r.watch.ram[0xF44] = 0x24;
  r.m().state().Sfr(0xFF45) = 0x75;
  const uint64_t generation = r.m().eeprom_generation();
  ASSERT_TRUE(r.link.RefreshWatchDevice());
  EXPECT_TRUE(r.link.GetStateFromWatch());

  EXPECT_EQ(r.watch.bad_requests, 0);
  EXPECT_EQ(r.watch.start_requests, 1);
  EXPECT_EQ(r.watch.read_requests[kAreaEeprom], 512);
  EXPECT_EQ(r.watch.read_requests[kAreaCpu], 64);
  ASSERT_EQ(r.watch.requests.size(), 577u);
  EXPECT_EQ(r.watch.requests[0], StartRequest());
  EXPECT_EQ(r.watch.requests[1], ReadRequest(0x0000, kAreaEeprom));
  EXPECT_EQ(r.watch.requests[512], ReadRequest(0x7FC0, kAreaEeprom));
  EXPECT_EQ(r.watch.requests[513], ReadRequest(0xF000, kAreaCpu));
  EXPECT_EQ(r.watch.reports_taken_without_waiting, 0);
  EXPECT_EQ(r.progress.events,
            (std::vector<std::string>{"start Reading EEPROM from watch...",
                                      "start Reading RAM from watch...", "close"}));
  std::vector<int> expected;
  for (int k = 0; k < 512; k += 16) expected.push_back(k * 64 * 100 / kWatchEepromBytes);
  for (int k = 0; k < 64; k += 16) expected.push_back(k * 64 * 100 / kWatchRamBytes);
  EXPECT_EQ(r.progress.positions, expected);

  EXPECT_EQ(r.Eeprom(), std::vector<uint8_t>(r.watch.eeprom.begin(), r.watch.eeprom.end()));
  EXPECT_GT(r.m().eeprom_generation(), generation);
  EXPECT_EQ(r.Ram(), std::vector<uint8_t>(r.watch.ram.begin(), r.watch.ram.begin() + 0x800));
  EXPECT_EQ(r.m().state().Sfr(0xFF44), 0x20);
  EXPECT_EQ(r.m().state().Sfr(0xFF45), r.watch.ram[0xF45] & 0x77);
  EXPECT_EQ(r.host.window_updates, 1);
  EXPECT_TRUE(r.t.messages().errors.empty());
}

// Reads that bring nothing are repeated, and reports left waiting from an
// earlier exchange are drained before a request instead of being taken for
// its reply.
TEST(WatchLinkTest, EmptyReadsAndStaleReportsDoNotShiftTheBlocks) {
  // Each run turns on one disturbance alone: five stale reports first, then empty reads.
  for (bool empty : {false, true}) {
    Rig r;
    r.watch.empty_reads = empty;
    r.watch.stale_reports = empty ? 0 : 5;
    ASSERT_TRUE(r.link.RefreshWatchDevice());
    EXPECT_TRUE(r.link.GetRomFromWatch());
    EXPECT_EQ(r.Rom(), std::vector<uint8_t>(r.watch.rom.begin(), r.watch.rom.end())) << empty;
    EXPECT_TRUE(r.t.messages().errors.empty());
  }
}

TEST(WatchLinkTest, AFaultEndsTheTransferWithAnErrorAndChangesNothing) {
  struct Case {
    const char* name;
    void (*script)(FakeWatch&);
    const char* error;
    bool still_attached;
  };
  // A state transfer sends 1 start request and 512 EEPROM reads, so silence after 513 falls
  // exactly between the EEPROM and the RAM. In a ROM transfer the same number falls midway.
  const Case cases[] = {
      {"silent from the start", [](FakeWatch& w) { w.silent_after = 0; }, kWatchSilentText, true},
      {"silent midway", [](FakeWatch& w) { w.silent_after = 300; }, kWatchSilentText, true},
      {"silent before the RAM", [](FakeWatch& w) { w.silent_after = 513; }, kWatchSilentText, true},
      {"a report lost", [](FakeWatch& w) { w.drop_report_of = 40; }, kWatchSilentText, true},
      {"device error", [](FakeWatch& w) { w.error_after = 100; }, kWatchLostText, true},
      {"unplugged", [](FakeWatch& w) { w.unplug_after = 200; }, kWatchLostText, false},
  };
  for (bool rom : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (rom ? " (ROM)" : " (state)"));
      Rig r;
      c.script(r.watch);
      ASSERT_TRUE(r.link.RefreshWatchDevice());
      const auto rom_before = r.Rom();
      const auto eeprom_before = r.Eeprom();
      const auto ram_before = r.Ram();
      const std::string dump_before = r.t.dir().Read("romdump.bin");
      const double start = r.clock.now_ms;

      EXPECT_FALSE(rom ? r.link.GetRomFromWatch() : r.link.GetStateFromWatch());

      // The transfer gave up within about one timeout of the last report.
      EXPECT_LE(r.clock.now_ms - start, kReportTimeoutMs + 1);
      EXPECT_EQ(r.t.messages().errors, std::vector<std::string>{c.error});
      EXPECT_EQ(r.progress.events.back(), "close");
      EXPECT_EQ(r.Rom(), rom_before);
      // Holds even when the silence comes after the whole EEPROM has been read: data may be
      // applied only once every block has arrived.
      EXPECT_EQ(r.Eeprom(), eeprom_before);
      EXPECT_EQ(r.Ram(), ram_before);
      EXPECT_EQ(r.t.dir().Read("romdump.bin"), dump_before);
      EXPECT_EQ(r.host.window_updates, 0);
      // Only unplugging detaches the watch; a device error gives the same text but leaves it
      // attached.
      EXPECT_EQ(r.link.attached(), c.still_attached);
    }
  }
}

// Unplugged and plugged in again between two looks at the devices, the watch
// is listed under the same path, but the handle the link holds fails for
// good: the transfer claims the watch afresh and starts again, once.
TEST(WatchLinkTest, AWatchPluggedInAgainBetweenTwoLooksIsClaimedAfresh) {
  struct Case {
    const char* name;
    void (*script)(FakeWatch&);  // after the re-plug
    bool done;
    int opens;  // of the watch, the claim at the start included and the
                // look for it that follows every failed transfer
  };
  const Case cases[] = {
      {"plugged in again", [](FakeWatch&) {}, true, 2},
      {"the new handle fails too", [](FakeWatch& w) { w.error_after = 0; }, false, 3},
      {"gone by the time of the transfer", [](FakeWatch& w) { w.Unplug(); }, false, 1},
      {"cannot be opened again", [](FakeWatch& w) { w.refuse_open = true; }, false, 1},
  };
  for (bool rom : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (rom ? " (ROM)" : " (state)"));
      Rig r;
      ASSERT_TRUE(r.link.RefreshWatchDevice());
      const auto rom_before = r.Rom();
      r.watch.Unplug();
      r.watch.PlugIn();
      EXPECT_FALSE(r.link.CheckDevices());  // the same list as before
      c.script(r.watch);

      EXPECT_EQ(rom ? r.link.GetRomFromWatch() : r.link.GetStateFromWatch(), c.done);
      EXPECT_EQ(r.watch.opens, c.opens);
      EXPECT_EQ(r.watch.bad_requests, 0);
      if (c.done) {
        EXPECT_TRUE(r.t.messages().errors.empty());
        EXPECT_EQ(r.watch.start_requests, 1);
        if (rom) {
          EXPECT_EQ(r.Rom(), std::vector<uint8_t>(r.watch.rom.begin(), r.watch.rom.end()));
        } else {
          EXPECT_EQ(r.Eeprom(), std::vector<uint8_t>(r.watch.eeprom.begin(), r.watch.eeprom.end()));
        }
        EXPECT_EQ(r.progress.events.back(), "close");
      } else {
        EXPECT_EQ(r.t.messages().errors, std::vector<std::string>{kWatchLostText});
        EXPECT_EQ(r.Rom(), rom_before);
        EXPECT_EQ(r.host.window_updates, 0);
      }
    }
  }
}

TEST(WatchLinkTest, ARomdumpThatCannotBeWrittenIsReportedAndTheWindowsStillRefresh) {
  Rig r;
  std::filesystem::remove(r.t.dir().File("romdump.bin"));
  std::filesystem::create_directory(r.t.dir().File("romdump.bin"));
  ASSERT_TRUE(r.link.RefreshWatchDevice());
  EXPECT_TRUE(r.link.GetRomFromWatch());
  EXPECT_EQ(r.t.messages().errors,
            std::vector<std::string>{"Could not write " + r.t.dir().File("romdump.bin") +
                                     ": is a directory"});
  EXPECT_EQ(r.Rom(), std::vector<uint8_t>(r.watch.rom.begin(), r.watch.rom.end()));
  EXPECT_EQ(r.host.window_updates, 1);
}

// A write that fails half way (a full disk) leaves the old romdump.bin
// whole, not a short file that the next start would load.
TEST(WatchLinkTest, AFailedRomdumpWriteLeavesTheOldFileWhole) {
  Rig r;
  ASSERT_TRUE(r.link.RefreshWatchDevice());
  r.t.disk().FailWritesAfter(20000);
  EXPECT_TRUE(r.link.GetRomFromWatch());
  EXPECT_EQ(r.t.messages().errors,
            std::vector<std::string>{"Could not write " + r.t.dir().File("romdump.bin") +
                                     ": no space left on device"});
  EXPECT_EQ(r.t.dir().Read("romdump.bin"), std::string(kWatchRomBytes, '\x11'));
  EXPECT_EQ(r.Rom(), std::vector<uint8_t>(r.watch.rom.begin(), r.watch.rom.end()));
}

TEST(WatchLinkTest, TheWatchIsClaimedWhenItArrivesAndLetGoWhenItLeaves) {
  Rig r;
  r.watch.Unplug();
  r.watch.others = {{"/dev/hidraw-mouse", 0x046D, 0xC077}, {"/dev/hidraw-other", 0x0CC2, 0x0001}};
  EXPECT_FALSE(r.link.RefreshWatchDevice());
  EXPECT_FALSE(r.link.CheckDevices());  // nothing came or went

  r.watch.PlugIn();
  // True means the attachment changed, by arrival here and by departure below; with nothing new
  // the second call returns false and does not open the watch again.
  EXPECT_TRUE(r.link.CheckDevices());
  EXPECT_TRUE(r.link.attached());
  EXPECT_FALSE(r.link.CheckDevices());
  EXPECT_EQ(r.watch.opens, 1);

  r.watch.Unplug();
  EXPECT_TRUE(r.link.CheckDevices());
  EXPECT_FALSE(r.link.attached());
  EXPECT_FALSE(r.link.GetRomFromWatch());  // nothing to read from
  // Without a watch the transfer fails before any request is sent.
  EXPECT_EQ(r.watch.requests.size(), 0u);
}

TEST(WatchLinkTest, OnlyTheFirstWatchIsClaimedAndTheNextTakesOverWhenItLeaves) {
  FakeClock clock;
  FakeWatch first(clock), second(clock);
  // Open below picks the fake by its path, so the two paths must differ.
  second.path = "/dev/hidraw-second";
  // One service listing both watches.
  struct TwoWatches : HidService {
    FakeWatch& a;
    FakeWatch& b;
    TwoWatches(FakeWatch& x, FakeWatch& y) : a(x), b(y) {}
    std::vector<HidDeviceInfo> Enumerate() override {
      // The first watch's entries lead the list, and the test expects the claim to follow that
      // order.
      auto list = a.Enumerate();
      for (auto& d : b.Enumerate()) list.push_back(d);
      return list;
    }
    std::unique_ptr<HidDevice> Open(const HidDeviceInfo& d) override {
      return d.path == a.path ? a.Open(d) : b.Open(d);
    }
  } both(first, second);
  TestMachine t;
  FakeRunHost host;
  WatchLink link(t.machine(), host, both, clock);

  EXPECT_TRUE(link.RefreshWatchDevice());
  EXPECT_EQ(first.opens, 1);
  EXPECT_EQ(second.opens, 0);
  first.Unplug();
  // One call both lets go of the first watch and claims the second, so it returns true and the
  // link ends up attached.
  EXPECT_TRUE(link.CheckDevices());
  EXPECT_TRUE(link.attached());
  EXPECT_EQ(second.opens, 1);
  // A watch whose node we may not open counts as not attached.
  second.refuse_open = true;
  EXPECT_FALSE(link.RefreshWatchDevice());
}

}  // namespace
}  // namespace orvane
