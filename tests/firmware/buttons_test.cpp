// The buttons: L lights the lamp while held, and every press beeps.
#include "tests/firmware/demo_watch.h"

namespace orvane::testing {
namespace {

constexpr int kR3Outputs = 0xFF76;
constexpr uint8_t kR33Lamp = 0x08;
constexpr int kBuzzerControl = 0xFF44;
constexpr uint8_t kOneShot = 0x20;

class ButtonsTest : public DemoWatchTest {};

TEST_F(ButtonsTest, LampIsOnWhileLIsHeld) {
  for (int mode_clicks : {0, 1}) {
    SCOPED_TRACE(mode_clicks == 0 ? "time of day" : "chronograph");
    t_.machine().ResetMachine();
    RunMs(300);
    if (mode_clicks == 1) Click(kLineMode);
    EXPECT_EQ(Sfr(kR3Outputs) & kR33Lamp, 0);
    Press(kLineLight);
    RunMs(20);
    EXPECT_EQ(Sfr(kR3Outputs) & kR33Lamp, kR33Lamp);
    RunMs(1500);
    EXPECT_EQ(Sfr(kR3Outputs) & kR33Lamp, kR33Lamp) << "still held";
    Release(kLineLight);
    RunMs(20);
    EXPECT_EQ(Sfr(kR3Outputs) & kR33Lamp, 0);
  }
}

// The beep is the buzzer's one shot, which ends by itself after 31 ms; a
// release starts none.
TEST_F(ButtonsTest, EveryPressBeepsOnce) {
  for (int line : {kLineLight, kLineMode, kLineStop, kLineStart}) {
    SCOPED_TRACE(line);
    RunMs(300);
    Press(line);
    RunMs(10);
    EXPECT_EQ(Sfr(kBuzzerControl) & kOneShot, kOneShot) << "beeping";
    RunMs(100);
    EXPECT_EQ(Sfr(kBuzzerControl) & kOneShot, 0) << "beep over";
    Release(line);
    RunMs(10);
    EXPECT_EQ(Sfr(kBuzzerControl) & kOneShot, 0) << "no beep on release";
  }
}

}  // namespace
}  // namespace orvane::testing
