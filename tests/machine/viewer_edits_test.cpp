// Typing bytes over in the memory and EEPROM viewers: which bytes take it,
// how a typed byte reaches the machine (through the bus, unseen by the
// access records), who wrote it afterwards, and the step-back history.
#include "machine/inspect/viewer_edits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/bus.h"
#include "machine/machine.h"
#include "machine/run_control.h"
#include "tests/support/fake_run_host.h"
#include "tests/support/test_machine.h"

namespace orvane {
namespace {

using testing::FakeRunHost;
using testing::TestMachine;

TEST(ViewerEditsTest, WhichBytesCanBeTypedOver) {
  struct Case {
    Viewer viewer;
    int address;
    bool editable;
  };
  const Case cases[] = {
      {Viewer::kMemory, 0x0000, false},  {Viewer::kMemory, 0xBFFF, false},  // ROM
      {Viewer::kMemory, 0xC000, false},  {Viewer::kMemory, 0xEFFF, false},  // no memory
      {Viewer::kMemory, 0xF000, true},   {Viewer::kMemory, 0xF7FF, true},   // RAM
      {Viewer::kMemory, 0xF800, true},   {Viewer::kMemory, 0xFD42, true},   // LCD RAM
      {Viewer::kMemory, 0xF843, false},  {Viewer::kMemory, 0xFDFF, false},  // "--"
      {Viewer::kMemory, 0xFE00, false},  {Viewer::kMemory, 0xFEFF, false},
      {Viewer::kMemory, 0xFF00, true},   {Viewer::kMemory, 0xFF09, true},   // SFRs
      {Viewer::kMemory, 0xFF03, false},  {Viewer::kMemory, 0xFFFF, false},  // mask 0
      {Viewer::kMemory, 0x10000, false}, {Viewer::kMemory, -1, false},
      {Viewer::kEeprom, 0x0000, true},   {Viewer::kEeprom, 0x7FFF, true},
      {Viewer::kEeprom, 0x8000, false},  {Viewer::kEeprom, -1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CanEditByte(c.viewer, c.address), c.editable) << std::hex << c.address;
    // A reason exactly for the bytes refused.
    EXPECT_EQ(EditRefusal(c.viewer, c.address).empty(), c.editable) << std::hex << c.address;
  }
  // The cursor's neighbours skip what cannot be typed over.
  EXPECT_EQ(NextEditableByte(Viewer::kMemory, 0x0000), 0xF000);
  EXPECT_EQ(NextEditableByte(Viewer::kMemory, 0xF842), 0xF900);
  EXPECT_EQ(NextEditableByte(Viewer::kMemory, 0xFD42), 0xFF00);
  EXPECT_EQ(NextEditableByte(Viewer::kMemory, 0xFF02), 0xFF09);
  EXPECT_EQ(NextEditableByte(Viewer::kEeprom, 0x7FFF), -1);
  EXPECT_EQ(PreviousEditableByte(Viewer::kMemory, 0xFF00), 0xFD42);
  EXPECT_EQ(PreviousEditableByte(Viewer::kMemory, 0xF000), -1);
  EXPECT_EQ(PreviousEditableByte(Viewer::kEeprom, 0x0001), 0x0000);
}

struct LcdWrites {
  static void Observe(void* self, int offset, uint8_t value) {
    static_cast<LcdWrites*>(self)->seen.push_back({offset, value});
  }
  std::vector<std::pair<int, uint8_t>> seen;
};

TEST(ViewerEditsTest, ATypedByteGoesThroughTheBusUnseen) {
  TestMachine t(".org 0\n.dw 0x100\n.org 0x100\n  NOP\n");
  Machine& m = t.machine();
  m.bus().ClearAccessFlags();
  Watchpoint w;
  w.kinds = kAccessWrite;
  w.start = 0xF000;
  w.end = 0xFFFF;
  ASSERT_EQ(m.debug().watchpoints().Add(w), "");
  LcdWrites lcd;
  m.bus().SetLcdWriteObserver(&LcdWrites::Observe, &lcd);

  EXPECT_TRUE(WriteTypedByte(m, Viewer::kMemory, 0xF010, 0x5A));
  EXPECT_EQ(t.Ram(0xF010), 0x5A);
  EXPECT_TRUE(WriteTypedByte(m, Viewer::kMemory, 0xFF09, 0xFF));
  EXPECT_EQ(t.Sfr(0xFF09), 0x0F);  // the register's mask
  // The timer flags' callback: writing 1 clears a raised flag.
  t.Sfr(0xFF24) = 0x0F;
  EXPECT_TRUE(WriteTypedByte(m, Viewer::kMemory, 0xFF24, 0x01));
  EXPECT_EQ(t.Sfr(0xFF24), 0x0E);
  EXPECT_TRUE(WriteTypedByte(m, Viewer::kMemory, 0xF842, 0x81));
  EXPECT_EQ(lcd.seen, (std::vector<std::pair<int, uint8_t>>{{0x42, 0x81}}));

  // Refused: nothing written.
  const uint8_t rom = m.bus().rom()[0x100];
  EXPECT_FALSE(WriteTypedByte(m, Viewer::kMemory, 0x0100, 0x12));
  EXPECT_EQ(m.bus().rom()[0x100], rom);
  EXPECT_FALSE(WriteTypedByte(m, Viewer::kMemory, 0xF843, 0x12));
  EXPECT_FALSE(WriteTypedByte(m, Viewer::kEeprom, 0x8000, 0x12));

  // No colour, no watchpoint: the program did not touch them.
  for (int a : {0xF010, 0xFF09, 0xFF24, 0xF842}) EXPECT_EQ(m.bus().access_flags()[a], 0) << a;
  EXPECT_FALSE(m.debug().stop().attention());
  m.bus().SetLcdWriteObserver(nullptr, nullptr);

  // The EEPROM contents, noted for the step-back history.
  const uint64_t generation = m.eeprom_generation();
  EXPECT_TRUE(WriteTypedByte(m, Viewer::kEeprom, 0x7FFF, 0x42));
  EXPECT_EQ(t.state().eeprom[0x7FFF], 0x42);
  EXPECT_GT(m.eeprom_generation(), generation);
}

TEST(ViewerEditsTest, WhoWroteATypedByte) {
  TestMachine t(
      ".org 0\n.dw start\n.org 0x100\n"
      "start: LD A, 1\n"
      "write: LD [0xF010], A\n"
      "       HALT\n");
  Machine& m = t.machine();
  EXPECT_EQ(m.debug().LastWriter(0xF010), kNoWriter);
  WriteTypedByte(m, Viewer::kMemory, 0xF010, 0x22);
  WriteTypedByte(m, Viewer::kEeprom, 0x0100, 0x22);
  EXPECT_EQ(m.debug().LastWriter(0xF010), kWrittenByHand);
  EXPECT_EQ(m.debug().LastEepromWriter(0x0100), kWrittenByHand);
  EXPECT_EQ(m.debug().LastEepromWriter(0x0101), kNoWriter);
  // An instruction writing it afterwards is its writer again, and typing
  // over it once more takes that back.
  t.StepInstructions(2);
  EXPECT_EQ(m.debug().LastWriter(0xF010), t.Symbol("write"));
  WriteTypedByte(m, Viewer::kMemory, 0xF010, 0x33);
  EXPECT_EQ(m.debug().LastWriter(0xF010), kWrittenByHand);
  m.debug().ClearLastWriters();
  EXPECT_EQ(m.debug().LastWriter(0xF010), kNoWriter);
  EXPECT_EQ(m.debug().LastEepromWriter(0x0100), kNoWriter);
}

// A typed byte is a command's write: the next step's snapshot holds it, so
// stepping back over that step comes back to it, and one step further goes
// back to before it.
TEST(ViewerEditsTest, StepBackReturnsToTheTypedBytes) {
  TestMachine t(
      ".org 0\n.dw start\n.org 0x100\n"
      "start: NOP\n"
      "load:  LD A, [0xF010]\n"
      "       INC A\n"
      "       JRS load\n");
  FakeRunHost host;
  RunControl run(t.machine(), host, t.messages());
  run.SetLogActive(true);
  const StateBlock before = t.state();
  run.SingleStep();
  WriteTypedByte(t.machine(), Viewer::kMemory, 0xF010, 0x5A);
  WriteTypedByte(t.machine(), Viewer::kEeprom, 0x1234, 0xA5);
  StateBlock typed = t.state();
  run.SingleStep();
  run.SingleStep();
  EXPECT_EQ(t.state().cpu.regs.a, 0x5B);  // the step read the typed byte
  run.StepBackwards();
  run.StepBackwards();
  EXPECT_EQ(std::memcmp(&typed, &t.state(), kStateBlockSize), 0);
  run.StepBackwards();
  EXPECT_EQ(t.Ram(0xF010), 0x00);
  EXPECT_EQ(t.state().eeprom[0x1234], 0xFF);
  EXPECT_EQ(std::memcmp(&before, &t.state(), kStateBlockSize), 0);
}

}  // namespace
}  // namespace orvane
