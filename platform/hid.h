// The host's HID devices: enumerate them, open one, and exchange 9-byte
// reports with it (byte 0 the report ID). Reads wait at most a given time,
// so no caller hangs on a device that has gone quiet.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace orvane {

inline constexpr int kHidReportSize = 9;

struct HidDeviceInfo {
  std::string path;  // names the device for Open
  uint16_t vendor_id = 0;
  uint16_t product_id = 0;
};

class HidDevice {
 public:
  virtual ~HidDevice() = default;
  // Writes one output report; the bytes written, or -1 on an error.
  virtual int Write(std::span<const uint8_t, kHidReportSize> report) = 0;
  // Reads one input report, waiting at most timeout_ms (0: only what is
  // there). The bytes that arrived, 0 when none did, -1 on an error (the
  // device is gone).
  virtual int Read(std::span<uint8_t, kHidReportSize> report, int timeout_ms) = 0;
};

class HidService {
 public:
  virtual ~HidService() = default;
  virtual std::vector<HidDeviceInfo> Enumerate() = 0;
  // nullptr when the device cannot be opened (gone, or no permission).
  virtual std::unique_ptr<HidDevice> Open(const HidDeviceInfo& device) = 0;
};

// No HID devices at all.
class NoHidService : public HidService {
 public:
  std::vector<HidDeviceInfo> Enumerate() override { return {}; }
  std::unique_ptr<HidDevice> Open(const HidDeviceInfo&) override { return nullptr; }
};

}  // namespace orvane
