/*
 * Plays the device end of a request and reply exchange in memory. Open hands out thin handles that
 * forward to one shared FakeWatch, which must outlive them. Write checks a request and queues its
 * reply as reports, and Read takes them from the front of that queue. The count of answered
 * requests decides when the scripted faults set in.
 */
#include "tests/support/fake_watch.h"

namespace orvane::testing {

namespace {

class FakeWatchDevice : public HidDevice {
 public:
  FakeWatchDevice(FakeWatch& watch, int plugs) : watch_(watch), plugs_(plugs) {}
  int Write(std::span<const uint8_t, kHidReportSize> report) override {
    HidReport r;
    std::copy(report.begin(), report.end(), r.begin());
    return watch_.Write(r, plugs_);
  }
  int Read(std::span<uint8_t, kHidReportSize> report, int timeout_ms) override {
    HidReport r{};
    const int n = watch_.Read(r, timeout_ms, plugs_);
    std::copy(r.begin(), r.end(), report.begin());
    return n;
  }

 private:
  FakeWatch& watch_;
  int plugs_;  // the watch's unplugs when this handle was opened
};

}  // namespace

FakeWatch::FakeWatch(FakeClock& clock) : clock_(clock) {}

std::vector<HidDeviceInfo> FakeWatch::Enumerate() {
  std::vector<HidDeviceInfo> list = others;
  if (plugged) list.push_back({path, kWatchVendorId, kWatchProductId});
  return list;
}

std::unique_ptr<HidDevice> FakeWatch::Open(const HidDeviceInfo& device) {
  if (device.path != path || !plugged || refuse_open) return nullptr;
  ++opens;
  for (int i = 0; i < stale_reports; ++i) pending_.push_back(HidReport{0, 0xEE, 0xEE});
  return std::make_unique<FakeWatchDevice>(*this, plug_count);
}

// A handle carries the unplug count from its opening: one opened at 0 fails once Unplug makes it
// 1, even after PlugIn. Requests rejected as bad do not advance answered_, so they do not bring
// error_after closer.
bool FakeWatch::Failing(int plugs) const {
  return !plugged || plugs != plug_count || (error_after >= 0 && answered_ >= error_after);
}

int FakeWatch::Write(const HidReport& report, int plugs) {
  // Comes before the Failing check, so the write that finds the limit reached already fails.
  if (plugged && unplug_after >= 0 && answered_ >= unplug_after) Unplug();
  if (Failing(plugs)) return -1;
  requests.push_back(report);
  // The write still succeeds and is recorded; only the reply is left out, so the reader notices by
  // timing out.
  if (silent_after >= 0 && answered_ >= silent_after) return kHidReportSize;
  Answer(report);
  return kHidReportSize;
}

int FakeWatch::Read(HidReport& report, int timeout_ms, int plugs) {
  if (Failing(plugs)) return -1;
  if (empty_reads) {
    // The flag flips first, so the first read is an empty one, and it returns without moving the
    // clock.
    empty_next_ = !empty_next_;
    if (empty_next_) return 0;
  }
  if (pending_.empty()) {
    clock_.SleepMs(timeout_ms);  // waited the whole timeout for nothing
    return 0;
  }
  report = pending_.front();
  pending_.pop_front();
  if (timeout_ms == 0) ++reports_taken_without_waiting;
  return kHidReportSize;
}

uint8_t FakeWatch::MemoryByte(int area, int address) const {
  if (area == kAreaEeprom) return eeprom[address & 0x7FFF];
  if (address < 0xC000) return rom[address];
  if (address >= 0xF000) return ram[address - 0xF000];
  return 0xFF;
}

void FakeWatch::Answer(const HidReport& r) {
  // The packet: its length byte counts it whole, and all of it adds up to 0.
  const int length = r[1];
  bool ok = r[0] == 0 && length >= 3 && length <= kHidReportSize - 1;
  uint8_t sum = 0;
  // The sum wraps at 256 and includes the length byte: a start request of length 3 adds up r[1] to
  // r[3].
  for (int i = 1; ok && i <= length; ++i) sum += r[i];
  ok = ok && sum == 0;
  for (int i = 1 + length; ok && i < kHidReportSize; ++i) ok = r[i] == 0;
  const uint8_t command = r[2];
  if (ok && command == kStartCommand && length == 3) {
    ++start_requests;
  } else if (ok && command == kReadMemoryCommand && length == 7 && r[5] <= 1 && r[6] == 64) {
    ++read_requests[r[5]];
  } else {
    ++bad_requests;
    return;
  }

  // The reply: 72 bytes, the block at 3-66; the bytes around it are the
  // watch's own business, so they carry something other than zeros.
  std::array<uint8_t, kReplySize> reply;
  reply.fill(0xA5);
  reply[0] = 0x45;
  reply[1] = command;
  if (command == kReadMemoryCommand) {
    // Low byte first: 0x34 then 0x12 is address 0x1234. A block running past 0xFFFF continues at
    // 0.
    const int address = r[3] | r[4] << 8;
    for (int i = 0; i < kBlockSize; ++i) {
      reply[kReplyDataOffset + i] = MemoryByte(r[5], (address + i) & 0xFFFF);
    }
  }
  // Counted from 0, so drop_report_of = 0 cuts short the first reply.
  const int index = answered_++;
  for (int k = 0; k < kReplyReports; ++k) {
    if (index == drop_report_of && k == kReplyReports - 1) break;
    HidReport out{};
    // Byte 0 of each report stays zero; report k carries reply bytes 8k to 8k + 7 after it.
    std::copy_n(reply.begin() + k * 8, 8, out.begin() + 1);
    pending_.push_back(out);
  }
}

}  // namespace orvane::testing
