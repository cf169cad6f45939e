// The listeners that a program driving the machine puts on a run (a script's
// callbacks): the debugger's listener of writes and watchpoint hits, the
// monitor's event listener and the run's refresh-point listener. On both run
// paths they are told at the same ticks and see the same machine; when they
// only look, the run is byte for byte the run without them; when they change
// the machine or stop the run, both paths still agree (path_pair.h compares
// everything after every command).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/bus.h"
#include "machine/debug/debug_listener.h"
#include "machine/machine.h"
#include "machine/run_listener.h"
#include "tests/machine/path_pair.h"
#include "wristapp/wristapp_monitor.h"

namespace orvane {
namespace {

using testing::PathPair;

// A counter in RAM written by a loop and by a 32 Hz interrupt, a speed switch
// each round, and a state manager called through a mode table in RAM (ACB
// table at F130, mode 0) with the event byte counting 0, 1, 2, 3, 0, ...
const char* const kProgram = R"(
        .org 0
        .dw start
        .org 0x1C               ; vector 14: clock timer 32 Hz
        .dw tick
        .org 0x34
        .dw 0xF130
        .org 0x100
start:  LD SP, 0xF800
        LD BR, 0xFF
        LD [BR:0x20], 0x01
        LD [BR:0x22], 0x08
        LD [BR:0x40], 0x03
        AND SC, 0x3F
        LD HL, 0xF136
        LD [HL], LOW(manager)
        INC HL
        LD [HL], HIGH(manager)
        LD HL, 0xF000
loop:   INC A
        LD [HL], A
        LD B, A
        AND B, 0x03
        LD IX, 0xF102
        LD [IX], B
        CARS manager
        LD B, 20
@wait:  DJR NZ, @wait
        XOR [BR:0x02], 0x08
        JRS loop
manager:
        INC [HL]
        LD IY, 0xF010
        LD [IY], A
        RET
tick:   LD [BR:0x24], 0x08
        INC [HL]
        RETE
)";

// What a listener saw: the tick's time and PC, and an address and value.
struct Seen {
  double time_ms;
  uint16_t pc;
  int32_t address;
  uint8_t value;
  bool operator==(const Seen&) const = default;
};

// The three listeners of one side; `change` makes each write the machine
// where it is told, `stop_every` makes the tick listener stop the run at
// every n-th write it hears of (0: never).
class Listeners : public TickListener, public EventListener, public RunListener {
 public:
  Listeners(PathPair::Side& side, bool change, int stop_every)
      : side_(side), change_(change), stop_every_(stop_every) {}

  ListenerAnswer AfterTick(std::span<const WatchedAccess> writes, const WatchHit* hit) override {
    ListenerAnswer answer = ListenerAnswer::kNothing;
    for (const WatchedAccess& w : writes) {
      writes_.push_back({side_.state().time_ms, side_.state().cpu.regs.pc, w.address, w.value});
      if (change_) {
        // Into RAM the program reads back, a register, and now and then the
        // speed bit, which a faster path must see before the next tick.
        side_.machine().bus().WriteByte(0xF000, static_cast<uint8_t>(w.value + 3), kAccessNone);
        side_.state().cpu.regs.a ^= 0x10;
        if (writes_.size() % 5 == 0) {
          side_.machine().bus().WriteByte(0xFF02, side_.state().sfr[0x02] ^ 0x08, kAccessNone);
        }
        answer = ListenerAnswer::kChanged;
      }
      if (stop_every_ != 0 && writes_.size() % stop_every_ == 0) answer = ListenerAnswer::kStop;
    }
    if (hit != nullptr) hits_.push_back({side_.state().time_ms, hit->pc, hit->address, hit->value});
    return answer;
  }

  ListenerAnswer EventBegan(uint8_t event) override {
    events_.push_back({side_.state().time_ms, side_.state().cpu.regs.pc, event, 0});
    if (!change_) return ListenerAnswer::kNothing;
    // The speed bit: a faster path must see it before the next tick.
    side_.machine().bus().WriteByte(0xFF02, side_.state().sfr[0x02] ^ 0x08, kAccessNone);
    return ListenerAnswer::kChanged;
  }

  bool WantsRefreshPoints() const override { return true; }
  void AtRefreshPoint() override {
    refreshes_.push_back({side_.state().time_ms, side_.state().cpu.regs.pc, 0, 0});
    if (change_) side_.machine().bus().WriteByte(0xF020, side_.state().ram[0x20] + 1, kAccessNone);
  }
  void RunEnded() override { ++runs_ended_; }

  std::vector<Seen> writes_, hits_, events_, refreshes_;
  int runs_ended_ = 0;

