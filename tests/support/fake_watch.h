// A real watch on the USB link, as the tests script it: a HID service that
// lists it (with other devices, if asked), and the device itself, which holds
// a ROM, an EEPROM and a RAM, checks every request's length, command and
// checksum, and answers with the watch's replies. It can be told to go silent
// after N requests, to fail after N, to interleave empty reads, to leave
// stale reports waiting, to refuse to open, and can be unplugged. Waiting for
// a report that never comes advances the fake clock, never real time.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "link/watch_protocol.h"
#include "platform/clock.h"
#include "platform/hid.h"

namespace orvane::testing {

class FakeWatch : public HidService {
 public:
  explicit FakeWatch(FakeClock& clock);

  // Memory the watch answers from: area 0 reads rom below 0xC000 and ram
  // from 0xF000, area 1 reads eeprom.
  std::array<uint8_t, 49152> rom{};
  std::array<uint8_t, 32768> eeprom{};
  std::array<uint8_t, 4096> ram{};

  // Script.
  int silent_after = -1;     // requests answered before the watch goes quiet
  int error_after = -1;      // requests answered before every read and write fails
  int unplug_after = -1;     // requests answered before the watch is pulled out
  int drop_report_of = -1;   // this request gets only 8 of its 9 reports
  bool empty_reads = false;  // every other read brings nothing
  bool refuse_open = false;
  int stale_reports = 0;  // reports waiting before the first request
  // A handle opened before an unplug keeps failing after the watch is
  // plugged in again, as a hidraw node's does: only a new Open works.
  void Unplug() {
    plugged = false;
    ++plug_count;
    pending_.clear();
  }
  void PlugIn() { plugged = true; }
  bool plugged = true;
  int plug_count = 0;  // unplugs so far
  std::string path = "/dev/hidraw-watch";
  // Other devices the host lists with it.
  std::vector<HidDeviceInfo> others;

  // What was asked.
  int start_requests = 0;
  std::array<int, 2> read_requests{};  // per area
  int bad_requests = 0;                // wrong length, command, checksum or padding
  int opens = 0;
  std::vector<HidReport> requests;
  // Reports taken by reads that did not wait (timeout 0): the link reading
  // away leftovers instead of a reply in its own exchange.
  int reports_taken_without_waiting = 0;

  std::vector<HidDeviceInfo> Enumerate() override;
  std::unique_ptr<HidDevice> Open(const HidDeviceInfo& device) override;

  // Reports sent and not yet read.
  size_t pending_reports() const { return pending_.size(); }

  // The device's side, through a handle Open gave out after `plugs` unplugs.
  int Write(const HidReport& report, int plugs);
  int Read(HidReport& report, int timeout_ms, int plugs);

 private:
  void Answer(const HidReport& request);
  uint8_t MemoryByte(int area, int address) const;
  bool Failing(int plugs) const;

  FakeClock& clock_;
  std::deque<HidReport> pending_;
  int answered_ = 0;
  bool empty_next_ = false;
};

}  // namespace orvane::testing
