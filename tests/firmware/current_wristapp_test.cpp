// The current-wristapp monitor on the demo firmware, whose mode tables follow
// the operating system's layout: the grid's values for the running mode, and
// the three stops, each one tick after the first tick at which its condition
// holds, and not again while it stays true.
#include "wristapp/current_wristapp.h"

#include <cstring>
#include <functional>

#include "devices/fonts/peek.h"
#include "tests/firmware/demo_watch.h"
#include "tests/support/fake_run_host.h"
#include "wristapp/wristapp_monitor.h"

namespace orvane::testing {
namespace {

constexpr int kStateManager = 6;
constexpr int kRefreshHandler = 8;

class CurrentWristappTest : public DemoWatchTest {
 protected:
  // The handler at an offset of the running mode's ACB, found as the
  // operating system finds it: through the ROM word at 0x0034.
  int Handler(int offset) {
    const int acb = PeekWord(t_.machine(), 0x0034) + kAcbSize * Ram(kCurrentMode);
    return PeekWord(t_.machine(), acb + offset);
  }
  bool AtHandler(int offset) { return t_.regs().pc == Handler(offset); }

  uint64_t Ticks() const {
    return static_cast<uint64_t>(run_.high_speed_ticks()) + run_.low_speed_ticks();
  }
  // Runs until the monitor stops the run, failing the test when it does not
  // within limit_ms; the ticks run.
  uint64_t RunToStop(double limit_ms = 3000) {
    const uint64_t stops = monitor_.stops();
    const uint64_t ticks = Ticks();
    RunMs(limit_ms);
    EXPECT_EQ(monitor_.stops(), stops + 1) << "no stop within " << limit_ms << " ms";
    return Ticks() - ticks;
  }
  // The clock-by-clock reference of a stop: from `before`, tick until the
  // condition holds before a tick, then that one tick more. The monitored run
  // must have taken exactly as many ticks and left the same block.
  void ExpectStopOneTickAfterCondition(const StateBlock& before, const StateBlock& after,
                                       uint64_t ticks, const std::function<bool()>& holds) {
    t_.machine().ReplaceState(before);
    uint64_t n = 0;
    while (!holds() && n < ticks) {
      t_.Ticks(1);
      ++n;
    }
    t_.Ticks(1);
    EXPECT_EQ(n + 1, ticks);
    EXPECT_EQ(std::memcmp(&t_.state(), &after, sizeof after), 0) << "not the reference's state";
  }

  CurrentWristappMonitor monitor_{t_.machine(), run_};
};

TEST_F(CurrentWristappTest, GridShowsTheRunningModeAsItsTablesDescribeIt) {
  auto hex4 = [](const char* label) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", DemoLabel(label));
    return std::string(text);
  };
  RunMs(300);
  auto values = CurrentWristappValues(t_.machine());
  const std::vector<std::string> time_mode = {"0",
                                              "0",
                                              "31h-COREEVENT_STATEENTRY",
                                              "0000",
                                              "F015",
                                              "0000",
                                              hex4("time_state_manager"),
                                              hex4("time_refresh"),
                                              hex4("time_banner"),
                                              "0000",
                                              "Reserved",
                                              "Internal memory (RAM/ROM)",
                                              "Internal memory (RAM)",
                                              "Valid",
                                              "False",
                                              "Valid",
                                              "No",
                                              "No"};
  EXPECT_EQ(std::vector<std::string>(values.begin(), values.end()), time_mode);

