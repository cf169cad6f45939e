// The report framing of the hidapi device, with hidapi's calls replaced: the
// watch's unnumbered reports arrive from hid_read_timeout as their 8 payload
// bytes and reach the link as 9 with the report ID 0 in front; reports go to
// hid_write as the link builds them. A shift by one byte either way would
// move every block of a transfer, so the transfer is checked through it too.
#include "platform/hidapi/hidapi_device.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "link/watch_link.h"
#include "tests/support/fake_run_host.h"
#include "tests/support/fake_watch.h"
#include "tests/support/test_machine.h"

namespace orvane {
namespace {

// What the replaced calls were asked and what they answer; hidapi's calls
// are plain functions, so they find it here.
struct Wire {
  std::vector<uint8_t> to_read;  // what the next read hands over
  int read_result = 0;
  size_t read_length = 0;
  int read_timeout = -99;
  std::vector<uint8_t> written;
  int closes = 0;
  testing::FakeWatch* watch = nullptr;  // when set, the reads and writes go to it
};
Wire wire;

int FakeWrite(hid_device*, const unsigned char* data, size_t length) {
  wire.written.assign(data, data + length);
  if (wire.watch == nullptr) return static_cast<int>(length);
  HidReport report;
  if (length != report.size()) return -1;
  std::memcpy(report.data(), data, length);
  return wire.watch->Write(report, wire.watch->plug_count);
}

int FakeRead(hid_device*, unsigned char* data, size_t length, int timeout_ms) {
  wire.read_length = length;
  wire.read_timeout = timeout_ms;
  if (wire.watch != nullptr) {
    // As hidraw gives an unnumbered report: the payload, without the ID.
    HidReport report{};
    const int n = wire.watch->Read(report, timeout_ms, wire.watch->plug_count);
    if (n <= 0) return n;
    std::memcpy(data, report.data() + 1, n - 1);
    return n - 1;
  }
  std::memcpy(data, wire.to_read.data(), std::min(wire.to_read.size(), length));
  return wire.read_result;
}

void FakeClose(hid_device*) { ++wire.closes; }

constexpr HidapiCalls kFakeCalls{FakeWrite, FakeRead, FakeClose};

hid_device* Handle() {
  static int dummy;
  return reinterpret_cast<hid_device*>(&dummy);
}

class HidapiDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { wire = Wire{}; }
  void TearDown() override { wire = Wire{}; }
};

TEST_F(HidapiDeviceTest, ReportsReadGetTheirIdInFront) {
  struct Case {
    int result;  // what hid_read_timeout returns
    int seen;    // what the link is told
    HidReport report;
  };
  const Case cases[] = {
      {8, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {5, 6, {0, 1, 2, 3, 4, 5, 0, 0, 0}},  // a short report leaves zeros
      {0, 0, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
      {-1, -1, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    wire.to_read = {1, 2, 3, 4, 5, 6, 7, 8};
    wire.read_result = c.result;
    std::unique_ptr<HidDevice> device = MakeHidapiDevice(Handle(), kFakeCalls);
    HidReport report;
    report.fill(0xEE);
    EXPECT_EQ(device->Read(report, 250), c.seen);
    EXPECT_EQ(report, c.report);
    EXPECT_EQ(wire.read_length, 8u);  // the payload only: no room for an ID
    EXPECT_EQ(wire.read_timeout, 250);
  }
}

TEST_F(HidapiDeviceTest, ReportsWrittenGoOutWholeIdFirstAndTheHandleIsClosedOnce) {
  {
    std::unique_ptr<HidDevice> device = MakeHidapiDevice(Handle(), kFakeCalls);
    const HidReport request = ReadRequest(0x1240, kAreaEeprom);
    EXPECT_EQ(device->Write(request), 9);
    EXPECT_EQ(wire.written, std::vector<uint8_t>(request.begin(), request.end()));
    EXPECT_EQ(wire.closes, 0);
  }
  EXPECT_EQ(wire.closes, 1);
}

// The watch answering at hidapi's level: every block of the ROM lands where
// it belongs.
TEST_F(HidapiDeviceTest, AWholeTransferThroughTheFramingKeepsEveryByteInPlace) {
  testing::TestMachine t;
  FakeClock clock;
  testing::FakeRunHost host;
  testing::FakeWatch watch(clock);
  for (int i = 0; i < kWatchRomBytes; ++i) watch.rom[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
  wire.watch = &watch;
  struct Service : HidService {
    testing::FakeWatch& watch;
    explicit Service(testing::FakeWatch& w) : watch(w) {}
    std::vector<HidDeviceInfo> Enumerate() override { return watch.Enumerate(); }
    std::unique_ptr<HidDevice> Open(const HidDeviceInfo&) override {
      return MakeHidapiDevice(Handle(), kFakeCalls);
    }
  } service(watch);
  WatchLink link(t.machine(), host, service, clock);
  ASSERT_TRUE(link.RefreshWatchDevice());
  ASSERT_TRUE(link.GetRomFromWatch());
  EXPECT_EQ(watch.bad_requests, 0);
  EXPECT_TRUE(std::equal(watch.rom.begin(), watch.rom.end(), t.machine().bus().rom().begin()));
}

}  // namespace
}  // namespace orvane
