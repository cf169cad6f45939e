// The watch link's handling of what comes back from the watch, through the
// scripted fake watch with faults of the input's choosing on top: empty, lost,
// short, corrupted, repeated and swallowed reports, stalls, failed writes, a
// watch that goes quiet, fails, is pulled out, refuses to open or leaves
// stale reports. A transfer either completes or changes nothing and says so;
// one that met no fault that alters bytes brings exactly the watch's bytes.
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "link/watch_link.h"
#include "machine/machine.h"
#include "machine/run_host.h"
#include "platform/messages.h"
#include "tests/support/fake_watch.h"

namespace orvane::fuzz {
namespace {

using orvane::testing::FakeWatch;

struct Fixture {
  Fixture() { machine.ValidateInstructionTable(); }
  RecordingMessages messages;
  Machine machine{messages, HostFiles{ScratchDir(), "", false}};
  HeadlessRunHost host;
};

// Faults at chosen reads, each event 3 bytes: the number of reads since the
// previous event (16 bits) and what happens to that read.
class Faults {
 public:
  enum Kind { kEmpty, kLost, kShort, kCorrupt, kRepeat, kSwallow, kStall, kWriteFails };

  explicit Faults(ByteSource& in) {
    while (!in.empty()) {
      const uint16_t gap = in.Next16();
      events_.push_back({reads_at_ += gap, in.Next()});
    }
  }

  // The fault for this read, if any; whether it alters the bytes a transfer
  // receives is noted.
  bool Take(uint8_t& action) {
    ++reads_;
    if (next_ >= events_.size() || events_[next_].at != reads_) return false;
    action = events_[next_++].action;
    return true;
  }
  void NoteAltering() { altered_ = true; }
  bool altered() const { return altered_; }
  void ClearAltered() { altered_ = false; }

 private:
  struct Event {
    uint64_t at;
    uint8_t action;
  };
  std::vector<Event> events_;
  uint64_t reads_at_ = 0;
  uint64_t reads_ = 0;
  size_t next_ = 0;
  bool altered_ = false;
};

class FaultyDevice : public HidDevice {
 public:
  FaultyDevice(std::unique_ptr<HidDevice> inner, Faults& faults, FakeClock& clock)
      : inner_(std::move(inner)), faults_(faults), clock_(clock) {}

  int Write(std::span<const uint8_t, kHidReportSize> report) override {
    if (fail_next_write_) {
      fail_next_write_ = false;
      return -1;
    }
    return inner_->Write(report);
  }

  int Read(std::span<uint8_t, kHidReportSize> report, int timeout_ms) override {
    if (!repeat_.empty()) {
      std::copy(repeat_.begin(), repeat_.end(), report.begin());
      repeat_.clear();
      return kHidReportSize;
    }
    // A look at what is already there (timeout 0) never misses a report that
    // has come, on a real device; faults strike the reads that wait.
    uint8_t action;
    if (timeout_ms == 0 || !faults_.Take(action)) return inner_->Read(report, timeout_ms);
    const int arg = action >> 3;
    switch (action & 7) {
      case Faults::kEmpty:
        return 0;
      case Faults::kLost:
        return -1;
      case Faults::kShort: {
        const int n = inner_->Read(report, timeout_ms);
        if (n <= 0) return n;
        faults_.NoteAltering();
        return 1 + arg % (kHidReportSize - 1);
      }
      case Faults::kCorrupt: {
        const int n = inner_->Read(report, timeout_ms);
        if (n > 0) {
          report[1 + arg % (kHidReportSize - 1)] ^= 0x5A;
          faults_.NoteAltering();
        }
        return n;
      }
      case Faults::kRepeat: {
        const int n = inner_->Read(report, timeout_ms);
        if (n > 0) {
          repeat_.assign(report.begin(), report.end());
          faults_.NoteAltering();
        }
        return n;
      }
      case Faults::kSwallow: {
        const int n = inner_->Read(report, timeout_ms);
        if (n > 0) faults_.NoteAltering();
        return n > 0 ? 0 : n;
      }
      case Faults::kStall:
        clock_.SleepMs(arg * 100.0);
        return inner_->Read(report, timeout_ms);
      default:
        fail_next_write_ = true;
        return inner_->Read(report, timeout_ms);
    }
  }

 private:
  std::unique_ptr<HidDevice> inner_;
  Faults& faults_;
  FakeClock& clock_;
  std::vector<uint8_t> repeat_;
  bool fail_next_write_ = false;
};

class FaultyService : public HidService {
 public:
  FaultyService(FakeWatch& watch, Faults& faults, FakeClock& clock)
      : watch_(watch), faults_(faults), clock_(clock) {}
  std::vector<HidDeviceInfo> Enumerate() override { return watch_.Enumerate(); }
  std::unique_ptr<HidDevice> Open(const HidDeviceInfo& device) override {
    std::unique_ptr<HidDevice> inner = watch_.Open(device);
    if (!inner) return nullptr;
    return std::make_unique<FaultyDevice>(std::move(inner), faults_, clock_);
  }

