// The monitor's stops on wristapps installed by the manager, run by a small
// operating system that enters modes through their ACBs as the watch's does:
// the state stop takes only the chosen mode, the event stop only the chosen
// event, the background stop whichever mode is running.
#include "machine/run_control.h"
#include "machine/run_host.h"
#include "tests/wristapp/manager_fixture.h"
#include "wristapp/wristapp_monitor.h"

namespace orvane::testing {
namespace {

// Enters mode 3 with event 06, then mode 2 with event 07, then runs mode 3's
// refresh handler, and loops.
constexpr const char* kModeDispatcher = R"(
        .org 0
        .dw start
        .org 0x32
        .dw 0xF123              ; the ACD table
        .dw 0xF133              ; the ACB table
        .org 0x100
start:  LD SP, 0xF800
        LD A, 0x06
        LD [0xF102], A
        LD A, 3
        CARL enter
        LD A, 0x07
        LD [0xF102], A
        LD A, 2
        CARL enter
        LD A, 3
        CARL refresh
done:   JRS done

; Mode A's state manager (ACB+6) or refresh handler (ACB+8), through its ACB.
enter:  LD B, 6
        JRS call
refresh:
        LD B, 8
call:   LD [0xF100], A
        LD L, A
        LD A, 14
        MLT
        ADD HL, 0xF133
        LD A, B
        LD B, 0
        ADD HL, BA
        LD HL, [HL]
        JP HL

app2_state: RET
app2_refresh: RET
app3_state: RET
app3_refresh: RET
)";

class MonitorStopsTest : public ManagerTest {
 protected:
  MonitorStopsTest() {
    t_.LoadProgram(kModeDispatcher);
    run_.SetRealTime(false);
    auto at = [this](const char* name) { return static_cast<uint16_t>(t_.Symbol(name)); };
    Add(App("two").Handlers(at("app2_state"), at("app2_refresh")));
    Add(App("three").Handlers(at("app3_state"), at("app3_refresh")));
    EXPECT_TRUE(manager_.InstallWristapps());
  }

  HeadlessRunHost host_;
  RunControl run_{t_.machine(), host_, t_.messages()};
  CurrentWristappMonitor monitor_{t_.machine(), run_};
};

TEST_F(MonitorStopsTest, EachStopTakesItsOwnConditionOnly) {
  struct Case {
    const char* what;
    void (*set)(CurrentWristappMonitor&);
    const char* stop_at;  // nullptr: runs to the end
  };
  const Case cases[] = {
      {"state 2", [](CurrentWristappMonitor& m) { m.SetStateNumber(2), m.SetStateStop(true); },
       "app2_state"},
      {"state 3", [](CurrentWristappMonitor& m) { m.SetStateNumber(3), m.SetStateStop(true); },
       "app3_state"},
      {"state 4", [](CurrentWristappMonitor& m) { m.SetStateNumber(4), m.SetStateStop(true); },
       nullptr},
      {"event 07", [](CurrentWristappMonitor& m) { m.SetEventCode(0x07), m.SetEventStop(true); },
       "app2_state"},
      {"event 06", [](CurrentWristappMonitor& m) { m.SetEventCode(0x06), m.SetEventStop(true); },
       "app3_state"},
      {"event 31", [](CurrentWristappMonitor& m) { m.SetEventCode(0x31), m.SetEventStop(true); },
       nullptr},
      // Mode 3's refresh handler, though 2 is the chosen number.
      {"background", [](CurrentWristappMonitor& m) { m.SetBackgroundStop(true); }, "app3_refresh"},
  };
  const StateBlock installed = t_.state();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_.machine().ReplaceState(installed);
    monitor_.UntickAll();
    monitor_.SetStateNumber(2);
    c.set(monitor_);
    const uint64_t stops = monitor_.stops();
    run_.SetTimeLimit(t_.state().time_ms + 100);
    run_.RunUntil(RunMode::kUntil, kNoStopAddress);
    EXPECT_EQ(monitor_.stops() - stops, c.stop_at ? 1u : 0u);
    EXPECT_EQ(t_.regs().pc, t_.Symbol(c.stop_at ? c.stop_at : "done"));
  }
}

}  // namespace
}  // namespace orvane::testing
