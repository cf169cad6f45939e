/*
 * Serves HID devices through hidapi. Enumerate copies out each device's path, Open turns such a
 * path into a handle, and the HidapiDevice made from it owns and closes that handle. Devices must
 * be destroyed before the service, whose destructor shuts hidapi down.
 */
#include "platform/hidapi/hidapi_service.h"

#include <cstring>

#include "platform/hidapi/hidapi_device.h"

namespace orvane {

namespace {

class HidapiDevice : public HidDevice {
 public:
  HidapiDevice(hid_device* device, const HidapiCalls& calls) : device_(device), calls_(calls) {}
  ~HidapiDevice() override { calls_.close(device_); }

  int Write(std::span<const uint8_t, kHidReportSize> report) override {
    return calls_.write(device_, report.data(), report.size());
  }

  int Read(std::span<uint8_t, kHidReportSize> report, int timeout_ms) override {
    uint8_t data[kHidReportSize - 1];
    const int n = calls_.read_timeout(device_, data, sizeof data, timeout_ms);
    // A timeout (0) or an error (-1) is passed on as it is; adding the ID byte would turn 0 into a
    // report of length 1.
    if (n <= 0) return n;
    report[0] = 0;
    std::memcpy(report.data() + 1, data, n);
    // Clears what a short report leaves unfilled: with n = 5, bytes 6 to 8 become zero and 6 is
    // returned.
    std::memset(report.data() + 1 + n, 0, sizeof data - n);
    return n + 1;
  }

 private:
  hid_device* device_;
  HidapiCalls calls_;
};

}  // namespace

std::unique_ptr<HidDevice> MakeHidapiDevice(hid_device* handle, const HidapiCalls& calls) {
  return std::make_unique<HidapiDevice>(handle, calls);
}

HidapiService::HidapiService() : initialised_(hid_init() == 0) {}

HidapiService::~HidapiService() {
  if (initialised_) hid_exit();
}

std::vector<HidDeviceInfo> HidapiService::Enumerate() {
  std::vector<HidDeviceInfo> devices;
  if (!initialised_) return devices;
  // Zero for both IDs matches every vendor and product.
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
  return MakeHidapiDevice(handle);
}

}  // namespace orvane