 private:
  FakeWatch& watch_;
  Faults& faults_;
  FakeClock& clock_;
};

// A request count from two bytes: 0 means never.
int Knob(ByteSource& in) {
  const int v = in.Next16();
  return v == 0 ? -1 : v - 1;
}

// The registers and the emulated time; the pending interrupt words follow
// the SFRs the transfer writes.
bool SameRegistersAndTime(const StateBlock& a, const StateBlock& b) {
  return std::memcmp(&a.cpu.regs, &b.cpu.regs, sizeof a.cpu.regs) == 0 && a.time_ms == b.time_ms;
}

}  // namespace
}  // namespace orvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  using namespace orvane::fuzz;
  static Fixture f;
  f.machine.bus().WritableRom() = DemoRom();
  f.machine.ResetMachine();
  const std::string dump = f.machine.files().InProgramDir("romdump.bin");
  std::error_code ec;
  std::filesystem::remove(dump, ec);

  ByteSource in(AsText(data, size));
  FakeClock clock;
  FakeWatch watch(clock);
  const uint8_t flags = in.Next();
  watch.empty_reads = (flags & 1) != 0;
  watch.refuse_open = (flags & 2) != 0;
  if (flags & 4) watch.others.push_back({"/dev/hidraw-mouse", 0x046D, 0xC077});
  watch.silent_after = Knob(in);
  watch.error_after = Knob(in);
  watch.unplug_after = Knob(in);
  watch.drop_report_of = Knob(in);
  watch.stale_reports = in.Next() % 16;
  uint32_t seed =
      in.Next() | in.Next() << 8 | in.Next() << 16 | static_cast<uint32_t>(in.Next()) << 24;
  auto random = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return static_cast<uint8_t>(seed >> 24);
  };
  seed |= 1;
  for (auto& b : watch.rom) b = random();
  for (auto& b : watch.eeprom) b = random();
  for (auto& b : watch.ram) b = random();
  std::string ops;
  for (int n = in.Next() % 4 + 1; n > 0; --n) ops += static_cast<char>(in.Next());
  Faults faults(in);

  FaultyService service(watch, faults, clock);
  WatchLink link(f.machine, f.host, service, clock);
  link.RefreshWatchDevice();
  for (char c : ops) {
    const uint8_t op = static_cast<uint8_t>(c);
    const StateBlock before = f.machine.state();
    const auto rom_before = f.machine.bus().rom();
    const std::string dump_before = ReadFile(dump);
    const size_t errors = f.messages.errors.size();
    const bool attached = link.attached();
    faults.ClearAltered();
    // Reports left from an interrupted exchange (or stale ones) are drained
    // before each request, but a watch whose looks come back empty every
    // other time hides them from the drain: the reply is then shifted.
    if (watch.empty_reads && watch.pending_reports() > 0) faults.NoteAltering();
    switch (op & 3) {
      case 0: {
        const bool done = link.GetRomFromWatch();
        if (!done) {
          FUZZ_CHECK(f.machine.bus().rom() == rom_before, "a failed Get ROM changed the ROM");
          FUZZ_CHECK(ReadFile(dump) == dump_before, "a failed Get ROM wrote romdump.bin");
          FUZZ_CHECK(!attached || f.messages.errors.size() > errors,
                     "a failed Get ROM said nothing");
        } else if (!faults.altered()) {
          FUZZ_CHECK(std::equal(watch.rom.begin(), watch.rom.end(), f.machine.bus().rom().begin()),
                     "Get ROM brought other bytes than the watch's");
          FUZZ_CHECK(ReadFile(dump) == std::string(watch.rom.begin(), watch.rom.end()),
                     "romdump.bin differs from the watch's ROM");
        }
        FUZZ_CHECK(std::memcmp(&before, &f.machine.state(), sizeof before) == 0,
                   "Get ROM changed the state block");
        break;
      }
      case 1: {
        const bool done = link.GetStateFromWatch();
        const StateBlock& s = f.machine.state();
        if (!done) {
          FUZZ_CHECK(std::memcmp(&before, &s, sizeof before) == 0,
                     "a failed Get State changed the state block");
          FUZZ_CHECK(!attached || f.messages.errors.size() > errors,
                     "a failed Get State said nothing");
        } else {
          FUZZ_CHECK(SameRegistersAndTime(before, s),
                     "Get State changed the registers or the time");
          if (!faults.altered()) {
            FUZZ_CHECK(std::equal(watch.eeprom.begin(), watch.eeprom.end(), s.eeprom),
                       "Get State brought another EEPROM than the watch's");
            FUZZ_CHECK(std::equal(watch.ram.begin(), watch.ram.begin() + 0x800, s.ram),
                       "Get State brought another RAM than the watch's");
          }
        }
        FUZZ_CHECK(f.machine.bus().rom() == rom_before, "Get State changed the ROM");
        break;
      }
      case 2:
        if (op & 4) {
          watch.PlugIn();
        } else {
          watch.Unplug();
        }
        link.CheckDevices();
        break;
      default:
        link.RefreshWatchDevice();
        break;
    }
  }
  f.messages.errors.clear();
  return 0;
}