  // Stopped after START and STOP: state 2, the last event the STOP release;
  // Application ID 0001 is Type 1, Instance 0.
  Click(kLineMode);
  Click(kLineStart);
  Click(kLineStop);
  values = CurrentWristappValues(t_.machine());
  const std::vector<std::string> chrono_mode = {"1",
                                                "2",
                                                "87h-COREEVENT_SWITCH2RELEASE [Stop]",
                                                "0001",
                                                "F410",
                                                "7F00",
                                                hex4("chrono_state_manager"),
                                                hex4("chrono_refresh"),
                                                hex4("chrono_banner"),
                                                "0000",
                                                "Reserved",
                                                "Internal memory (RAM/ROM)",
                                                "External memory (EEPROM)",
                                                "Valid",
                                                "False",
                                                "Valid",
                                                "No",
                                                "No"};
  EXPECT_EQ(std::vector<std::string>(values.begin(), values.end()), chrono_mode);
}

TEST_F(CurrentWristappTest, EventsNotInTheListShowAsTwoDigitsAndAcdBitsAsTheirTexts) {
  RunMs(300);
  struct Case {
    uint8_t event;
    const char* shown;
  };
  for (const Case& c : {Case{0x14, "14"}, Case{0x07, "07h-COREEVENT_SWITCH2DEPRESS [Stop]"},
                        Case{0xFF, "FF"}, Case{0x53, "53h-COREEVENT_COMMTRANSMITCOMPLETE"}}) {
    PokeRam(kCurrentEvent, c.event);
    EXPECT_EQ(CurrentWristappValues(t_.machine())[2], c.shown);
  }
  struct AcdCase {
    uint8_t acd;
    std::array<const char*, 8> rows;
  };
  const AcdCase acds[] = {
      {0x07,
       {"Reserved", "External memory (EEPROM)", "External memory (EEPROM)", "Valid", "False",
        "Valid", "No", "No"}},
      {0xF8,
       {"Available", "Internal memory (RAM/ROM)", "Internal memory (RAM)", "InValid", "True",
        "Invalid", "Yes", "Yes"}},
  };
  for (const AcdCase& c : acds) {
    PokeRam(kAcdTable + kModeTime, c.acd);
    const auto values = CurrentWristappValues(t_.machine());
    for (int bit = 0; bit < 8; ++bit) EXPECT_EQ(values[10 + bit], c.rows[bit]) << bit;
  }
}

TEST_F(CurrentWristappTest, EachStopComesOneTickAfterItsConditionFirstHolds) {
  struct Case {
    const char* what;
    int mode_clicks;  // MODE clicks before the stop is set
    int line;         // the button pressed then, -1 for none
    WristappStopSettings settings;
    int offset;  // the handler it stops at
    const char* handler;
    int mode;
    int event;  // CORECurrentEvent at the stop, -1 for any
  };
  WristappStopSettings event07;
  event07.event_stop = true;
  event07.event_code = 0x07;
  WristappStopSettings state1;
  state1.state_stop = true;
  state1.state_number = 1;
  WristappStopSettings background;  // whatever the number
  background.background_stop = true;
  background.state_number = 5;
  const Case cases[] = {
      {"STOP pressed, event 07", 1, kLineStop, event07, kStateManager, "chrono_state_manager",
       kModeChrono, 0x07},
      // MODE reaches the time of day's state manager first (mode 0, no stop),
      // then the chronograph's with its state entry.
      {"MODE into the chronograph, state 1", 0, kLineMode, state1, kStateManager,
       "chrono_state_manager", kModeChrono, 0x31},
      {"background of the time of day", 0, -1, background, kRefreshHandler, "time_refresh",
       kModeTime, -1},
      {"background of the chronograph", 1, -1, background, kRefreshHandler, "chrono_refresh",
       kModeChrono, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    monitor_.UntickAll();
    t_.machine().ResetMachine();
    RunMs(300);
    for (int i = 0; i < c.mode_clicks; ++i) Click(kLineMode);
    monitor_.SetStateNumber(c.settings.state_number);
    monitor_.SetEventCode(c.settings.event_code);
    monitor_.SetStateStop(c.settings.state_stop);
    monitor_.SetEventStop(c.settings.event_stop);
    monitor_.SetBackgroundStop(c.settings.background_stop);
    if (c.line >= 0) Press(c.line);
    const StateBlock before = t_.state();
    const uint64_t ticks = RunToStop();
    const StateBlock after = t_.state();

    EXPECT_EQ(t_.regs().pc, DemoLabel(c.handler));
    EXPECT_EQ(Ram(kCurrentMode), c.mode);
    if (c.event >= 0) {
      EXPECT_EQ(Ram(kCurrentEvent), c.event);
    }
    const int offset = c.offset;
    const WristappStopSettings s = c.settings;
    ExpectStopOneTickAfterCondition(before, after, ticks, [&] {
      if (!AtHandler(offset)) return false;
      if (offset == kRefreshHandler) return true;
      return s.state_stop ? Ram(kCurrentMode) == s.state_number
                          : Ram(kCurrentEvent) == s.event_code;
    });
    if (c.line >= 0) Release(c.line);
  }
}

TEST_F(CurrentWristappTest, NoStopWhereOnlyPartOfTheConditionHolds) {
  RunMs(300);
  // 07 in CORECurrentEvent, but no event reaches the state manager.
  monitor_.SetEventCode(0x07);
  monitor_.SetEventStop(true);
  PokeRam(kCurrentEvent, 0x07);
  RunMs(1500);
  EXPECT_EQ(monitor_.stops(), 0u);

  // The chronograph's state manager entered by START while state 0 is chosen.
  monitor_.UntickAll();
  Click(kLineMode);
  monitor_.SetStateNumber(0);
  monitor_.SetStateStop(true);
  Click(kLineStart, 100, 500);
  EXPECT_EQ(Ram(kCurrentState), kChronoRunning);
  EXPECT_EQ(monitor_.stops(), 0u);

  // Nothing ticked: the refresh handlers and state managers all pass.
  monitor_.UntickAll();
  Click(kLineMode);
  RunMs(1500);
  EXPECT_EQ(monitor_.stops(), 0u);
}

// Once stopped at the handler, Run goes on: the next stop is the next time
// the handler is entered, half a second later at the demo's 2 Hz, not one
// clock further on while PC still stands at the handler's first instruction.
// Ticking a box while the machine stands there does not stop it on the spot
// either.
TEST_F(CurrentWristappTest, StopsWhenTheConditionBecomesTrueNotWhileItStaysTrue) {
  RunMs(300);
  monitor_.SetBackgroundStop(true);
  RunToStop();
  const int refresh = DemoLabel("time_refresh");
  ASSERT_EQ(t_.regs().pc, refresh);
  ASSERT_TRUE(monitor_.ShouldStopForWristapp() == false) << "still true: no new stop";
  const double first = t_.state().time_ms;

  EXPECT_GT(RunToStop(), 1000u);
  EXPECT_EQ(t_.regs().pc, refresh);
  EXPECT_NEAR(t_.state().time_ms - first, 500, 1);

  monitor_.UntickAll();
  monitor_.SetBackgroundStop(true);
  const double second = t_.state().time_ms;
  EXPECT_GT(RunToStop(), 1000u);
  EXPECT_NEAR(t_.state().time_ms - second, 500, 1);
}

// A box ticked while the watch runs (from the window, while the run loop lets
// the window system work) takes part at once: the monitor's idle flag is
// looked at anew after every refresh point.
TEST_F(CurrentWristappTest, BoxTickedDuringARunStopsThatRun) {
  FakeRunHost host;
  RunControl run(t_.machine(), host, t_.messages());
  run.SetRealTime(false);
  CurrentWristappMonitor monitor(t_.machine(), run);
  host.on_events = [&] {
    if (host.event_passes == 1) monitor.SetBackgroundStop(true);
  };
  run.SetTimeLimit(3000);
  run.RunUntil(RunMode::kUntil, kNoStopAddress);
  EXPECT_EQ(monitor.stops(), 1u);
  EXPECT_EQ(t_.regs().pc, DemoLabel("time_refresh"));
  EXPECT_LT(t_.state().time_ms, 600);
}

}  // namespace
}  // namespace orvane::testing
