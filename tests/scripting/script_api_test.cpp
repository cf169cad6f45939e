// Each function of the table orvane through a small script: what it prints
// against what it must print, over a ROM assembled here (a counter in RAM
// and a call) or the demo firmware.
#include <gtest/gtest.h>

#include <string>

#include "core/state_block.h"
#include "tests/scripting/script_rig.h"

namespace orvane::testing {
namespace {

// The addresses the tests expect follow from the instruction lengths: start at 0100, loop at 0107,
// the write to F000 at 0108, CARS at 0109, its return address 010B, sub at 010D and RET at 010E.
// Adding or changing an instruction moves them. A counts the turns of the loop and is copied to
// F000; B counts the calls and is raised only inside sub, so on arrival there it is one behind A.
const char* const kProgram = R"(
        .org 0
        .dw start
        .org 0x100
start:  LD SP, 0xF800
        LD HL, 0xF000
loop:   INC A
        LD [HL], A
        CARS sub
        JRS loop
sub:    INC B
        RET
)";

struct Case {
  const char* name;
  const char* script;
  const char* printed;
};

// Each case gets a rig of its own, so memory, breakpoints and callbacks of one script cannot reach
// the next. The printed text must match exactly, with the tabs that Lua's print puts between
// values and a line feed after each line.
void RunCases(const std::string& rom, const Case* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    ScriptRig rig(rom);
    const ScriptResult result = rig.Run(c.script);
    EXPECT_EQ(result.kind, ScriptResult::kDone) << result.message;
    EXPECT_EQ(rig.TakePrinted(), c.printed);
    // The front of the list is read only when the check fails, that is, when the list is not
    // empty.
    EXPECT_TRUE(rig.messages.errors.empty()) << rig.messages.errors.front();
  }
}

// The expected values can be traced by hand. The word at 0 is the .dw, 0100, and CF is the first
// byte of LD SP. Writing 1234 at F002 puts the low byte first, so F003 holds 12. On the first
// arrival at sub, A is 1, B is still 0, and the two bytes of the return address have taken SP from
// F800 to F7FE. Setting BA to 0203 gives B = 2 and A = 3. With PC put back to loop, one step runs
// INC A: A goes from 1 to 2 and PC to 0108.
TEST(ScriptApiTest, TheMachine) {
  const Case cases[] = {
      {"reads of the ROM, RAM and SFRs",
       "print(string.format('%02X %04X %02X %02X', orvane.read8(0x100), orvane.read16(0), "
       "orvane.read8(0xF000), orvane.read8(0xFF02, 'bus')))",
       "CF 0100 00 00\n"},
      {"writes where a user can type",
       "orvane.write8(0xF001, 0x5A); orvane.write16(0xF002, 0x1234)\n"
       "print(string.format('%02X %04X %02X', orvane.read8(0xF001), orvane.read16(0xF002), "
       "orvane.read8(0xF003)))\n"
       "print(orvane.who_wrote(0xF001))",
       "5A 1234 12\nnil\ttyped over by hand\n"},
      {"the EEPROM",
       "orvane.eeprom_write(0x7FFF, 0x42); print(orvane.eeprom_read(0x7FFF), "
       "orvane.eeprom_read(0))",
       "66\t255\n"},
      {"registers",
       "orvane.run_until(orvane.labels.sub)\n"
       "local r = orvane.regs()\n"
       "print(string.format('pc=%04X sp=%04X a=%d b=%d hl=%04X z=%s i=%d', r.pc, r.sp, r.a, "
       "r.b, r.hl, tostring(r.z), r.i))\n"
       "orvane.set_reg('ba', 0x0203); orvane.set_reg('c', true); orvane.set_reg('sp', 0xF7F0)\n"
       "r = orvane.regs()\n"
       "print(string.format('a=%d b=%d c=%s sc=%02X sp=%04X', r.a, r.b, tostring(r.c), r.sc, "
       "r.sp))",
       "pc=010D sp=F7FE a=1 b=0 hl=F000 z=false i=3\na=3 b=2 c=true sc=C2 sp=F7F0\n"},
      {"a new PC starts its instruction afresh",
       "orvane.run_until(orvane.labels.sub)\n"
       "print(orvane.regs().clocks_needed > 0)\n"
       "orvane.set_reg('pc', orvane.labels.loop)\n"
       "print(orvane.regs().clocks_needed, string.format('%04X', orvane.regs().pc))\n"
       "orvane.step(); print(orvane.regs().a, string.format('%04X', orvane.regs().pc))",
       "true\n0\t0107\n2\t0108\n"},
      {"time, a reset and states",
       "orvane.run_ms(10); print(orvane.time_ms() >= 10, orvane.read8(0xF000) > 0)\n"
       "orvane.save_state('s.sta'); local a = orvane.read8(0xF000)\n"
       "orvane.reset(); print(orvane.time_ms(), orvane.read8(0xF000))\n"
       "orvane.load_state('s.sta'); print(orvane.read8(0xF000) == a)",
       "true\ttrue\n0.0\t0\ntrue\n"},
  };
  RunCases(kProgram, cases, std::size(cases));
}

