// The fast path against the clock-by-clock loop where the devices do the
// most between two instructions: the EEPROM engine following the firmware's
// bit-banged transfers, the buzzer's one shots and envelopes, and speed
// switches in the middle of the instruction stream with timers running.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/machine/path_pair.h"
#include "tests/support/eeprom_driver.h"

namespace orvane {
namespace {

using testing::PathPair;

const int64_t kEvery[] = {1, 3, 13, 61, 128, 997, 4099, 65537};

// `busy` tells that the program did what it is here for, so that a case that
// stopped working cannot pass by comparing two idle machines.
void EveryKTicks(const std::string& source, int64_t total,
                 const std::function<bool(PathPair::Side&)>& busy) {
  for (int64_t every : kEvery) {
    SCOPED_TRACE(::testing::Message() << "stopping every " << every << " ticks");
    PathPair pair(source);
    if (!pair.TicksEvery(every, std::min(total, every * 2000))) return;
    if (every == kEvery[std::size(kEvery) - 1]) {
      EXPECT_TRUE(busy(pair.reference()));
    }
  }
}

bool Transferred(PathPair::Side& side) {
  return side.state().eeprom[0x7FFE] == 0x12 && side.state().eeprom[0x0002] == 0x9A &&
         side.t.Ram(0xF000) == 0 && side.t.Ram(0xF014) == 0x9A;
}

bool Sounded(PathPair::Side& side) { return side.sound.size() > 100; }

// The driver's transfers over and over, the chip's power dropped between two
// of them and the speed changed each time round.
std::string EepromLoop(bool high_speed) {
  return testing::EepromDriverProgram(high_speed ? "        OR [BR:0x02], 0x08\n" : "",
                                      R"(
        AND [BR:0x75], 0xFE     ; power off
        XOR [BR:0x02], 0x08
        JRL start
)");
}

TEST(TwoPathsDevicesTest, EepromTransfersAtLowSpeed) {
  EveryKTicks(EepromLoop(false), 600000, Transferred);
}
TEST(TwoPathsDevicesTest, EepromTransfersAtHighSpeed) {
  EveryKTicks(EepromLoop(true), 600000, Transferred);
}

// Eight times a second: a new tone and duty, then a one shot, a long one shot
// with the envelope, a sounding envelope, or silence; every third wake-up
// changes the speed.
std::string BuzzerSong(bool high_speed) {
  return std::string(R"(
        .org 0
        .dw start
        .org 0x1E               ; vector 15: clock timer 8 Hz
        .dw tick
        .org 0x100
start:  LD SP, 0xF800
        LD BR, 0xFF
)") + (high_speed ? "        OR [BR:0x02], 0x08\n" : "") + R"(
        LD [BR:0x20], 0x01
        LD [BR:0x22], 0x04
        LD [BR:0x40], 0x03
        AND SC, 0x3F
        LD HL, 0xF000
idle:   HALT
        JRS idle
tick:   LD [BR:0x24], 0x04
        INC [HL]
        LD A, [HL]
        AND A, 0x07             ; the tone code
        LD B, A
        LD A, [HL]
        SWAP A
        AND A, 0x70             ; the duty level
        OR A, B
        LD [BR:0x45], A
        LD A, [HL]
        CP A, 0x30
        JRS C, @same_speed
        LD [HL], 0
        XOR [BR:0x02], 0x08
@same_speed:
        AND A, 0x03
        JRS Z, @shot
        CP A, 1
        JRS Z, @long
        CP A, 2
        JRS Z, @envelope
        LD [BR:0x44], 0x40      ; a shot stopped, the tone off
        RETE
@shot:  LD [BR:0x44], 0x24      ; one shot from duty 0
        RETE
@long:  LD [BR:0x44], 0x32      ; long one shot, the envelope on
        RETE
@envelope:
        LD [BR:0x44], 0x07      ; sounding, the envelope on from duty 0
        RETE
)";
}

TEST(TwoPathsDevicesTest, BuzzerShotsAndEnvelopesAtLowSpeed) {
  EveryKTicks(BuzzerSong(false), 2000000, Sounded);
}
TEST(TwoPathsDevicesTest, BuzzerShotsAndEnvelopesAtHighSpeed) {
  EveryKTicks(BuzzerSong(true), 2000000, Sounded);
}

// Speed switches between any two instructions of a busy loop, with the clock
// timer, the stopwatch and the buzzer running and their interrupts taken.
const char* const kSpeedSwitches = R"(
        .org 0
        .dw start
        .org 0x16               ; vector 11: stopwatch 100 Hz
        .dw hundredth
        .org 0x1C               ; vector 14: clock timer 32 Hz
        .dw tick
        .org 0x100
start:  LD SP, 0xF800
        LD BR, 0xFF
        LD [BR:0x20], 0x06      ; stopwatch 1, clock timer 2
        LD [BR:0x22], 0x48      ; ESW100, EMT32
        LD [BR:0x40], 0x03
        LD [BR:0x42], 0x03
        LD [BR:0x45], 0x03
        LD [BR:0x44], 0x01
        AND SC, 0x3F
        LD HL, 0xF000
loop:   OR [BR:0x02], 0x08
        INC [HL]
        AND [BR:0x02], 0xF7
        XOR [BR:0x02], 0x08
        LD A, [HL]
        XOR [BR:0x02], 0x08
        AND A, 0x1F
        JRS NZ, loop
        XOR [BR:0x02], 0x08
        NOP
        JRS loop
hundredth:
        LD [BR:0x24], 0x08      ; FMT32 acknowledged, FSW100 cleared
        XOR [BR:0x02], 0x08
        RETE
tick:   LD [BR:0x24], 0x08
        RETE
)";

// With Log Active, snapshots share what did not change between two
// instructions; stepping back over transfers, beeps and timers must still
// give back every state.
TEST(TwoPathsDevicesTest, StepsBackOverTheDevicesWork) {
  for (const std::string& source : {EepromLoop(true), BuzzerSong(false), BuzzerSong(true)}) {
    PathPair pair(source);
    pair.Both([](PathPair::Side& side) { side.run.SetLogActive(true); });
    for (int round = 0; round < 8; ++round) {
      if (!pair.Ticks(40000 + 977 * round)) return;
      for (int back = 0; back < 100 * round; ++back) {
        if (!pair.StepBackwards()) return;
      }
    }
  }
}

TEST(TwoPathsDevicesTest, SpeedSwitchesInTheInstructionStream) {
  EveryKTicks(kSpeedSwitches, 400000, [](PathPair::Side& side) {
    return side.run.high_speed_ticks() > 1000 && side.run.low_speed_ticks() > 1000 &&
           side.state().sfr[0x43] != 0 && !side.sound.empty();
  });
}

}  // namespace
}  // namespace orvane
