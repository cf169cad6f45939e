// The list of devices: the SFRs it gives each device are SFRs the bus
// implements.
#include "machine/device_list.h"

#include <gtest/gtest.h>

#include "core/bus.h"

namespace orvane {
namespace {

TEST(DeviceListTest, EveryRegisterOfADeviceHasImplementedBits) {
  for (const DeviceRow& row : kDevices) {
    for (const SfrRange& range : row.sfrs) {
      for (int address = range.first; address <= range.last; ++address) {
        EXPECT_NE(kSfrMask[address - 0xFF00], 0) << row.name << " " << std::hex << address;
      }
    }
  }
}

}  // namespace
}  // namespace orvane
