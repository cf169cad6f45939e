#include "platform/hidapi/hidapi_service.h"

#include <hidapi.h>

#include <cstring>

namespace orvane {

namespace {

// The watch sends unnumbered reports, which hidapi hands over without their
// report ID; the link expects the 9 bytes of the report with the ID in front,
// as on the wire, so the ID (always 0) is put back here.
class HidapiDevice : public HidDevice {
 public:
  explicit HidapiDevice(hid_device* device) : device_(device) {}
  ~HidapiDevice() override { hid_close(device_); }

  int Write(std::span<const uint8_t, kHidReportSize> report) override {
    return hid_write(device_, report.data(), report.size());
  }

  int Read(std::span<uint8_t, kHidReportSize> report, int timeout_ms) override {
    uint8_t data[kHidReportSize - 1];
    const int n = hid_read_timeout(device_, data, sizeof data, timeout_ms);
    if (n <= 0) return n;
    report[0] = 0;
    std::memcpy(report.data() + 1, data, n);
    std::memset(report.data() + 1 + n, 0, sizeof data - n);
    return n + 1;
  }

 private:
  hid_device* device_;
};

}  // namespace

HidapiService::HidapiService() : initialised_(hid_init() == 0) {}

HidapiService::~HidapiService() {
  if (initialised_) hid_exit();
}

std::vector<HidDeviceInfo> HidapiService::Enumerate() {
  std::vector<HidDeviceInfo> devices;
  if (!initialised_) return devices;
  hid_device_info* list = hid_enumerate(0, 0);
  for (hid_device_info* d = list; d != nullptr; d = d->next) {
    devices.push_back({d->path ? d->path : "", d->vendor_id, d->product_id});
  }
  hid_free_enumeration(list);
  return devices;
}

std::unique_ptr<HidDevice> HidapiService::Open(const HidDeviceInfo& device) {
  if (!initialised_) return nullptr;
  hid_device* handle = hid_open_path(device.path.c_str());
  if (handle == nullptr) return nullptr;
  return std::make_unique<HidapiDevice>(handle);
}

}  // namespace orvane
