/*
 * These tests reach the registers through CpuRead and CpuWrite, as firmware would, and change the
 * device side directly, through Sfr or SetCommunicationRequest. Each starts from its own fresh
 * TestMachine and ends with a reset, so that what the test changed is seen to be undone.
 */
#include <gtest/gtest.h>

#include "devices/ports/ports.h"
#include "devices/svd/supply_voltage.h"
#include "devices/usb/usb_request.h"
#include "tests/devices/device_test_util.h"

namespace orvane {
namespace {

using testing::CpuRead;
using testing::CpuWrite;
using testing::TestMachine;

TEST(SupplyVoltageTest, TheCpuSetsTheSamplingBitsButNeverTheLevel) {
  TestMachine t;
  EXPECT_EQ(CpuRead(t, 0xFF12), 0x00);
  t.Sfr(0xFF12) = 0x09;  // the window's commit
  // Bits 4 and 5 come from the write and the low bits keep 0x09, so 0x30 | 0x09 reads back as
  // 0x39.
  CpuWrite(t, 0xFF12, 0xFF);
  EXPECT_EQ(CpuRead(t, 0xFF12), 0x39);
  CpuWrite(t, 0xFF12, 0x10);
  EXPECT_EQ(CpuRead(t, 0xFF12), 0x19);
  t.machine().ResetMachine();
  EXPECT_EQ(CpuRead(t, 0xFF12), 0x00);
}

TEST(UsbRequestTest, TheRequestPullsP03LowWhileItIsAnInput) {
  TestMachine t;
  // Not requested from the first reset on, whatever came before it.
  EXPECT_FALSE(CommunicationRequested(t.machine()));
  EXPECT_EQ(CpuRead(t, 0xFF62), 0xFF);
  SetCommunicationRequest(t.machine(), true);
  EXPECT_TRUE(CommunicationRequested(t.machine()));
  EXPECT_EQ(CpuRead(t, 0xFF62) & 0x08, 0);
  SetCommunicationRequest(t.machine(), false);
  EXPECT_EQ(CpuRead(t, 0xFF62) & 0x08, 0x08);

  // As an output, P03 shows the firmware's own latch.
  CpuWrite(t, 0xFF60, 0x08);
  SetCommunicationRequest(t.machine(), true);
  EXPECT_EQ(CpuRead(t, 0xFF62) & 0x08, 0x08);
  // Clearing bit 3 of 0xFF60 makes P03 an input again, and the request that still stands shows at
  // once.
  CpuWrite(t, 0xFF60, 0x00);
  EXPECT_EQ(CpuRead(t, 0xFF62) & 0x08, 0);

  t.machine().ResetMachine();
  EXPECT_FALSE(CommunicationRequested(t.machine()));
}

}  // namespace
}  // namespace orvane
