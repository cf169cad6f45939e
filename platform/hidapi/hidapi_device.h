// One HID device through hidapi. The watch sends unnumbered reports, which
// hidapi hands over without their report ID; the link expects the 9 bytes of
// the report with the ID in front, as on the wire, so the ID (always 0) is put
// back on every report read. Reports written go out as the link builds them,
// ID first, as hidapi wants them. The hidapi calls come through HidapiCalls,
// so that this framing can be checked without a device.
#pragma once

#include <hidapi.h>

#include <memory>

#include "platform/hid.h"

namespace orvane {

struct HidapiCalls {
  int (*write)(hid_device*, const unsigned char*, size_t) = hid_write;
  int (*read_timeout)(hid_device*, unsigned char*, size_t, int) = hid_read_timeout;
  void (*close)(hid_device*) = hid_close;
};

// Takes over the open handle and closes it when destroyed.
std::unique_ptr<HidDevice> MakeHidapiDevice(hid_device* handle, const HidapiCalls& calls = {});

}  // namespace orvane