 private:
  PathPair::Side& side_;
  bool change_;
  size_t stop_every_;
};

struct Rig {
  explicit Rig(bool listen, bool change = false, int stop_every = 0) : pair(kProgram) {
    pair.Both([&](PathPair::Side& side) {
      monitors.push_back(std::make_unique<CurrentWristappMonitor>(side.machine(), side.run));
      if (!listen) return;
      listeners.push_back(std::make_unique<Listeners>(side, change, stop_every));
      Listeners* l = listeners.back().get();
      side.machine().debug().SetListener(l);
      side.machine().debug().watchpoints().SetListenedWrites({{0xF010, 0xF010}});
      EventCodes codes{};
      codes[0] = 1u << 3;  // event 3
      monitors.back()->SetEventListener(l, codes);
      side.run.AddListener(l);
    });
  }
  bool RunRounds(int rounds, double ms) {
    for (int i = 0; i < rounds; ++i) {
      if (!pair.Ms(ms)) return false;
    }
    return true;
  }
  PathPair pair;
  std::vector<std::unique_ptr<CurrentWristappMonitor>> monitors;
  std::vector<std::unique_ptr<Listeners>> listeners;
};

void ExpectSameRecords(const Listeners& ref, const Listeners& fast) {
  EXPECT_EQ(ref.writes_, fast.writes_);
  EXPECT_EQ(ref.hits_, fast.hits_);
  EXPECT_EQ(ref.events_, fast.events_);
  EXPECT_EQ(ref.refreshes_, fast.refreshes_);
  EXPECT_EQ(ref.runs_ended_, fast.runs_ended_);
}

TEST(TwoPathsListenersTest, ListenersThatOnlyLookLeaveTheRunAsItWasWithoutThem) {
  Rig plain(false);
  Rig listened(true);
  ASSERT_TRUE(plain.RunRounds(6, 170));
  ASSERT_TRUE(listened.RunRounds(6, 170));
  for (bool fast : {false, true}) {
    PathPair::Side& a = fast ? plain.pair.fast() : plain.pair.reference();
    PathPair::Side& b = fast ? listened.pair.fast() : listened.pair.reference();
    EXPECT_EQ(std::memcmp(&a.state(), &b.state(), sizeof(StateBlock)), 0) << "fast: " << fast;
    EXPECT_TRUE(a.machine().bus().watch().SameRecords(b.machine().bus().watch()));
    EXPECT_EQ(a.run.high_speed_ticks(), b.run.high_speed_ticks());
    EXPECT_EQ(a.run.low_speed_ticks(), b.run.low_speed_ticks());
    EXPECT_EQ(a.event_times, b.event_times);
  }
  const Listeners& ref = *listened.listeners[0];
  ExpectSameRecords(ref, *listened.listeners[1]);
  EXPECT_GT(ref.writes_.size(), 100u);
  EXPECT_GT(ref.events_.size(), 10u);
  EXPECT_GT(ref.refreshes_.size(), 20u);
  EXPECT_EQ(ref.runs_ended_, 6);
  // Told after the tick that wrote: PC has gone on to the next instruction,
  // and the byte is in memory.
  for (const Seen& w : ref.writes_) EXPECT_EQ(w.address, 0xF010);
  // The state manager's first instruction, each time the event is 3.
  for (const Seen& e : ref.events_) {
    EXPECT_EQ(e.address, 3);
    EXPECT_EQ(e.pc, listened.pair.Symbol("manager"));
  }
}

TEST(TwoPathsListenersTest, ListenersThatChangeTheMachineKeepBothPathsTogether) {
  Rig rig(true, /*change=*/true);
  ASSERT_TRUE(rig.RunRounds(6, 170));
  ExpectSameRecords(*rig.listeners[0], *rig.listeners[1]);
  EXPECT_GT(rig.listeners[0]->events_.size(), 10u);
}

TEST(TwoPathsListenersTest, AListenerStopsTheRunAfterTheTickThatWrote) {
  Rig rig(true, /*change=*/false, /*stop_every=*/7);
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(rig.pair.Run(RunMode::kUntil, kNoStopAddress));
  const Listeners& ref = *rig.listeners[0];
  ExpectSameRecords(ref, *rig.listeners[1]);
  ASSERT_EQ(ref.writes_.size(), 12u * 7);
  EXPECT_EQ(rig.pair.reference().machine().debug().stop().cause(), StopCause::kListener);
  // The run stopped right after the tick of the seventh write.
  EXPECT_EQ(ref.writes_.back().time_ms, rig.pair.reference().state().time_ms);
}

TEST(TwoPathsListenersTest, AWatchpointHitIsToldAndStopsBothPaths) {
  Rig rig(true);
  rig.pair.Both([](PathPair::Side& side) {
    Watchpoint w;
    w.kinds = kAccessWrite;
    w.start = w.end = 0xF102;
    w.value_filter = true;
    w.low = w.high = 2;
    ASSERT_EQ(side.machine().debug().watchpoints().Add(w), "");
  });
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(rig.pair.Run(RunMode::kUntil, kNoStopAddress));
  const Listeners& ref = *rig.listeners[0];
  ExpectSameRecords(ref, *rig.listeners[1]);
  ASSERT_EQ(ref.hits_.size(), 5u);
  for (const Seen& hit : ref.hits_) {
    EXPECT_EQ(hit.address, 0xF102);
    EXPECT_EQ(hit.value, 2);
  }
}

TEST(TwoPathsListenersTest, TheRunLoopWantsRefreshPointsOnlyForSomeoneWhoActsThere) {
  PathPair pair(kProgram);
  RunControl& run = pair.reference().run;
  EXPECT_TRUE(run.WantsRefreshPoints()) << "the test's host stands for windows";
  Machine& machine = pair.reference().machine();
  HeadlessRunHost headless;
  RunControl bare(machine, headless, pair.reference().t.messages());
  EXPECT_FALSE(bare.WantsRefreshPoints());
  Listeners twice(pair.reference(), false, 0), once(pair.reference(), false, 0);
  bare.AddListener(&twice);
  bare.AddListener(&twice);
  bare.AddListener(&once);
  EXPECT_TRUE(bare.WantsRefreshPoints());
  bare.SetRealTime(false);
  bare.SetTimeLimit(machine.state().time_ms + 200);
  bare.Run();
  EXPECT_GE(once.refreshes_.size(), 4u);
  EXPECT_EQ(twice.refreshes_, once.refreshes_) << "each listener is told once";
  EXPECT_EQ(twice.runs_ended_, 1);
  bare.RemoveListener(&twice);
  bare.RemoveListener(&once);
  EXPECT_FALSE(bare.WantsRefreshPoints());
}

}  // namespace
}  // namespace orvane
