// Who wrote this byte: the PC of the last instruction that wrote each byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cpu/labels.h"
#include "machine/debug/debug_text.h"
#include "machine/machine.h"
#include "machine/run_control.h"
#include "tests/support/run_rig.h"

namespace orvane {
namespace {

struct Rig : testing::RunRig {
  using RunRig::RunRig;
  int Writer(int address) { return t.machine().debug().LastWriter(address); }
};

// Two routines write the same byte; a third only reads it.
const char* const kTwoWriters =
    ".org 0\n.dw start\n.org 0x100\n"
    "start:  LD SP, 0xF800\n"
    "        LD HL, 0xF020\n"
    "        CARS first\n"
    "        CARS second\n"
    "        CARS reader\n"
    "done:   JRS done\n"
    "first:  LD [HL], 0x11\n"
    "        RET\n"
    "second: NOP\n"
    "w2:     LD [HL], 0x22\n"
    "        RET\n"
    "reader: LD A, [HL]\n"
    "        RET\n";

TEST(LastWritersTest, TheLastOfTwoRoutinesToWriteAByteIsItsWriter) {
  Rig r(kTwoWriters);
  EXPECT_EQ(r.Writer(0xF020), kNoWriter);
  r.run.RunToCursor(r.t.Symbol("second"));
  EXPECT_EQ(r.Writer(0xF020), r.t.Symbol("first"));
  r.run.RunToCursor(r.t.Symbol("done"));
  EXPECT_EQ(r.Writer(0xF020), r.t.Symbol("w2"));  // the read changed nothing
  // The return addresses the calls pushed were written by the calls.
  EXPECT_EQ(r.Writer(0xF7FE), r.t.Symbol("done") - 2);

  Labels labels;
  labels.Set(r.t.Symbol("w2"), "second_store");
  char expected[64];
  std::snprintf(expected, sizeof expected, "written by %04X second_store", r.t.Symbol("w2"));
  EXPECT_EQ(WrittenByText(r.Writer(0xF020), labels), expected);
  std::snprintf(expected, sizeof expected, "written by %04X", r.t.Symbol("first"));
  EXPECT_EQ(WrittenByText(r.t.Symbol("first"), labels), expected);
  EXPECT_EQ(WrittenByText(r.Writer(0xF021), labels), "not written");
}

TEST(LastWritersTest, OnlyResetStateLoadsAndTheClearForgetWriters) {
  Rig r(kTwoWriters);
  r.run.SetLogActive(true);
  r.run.RunToCursor(r.t.Symbol("done"));
  const int w2 = r.t.Symbol("w2");
  // The memory viewer clears the access flags before every run and step;
  // the debugger's own writes (kind 0) are nobody's; stepping back keeps
  // what was written after.
  r.t.machine().bus().ClearAccessFlags();
  r.t.machine().bus().WriteByte(0xF020, 0x33, kAccessNone);
  r.run.StepBackwards();
  EXPECT_EQ(r.Writer(0xF020), w2);
  EXPECT_EQ(r.t.machine().bus().access_flags()[0xF020], 0);

  const std::string file = r.t.dir().path() + "s.sta";
  ASSERT_TRUE(r.t.machine().SaveState(file));
  ASSERT_TRUE(r.t.machine().LoadState(file));
  EXPECT_EQ(r.Writer(0xF020), kNoWriter);
  r.run.RunToCursor(r.t.Symbol("done"));
  r.t.machine().ResetMachine();
  EXPECT_EQ(r.Writer(0xF020), kNoWriter);
  r.run.RunToCursor(r.t.Symbol("done"));
  r.t.machine().debug().ClearLastWriters();
  EXPECT_EQ(r.Writer(0xF020), kNoWriter);
  EXPECT_EQ(r.Writer(0xF7FE), kNoWriter);
}

TEST(LastWritersTest, AnInterruptEntryChargesItsFrameToTheAddressItInterrupted) {
  Rig r(
      ".org 0\n.dw start\n.dw divzero\n"
      ".org 0x100\n"
      "start:  LD SP, 0xF800\n"
      "        LD A, 0\n"
      "        DIV\n"
      "after:  JRS after\n"
      "divzero: RETE\n");
  r.run.RunToCursor(r.t.Symbol("divzero"));
  for (int a = 0xF7FD; a <= 0xF7FF; ++a) EXPECT_EQ(r.Writer(a), r.t.Symbol("after")) << a;
}

}  // namespace
}  // namespace orvane