// In the first case, the step over runs INC B and stops at 010E; two more steps run RET and JRS,
// back to 0107, where no call is left to step out of. B is 2 at 010D on the third call, hence the
// name third. The run to 2000 never gets there, as the program stays in its loop, so it ends at
// the limit of 600000 ms. The pause comes in the third write, so both the count and the byte at
// F000 are 3.
TEST(ScriptApiTest, Running) {
  const Case cases[] = {
      {"each run says why it ended",
       "local why, text = orvane.run_until(orvane.labels.sub); print(why, text)\n"
       "why, text = orvane.step_over(); print(why, text, string.format('%04X', orvane.regs().pc))\n"
       "why = orvane.step(2); print(why, string.format('%04X', orvane.regs().pc))\n"
       "print(orvane.step_out())\n"
       "why = orvane.run_ms(0.5); print(why, orvane.time_ms() >= 0.5)",
       "done\tnil\n"
       "done\tnil\t010E\n"
       "done\t0107\n"
       "no_frame\tNot inside a call or an interrupt\n"
       "done\ttrue\n"},
      {"step out of a call",
       "orvane.run_until(orvane.labels.sub)\n"
       "print(#orvane.call_stack(), orvane.call_stack()[1].text, orvane.call_stack()[1].kind)\n"
       "local why = orvane.step_out()\n"
       "print(why, string.format('%04X', orvane.regs().pc), #orvane.call_stack())",
       "1\t010B sub  from 0109\tcall\ndone\t010B\t0\n"},
      {"a breakpoint as --break",
       "orvane.add_breakpoint('third:PC=10D,B=2')\n"
       "print(orvane.run_ms(1000))",
       "breakpoint\tbreak third at PC=010D\n"},
      {"a breakpoint as a table",
       "orvane.add_breakpoint{name = 'seven', {reg = 'A', low = 7}, 'PC=109'}\n"
       "print(orvane.run_ms(1000))",
       "breakpoint\tbreak seven at PC=0109\n"},
      {"a watchpoint as --watch",
       "orvane.watch('w:F000=09')\n"
       "print(orvane.run_ms(1000))",
       "watchpoint\twatch w F000=09 at PC=0108\n"},
      {"a watchpoint as a table",
       "orvane.watch{access = 'w', from = 0xF000, low = 0x0C}\n"
       "print(orvane.run_ms(1000))",
       "watchpoint\twatch w F000=0C at PC=0108\n"},
      {"runs whose end the program finds stop at the limit",
       "local why = orvane.run_until(0x2000); print(why, orvane.time_ms() >= 600000)",
       "limit\ttrue\n"},
      {"pause from a callback",
       "local n = 0\n"
       "orvane.on_write(0xF000, function() n = n + 1; if n == 3 then orvane.pause() end end)\n"
       "local why = orvane.run_ms(1000); print(why, n, orvane.read8(0xF000))",
       "paused\t3\t3\n"},
  };
  RunCases(kProgram, cases, std::size(cases));
}

// Lua prints addresses as decimal numbers here: 264 is 0108, the instruction that writes F000, and
// 269 is 010D, the label sub. Calling trace without a name ends the trace before the file is read
// back; two steps give two lines. The two instructions disassembled from 0107 are one byte each,
// so the address after them is 0109. Labels are looked up by name or by address, and 010B, which
// has no label, gives nil.
TEST(ScriptApiTest, TheDebuggerAids) {
  const Case cases[] = {
      {"the trace into a file",
       "orvane.trace('trace.txt'); orvane.step(2); orvane.trace()\n"
       "local n = 0; for line in io.lines('trace.txt') do n = n + 1; "
       "if n == 1 then print(line:sub(1, 16)) end end; print(n)",
       " 100 CF 6E 00 F8\n2\n"},
      {"who wrote a byte", "orvane.run_until(orvane.labels.sub); print(orvane.who_wrote(0xF000))",
       "264\twritten by 0108\n"},
      {"disassembly",
       "local lines, after = orvane.disassemble(orvane.labels.loop, 2)\n"
       "print(lines[1]); print(lines[2]); print(string.format('%04X', after))",
       " 107 80          INC  A\n 108 68          LD   [HL], A\n0109\n"},
      {"labels both ways",
       "print(orvane.labels.sub, orvane.labels[0x10D], orvane.labels.none, orvane.labels[0x10B])",
       "269\tsub\tnil\tnil\n"},
  };
  RunCases(kProgram, cases, std::size(cases));
}

}  // namespace
}  // namespace orvane::testing
