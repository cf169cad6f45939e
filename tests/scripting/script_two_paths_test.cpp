// A script's callbacks that only look leave the run byte for byte as it is
// without them, on the clock-by-clock loop and on the fast path alike, and
// both paths tell them the same things at the same times.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/state_block.h"
#include "tests/scripting/script_rig.h"

namespace orvane::testing {
namespace {

// The same runs and presses for every rig: a few seconds of the demo with
// the chronograph started, a breakpoint and a watchpoint that stop it.
const char* const kRuns = R"(
  local whys = {}
  local function run(ms) whys[#whys + 1] = orvane.run_ms(ms) end
  orvane.add_breakpoint('refresh:PC=' .. string.format('%X', orvane.labels.time_refresh))
  orvane.watch('w:F015=02')
  run(700); orvane.tap('MODE'); run(500); orvane.tap('START'); run(1300)
  for _ = 1, 6 do run(400) end
  orvane.step(5); orvane.step_over(); run(250)
  print(table.concat(whys, ' '))
)";

// Callbacks of every kind that read everything and change nothing.
const char* const kLookingCallbacks = R"(
  local seen = {}
  local function note(...) seen[#seen + 1] = string.format(...) end
  orvane.on_write(0xF000, 0xF7FF, function(a, v, pc)
    if a < 0xF020 or a >= 0xF100 and a < 0xF110 then
      note('w %04X=%02X %04X %.17g', a, v, pc, orvane.time_ms())
    end
  end)
  for _, e in ipairs({0x80, 0x84, 0x86, 0x88}) do
    orvane.on_event(e, function(code)
      note('e %02X %04X %.17g %s', code, orvane.regs().pc, orvane.time_ms(), orvane.digits())
    end)
  end
  orvane.on_frame(function(t)
    local r = orvane.regs()
    note('f %.17g %04X %d %s %s %d', t, r.pc, orvane.read8(0xFF54), tostring(orvane.dot(4, 2)),
         orvane.digits(), #orvane.lcd_text())
    orvane.call_stack(); orvane.who_wrote(0xF015); orvane.disassemble(r.pc, 2)
  end)
  orvane.on_watch(function(hit) note('h %s %.17g', hit.text, orvane.time_ms()) end)
  orvane.on_breakpoint('refresh', function(name, pc) note('b %s %04X %.17g', name, pc,
                                                           orvane.time_ms()) end)
  finish = function() print(#seen); print(table.concat(seen, '\n')) end
)";

struct Outcome {
  std::unique_ptr<ScriptRig> rig;
  std::string printed;
};

Outcome RunDemo(bool clock_by_clock, bool callbacks) {
  Outcome o;
  o.rig = std::make_unique<ScriptRig>("");
  o.rig->emulator->run().SetClockByClock(clock_by_clock);
  std::string script = callbacks ? std::string(kLookingCallbacks) : "finish = function() end";
  script += kRuns;
  script += "finish()";
  const ScriptResult result = o.rig->Run(script);
  EXPECT_EQ(result.kind, ScriptResult::kDone) << result.message;
  o.printed = o.rig->TakePrinted();
  return o;
}

void ExpectSameRun(Outcome& a, Outcome& b, const char* what) {
  SCOPED_TRACE(what);
  Machine& ma = a.rig->emulator->machine();
  Machine& mb = b.rig->emulator->machine();
  EXPECT_EQ(std::memcmp(&ma.state(), &mb.state(), sizeof(StateBlock)), 0);
  EXPECT_TRUE(ma.bus().watch().SameRecords(mb.bus().watch()));
  EXPECT_TRUE(ma.eeprom().watch().SameRecords(mb.eeprom().watch()));
  EXPECT_EQ(a.rig->emulator->run().high_speed_ticks(), b.rig->emulator->run().high_speed_ticks());
  EXPECT_EQ(a.rig->emulator->run().low_speed_ticks(), b.rig->emulator->run().low_speed_ticks());
}

TEST(ScriptTwoPathsTest, CallbacksThatOnlyLookChangeNothingOnEitherPath) {
  Outcome plain_ref = RunDemo(true, false);
  Outcome plain_fast = RunDemo(false, false);
  Outcome looked_ref = RunDemo(true, true);
  Outcome looked_fast = RunDemo(false, true);
  ExpectSameRun(plain_ref, plain_fast, "the two paths without callbacks");
  ExpectSameRun(plain_ref, looked_ref, "clock by clock, with and without");
  ExpectSameRun(plain_fast, looked_fast, "the fast path, with and without");
  // The runs ended the same way, and the callbacks heard the same on both.
  const std::string whys = plain_ref.printed.substr(0, plain_ref.printed.find('\n'));
  EXPECT_NE(whys.find("breakpoint"), std::string::npos) << whys;
  EXPECT_NE(whys.find("watchpoint"), std::string::npos) << whys;
  EXPECT_EQ(plain_fast.printed, plain_ref.printed);
  EXPECT_EQ(looked_ref.printed.rfind(whys + "\n", 0), 0u);
  EXPECT_EQ(looked_fast.printed, looked_ref.printed);
  // Every kind was told.
  for (const char* kind : {"\nw ", "\ne ", "\nf ", "\nh ", "\nb "}) {
    EXPECT_NE(looked_ref.printed.find(kind), std::string::npos) << kind;
  }
}

}  // namespace
}  // namespace orvane::testing
