// The debugger's aids on the demo firmware: EEPROM watchpoints and writers
// on the bytes its chronograph keeps there through the bit-banged bus.
#include <gtest/gtest.h>

#include <cstdio>

#include "machine/debug/debug_text.h"
#include "machine/debug/watchpoints.h"
#include "tests/firmware/demo_watch.h"

namespace orvane::testing {
namespace {

class DemoDebugTest : public DemoWatchTest {
 protected:
  WatchpointList& watchpoints() { return t_.machine().debug().watchpoints(); }
  void WatchEeprom(uint8_t kinds, int address) {
    Watchpoint w;
    w.space = WatchSpace::kEeprom;
    w.kinds = kinds;
    w.start = w.end = address;
    ASSERT_EQ(watchpoints().Add(w), "");
  }
  bool StoppedByWatchpoint() {
    return !run_.time_limit_reached() && watchpoints().hit().has_value();
  }
};

TEST_F(DemoDebugTest, AnEepromWriteWatchpointStopsOnTheStopThatStoresTheByte) {
  RunMs(300);
  Click(kLineMode);
  Click(kLineStart, 100, 2100);  // the chronograph runs past two seconds
  WatchEeprom(kAccessWrite, kChronoRecord + 1);
  Press(kLineStop);
  RunMs(200);
  ASSERT_TRUE(StoppedByWatchpoint());
  const WatchHit& hit = *watchpoints().hit();
  // The data line rises while the clock is high: the STOP commits the
  // buffered bytes, and the seconds are already in the array.
  const int stop_edge = DemoLabel("i2c_stop") + 6;
  EXPECT_EQ(hit.pc, stop_edge);
  EXPECT_EQ(hit.address, kChronoRecord + 1);
  EXPECT_EQ(hit.value, 0x02);
  EXPECT_EQ(Eeprom(kChronoRecord + 1), 0x02);
  EXPECT_EQ(t_.state().cpu.instruction_address, stop_edge);
  char pc[8];
  std::snprintf(pc, sizeof pc, "%04X", stop_edge);
  EXPECT_EQ(WatchHitText(hit), std::string("watch w E:7F01=02 at PC=") + pc);
  // All three bytes of the record went in with that STOP.
  for (int a = kChronoRecord; a < kChronoRecord + 3; ++a) {
    EXPECT_EQ(t_.machine().debug().LastEepromWriter(a), stop_edge) << a;
  }
  EXPECT_EQ(t_.machine().debug().LastEepromWriter(kChronoRecord + 3), kNoWriter);
}

TEST_F(DemoDebugTest, AnEepromReadWatchpointStopsWhenTheChipLoadsTheByte) {
  RunMs(300);
  WatchEeprom(kAccessRead, kChronoRecord);
  Press(kLineMode);  // entering the chronograph reads the record back
  RunMs(200);
  ASSERT_TRUE(StoppedByWatchpoint());
  const WatchHit& hit = *watchpoints().hit();
  EXPECT_EQ(hit.kind, kAccessRead);
  EXPECT_EQ(hit.value, 0xFF);  // erased by the reset
  // The chip loads the first byte on the clock that ends the read's
  // control byte, which the firmware makes in i2c_send.
  EXPECT_GE(hit.pc, DemoLabel("i2c_send"));
  EXPECT_LT(hit.pc, DemoLabel("i2c_receive"));
}

}  // namespace
}  // namespace orvane::testing
