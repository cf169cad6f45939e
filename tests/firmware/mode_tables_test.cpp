// The watch operating system's mode tables, where the debugger finds the
// running mode, and the dispatch of events and refreshes through them.
#include "core/watch_time.h"
#include "devices/fonts/peek.h"
#include "tests/firmware/demo_watch.h"

namespace orvane::testing {
namespace {

class ModeTablesTest : public DemoWatchTest {
 protected:
  uint16_t Word(int address) { return PeekWord(t_.machine(), address); }
  int Acb(int mode, int offset) { return kAcbTable + kAcbSize * mode + offset; }
  std::string RomText(int address) {
    std::string text;
    while (char c = static_cast<char>(PeekByte(t_.machine(), address++))) text += c;
    return text;
  }
};

TEST_F(ModeTablesTest, RomPointsTheDebuggerAtTablesThatDescribeBothModes) {
  RunMs(100);
  EXPECT_EQ(Word(0x0032), kAcdTable);
  EXPECT_EQ(Word(0x0034), kAcbTable);
  EXPECT_EQ(Ram(kModelist + 0), kModeTime);
  EXPECT_EQ(Ram(kModelist + 1), kModeChrono);
  for (int m = 2; m < 16; ++m) EXPECT_EQ(Ram(kModelist + m), 0xFF) << m;
  EXPECT_EQ(Ram(kAcdTable + 0), 0x01) << "in use, code and data inside";
  EXPECT_EQ(Ram(kAcdTable + 1), 0x05) << "in use, database in the EEPROM";

  struct Mode {
    int mode;
    const char* state_manager;
    const char* refresh;
    const char* banner;
    int data;
    int database;
  };
  const Mode modes[] = {
      {kModeTime, "time_state_manager", "time_refresh", "TIME", kTodSeconds, 0x0000},
      {kModeChrono, "chrono_state_manager", "chrono_refresh", "CHRONO", 0xF410, kChronoRecord},
  };
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.banner);
    EXPECT_EQ(Word(Acb(m.mode, 6)), DemoLabel(m.state_manager));
    EXPECT_EQ(Word(Acb(m.mode, 8)), DemoLabel(m.refresh));
    EXPECT_EQ(RomText(Word(Acb(m.mode, 10))), m.banner);
    EXPECT_EQ(Word(Acb(m.mode, 2)), m.data);
    EXPECT_EQ(Word(Acb(m.mode, 4)), m.database);
    EXPECT_EQ(Word(Acb(m.mode, 12)), 0x0000) << "no code in the EEPROM";
  }
}

// As the current-wristapp monitor does: stop when PC reaches the running
// mode's state manager (ACB+6) with a given event in CORECurrentEvent.
struct EventStop {
  Machine* machine;
  int event;
  static bool Check(void* context) {
    auto* self = static_cast<EventStop*>(context);
    StateBlock& s = self->machine->state();
    int mode = s.ram[kCurrentMode - 0xF000];
    int acb = PeekWord(*self->machine, 0x0034) + kAcbSize * mode;
    return s.cpu.regs.pc == PeekWord(*self->machine, acb + 6) &&
           s.ram[kCurrentEvent - 0xF000] == self->event;
  }
};

TEST_F(ModeTablesTest, EachEventArrivesAtTheRunningModesStateManager) {
  struct Case {
    int mode_clicks;  // MODE clicks before the button
    int line;
    int event;
  };
  const Case cases[] = {
      {0, kLineMode, 0x06},
      {1, kLineStart, 0x08},
      {1, kLineStop, 0x07},
      {1, kLineMode, 0x06},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    t_.machine().ResetMachine();
    RunMs(300);
    for (int i = 0; i < c.mode_clicks; ++i) Click(kLineMode);
    const int mode = Ram(kCurrentMode);
    EventStop stop{&t_.machine(), c.event};
    run_.SetWristappCheck(EventStop::Check, &stop);
    Press(c.line);
    RunMs(500);
    run_.SetWristappCheck(nullptr, nullptr);
    EXPECT_LT(t_.state().time_ms - 300 - 200 * c.mode_clicks, 100) << "no stop at the event";
    EXPECT_EQ(Ram(kCurrentMode), mode);
    Release(c.line);
    RunMs(100);
  }
}

// The refresh goes through the table too: pointing the time of day's refresh
// handler at the chronograph's puts the chronograph on the time face.
TEST_F(ModeTablesTest, RefreshIsCalledThroughTheAcb) {
  RunMs(300);
  SetWatchTime(t_.state(), 12, 34, 56);
  RunMs(600);
  ASSERT_EQ(Digits().substr(0, 4), "1234");
  const int chrono_refresh = DemoLabel("chrono_refresh");
  PokeRam(Acb(kModeTime, 8), chrono_refresh & 0xFF);
  PokeRam(Acb(kModeTime, 8) + 1, chrono_refresh >> 8);
  RunMs(600);
  EXPECT_EQ(Digits(), "000000");
  EXPECT_EQ(Ram(kCurrentMode), kModeTime);
}

// A mode this firmware has no code for, as the memory window or a wristapp
// install could select, falls back to the time of day.
TEST_F(ModeTablesTest, UnknownModeFallsBackToTheTimeOfDay) {
  for (int mode : {2, 7, 0xFF}) {
    SCOPED_TRACE(mode);
    t_.machine().ResetMachine();
    RunMs(300);
    Click(kLineMode);
    PokeRam(kCurrentMode, static_cast<uint8_t>(mode));
    RunMs(600);
    EXPECT_EQ(Ram(kCurrentMode), kModeTime);
    EXPECT_EQ(Ram(kCurrentState), 0);
    EXPECT_FALSE(ChronoIconShown());
    EXPECT_EQ(Digits(), RamTimeDigits());
  }
}

// The event queue's indices (the demo's own RAM, 0xF402 and 0xF403) left out
// of range through the memory window: the queue still works and nothing is
// written past it.
TEST_F(ModeTablesTest, EventQueueSurvivesIndicesOutOfRange) {
  RunMs(300);
  PokeRam(0xF402, 0x13);
  PokeRam(0xF403, 0x29);
  Click(kLineMode);
  EXPECT_EQ(Ram(kCurrentMode), kModeChrono);
  Click(kLineMode);
  EXPECT_EQ(Ram(kCurrentMode), kModeTime);
}

}  // namespace
}  // namespace orvane::testing
