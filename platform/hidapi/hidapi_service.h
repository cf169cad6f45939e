// HID devices through hidapi (its hidraw back end on Linux). A device that
// cannot be opened, for want of permission on its hidraw node for one, is as
// good as absent.
#pragma once

#include "platform/hid.h"

namespace orvane {

class HidapiService : public HidService {
 public:
  HidapiService();
  ~HidapiService() override;
  HidapiService(const HidapiService&) = delete;
  HidapiService& operator=(const HidapiService&) = delete;

  std::vector<HidDeviceInfo> Enumerate() override;
  std::unique_ptr<HidDevice> Open(const HidDeviceInfo& device) override;

 private:
  bool initialised_ = false;
};

}  // namespace orvane
