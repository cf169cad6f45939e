/*
 * Checks the memory bus of a freshly reset machine: what a read or write returns, stores, marks in
 * the access flags and passes on to observers and callbacks. Every test builds its own
 * TestMachine, so flags, registers and callback lists do not carry over. Accesses go through the
 * bus, while t.Sfr and t.state() look at the stored bytes behind it, which is how the tests tell a
 * masked or altered read from a changed value. Reads with kAccessNone look without leaving a mark.
 */
#include "core/bus.h"

#include <gtest/gtest.h>

#include "core/emulation_error.h"
#include "machine/machine.h"
#include "tests/support/test_machine.h"

namespace orvane {
namespace {

using testing::TestMachine;

TEST(BusTest, WritesToRomAndUnmappedSpaceChangeNothingButTheWriteFlag) {
  TestMachine t;
  Bus& bus = t.machine().bus();
  // Goes round the bus, as WriteByte cannot change ROM. The value differs from the 0xAA written
  // below, so a write that got through would show.
  bus.WritableRom()[0x1234] = 0x56;
  for (int address : {0x1234, 0xC000, 0xEFFF, 0xFD43, 0xFEFF}) {
    uint8_t before = bus.ReadByte(address, kAccessNone);
    bus.WriteByte(address, 0xAA, kAccessWrite);
    EXPECT_EQ(bus.ReadByte(address, kAccessNone), before) << std::hex << address;
    // Equality, not a bit test: the two kAccessNone reads around the write must have added
    // nothing.
    EXPECT_EQ(bus.access_flags()[address], kAccessWrite) << std::hex << address;
  }
  EXPECT_EQ(bus.ReadByte(0x1234, kAccessNone), 0x56);
}

TEST(BusTest, AccessFlagsAreTheOrOfTheKindsSeen) {
  TestMachine t;
  Bus& bus = t.machine().bus();
  bus.ReadByte(0xF000, kAccessRead);
  bus.ReadByte(0xF000, kAccessFetch);
  bus.WriteByte(0xF000, 1, kAccessWrite);
  bus.ReadByte(0xF001, kAccessNone);
  // Read, fetch and write together fill bits 0 to 2, giving 7, while the kAccessNone read of F001
  // leaves its flag at 0.
  EXPECT_EQ(bus.access_flags()[0xF000], 7);
  EXPECT_EQ(bus.access_flags()[0xF001], 0);
  bus.ClearAccessFlags();
  EXPECT_EQ(bus.access_flags()[0xF000], 0);
}

TEST(BusTest, SfrMasksApplyToWritesAndReads) {
  TestMachine t;
  Bus& bus = t.machine().bus();
  bus.WriteByte(0xFF03, 0xFF, kAccessWrite);
  // The mask is applied before storing: none of the bits written to FF03 survive.
  EXPECT_EQ(t.Sfr(0xFF03), 0x00);
  // Reset stores the full byte without masking, so FF51 holds FF and only the read cuts it down to
  // 03.
  EXPECT_EQ(t.Sfr(0xFF51), 0xFF);  // stored after reset
  EXPECT_EQ(bus.ReadByte(0xFF51, kAccessRead), 0x03);
  EXPECT_EQ(t.Sfr(0xFF51), 0xFF);  // a read does not change it
  bus.WriteByte(0xFF09, 0xFF, kAccessWrite);
  EXPECT_EQ(bus.ReadByte(0xFF09, kAccessRead), 0x0F);
}

TEST(BusTest, ResetTableGivesTheSfrValues) {
  TestMachine t;
  struct Case {
    int address;
    uint8_t value;
  } cases[] = {{0xFF00, 0x30}, {0xFF33, 0xFF}, {0xFF36, 0xFF}, {0xFF37, 0x00}, {0xFF50, 0xFF},
               {0xFF62, 0xFF}, {0xFF73, 0xFF}, {0xFF78, 0x02}, {0xFF90, 0x00}};
  for (const Case& c : cases) {
    // The table lists the values before masking, so the expected byte goes through the same mask a
    // read applies, indexed from FF00.
    EXPECT_EQ(t.machine().bus().ReadByte(c.address, kAccessNone), c.value & kSfrMask[c.address - 0xFF00])
        << std::hex << c.address;
  }
}

// Keeps the count and the last arguments of the observer calls. The bus takes a plain function and
// a context pointer, so Observe is static and gets its recorder back from self.
struct LcdRecorder {
  int calls = 0;
  int offset = -1;
  uint8_t value = 0;
  static void Observe(void* self, int offset, uint8_t value) {
    auto* r = static_cast<LcdRecorder*>(self);
    ++r->calls;
    r->offset = offset;
    r->value = value;
  }
};

TEST(BusTest, LcdRamTellsTheDisplayOnlyOfChanges) {
  TestMachine t;
  Bus& bus = t.machine().bus();
  LcdRecorder recorder;
  bus.SetLcdWriteObserver(&LcdRecorder::Observe, &recorder);
  bus.WriteByte(0xF905, 0x00, kAccessWrite);  // equal to what is stored
  EXPECT_EQ(recorder.calls, 0);
  bus.WriteByte(0xF905, 0x3C, kAccessWrite);
  EXPECT_EQ(recorder.calls, 1);
  // The offset counts from F800, where rows are 0x100 addresses apart: 0xF905 is row 1, column 5.
  // The state packs the same cell into rows of 67 columns, hence index 67 * 1 + 5 = 72 below.
  EXPECT_EQ(recorder.offset, 0x105);
  EXPECT_EQ(recorder.value, 0x3C);
  EXPECT_EQ(t.state().lcd[67 * 1 + 5], 0x3C);
  // Columns past 0x42 show nothing: reads give 0, writes are ignored.
  bus.WriteByte(0xF843, 0x55, kAccessWrite);
  EXPECT_EQ(bus.ReadByte(0xF843, kAccessRead), 0);
  EXPECT_EQ(recorder.calls, 1);
  // Column 0x42 is the last one that exists, so this address still stores what is written, unlike
  // FD43 right after it.
  EXPECT_EQ(bus.ReadByte(0xFD42, kAccessRead), 0);
  bus.WriteByte(0xFD42, 0x77, kAccessWrite);
  EXPECT_EQ(bus.ReadByte(0xFD42, kAccessRead), 0x77);
}

TEST(BusTest, AddressesPastTheSpaceRaiseAndMarkNothing) {
  TestMachine t;
  Bus& bus = t.machine().bus();
  try {
    // A word read at the last address takes its first byte from FFFF and fails on the second, at
    // 10000. That is why FFFF ends up marked although the call raises.
    bus.ReadWord(0xFFFF, kAccessRead);
    FAIL() << "no error";
  } catch (const EmulationError& e) {
    EXPECT_STREQ(e.what(), "Invalid address requested for read (00010000)");
  }
  EXPECT_EQ(bus.access_flags()[0xFFFF], kAccessRead);  // marked before the error
  try {
    // A negative address must be refused before it is used as an index; the message prints it as
    // 32 bits.
    bus.WriteByte(-1, 0, kAccessWrite);
    FAIL() << "no error";
  } catch (const EmulationError& e) {
    EXPECT_STREQ(e.what(), "Invalid address requested for write (FFFFFFFF)");
  }
}

// AddOne and Double give different results in different orders: 3 becomes (3 + 1) * 2 = 8 one way
// and 3 * 2 + 1 = 7 the other.
uint8_t AddOne(Machine&, int, uint8_t v) { return v + 1; }
uint8_t Double(Machine&, int, uint8_t v) { return v * 2; }

TEST(BusTest, CallbacksRunInRegistrationOrderAndAreAddedOnce) {
  TestMachine t;
  Bus& bus = t.machine().bus();
  // Counted first so that callbacks the machine itself may have registered here do not upset the
  // check.
  const int before = bus.CallbackCount(kCallbackWrite, 0x30);
  bus.AddCallback(kCallbackWrite, 0x30, AddOne);
  bus.AddCallback(kCallbackWrite, 0x30, Double);
  bus.AddCallback(kCallbackWrite, 0x30, AddOne);  // already there
  EXPECT_EQ(bus.CallbackCount(kCallbackWrite, 0x30), before + 2);
  bus.WriteByte(0xFF30, 3, kAccessWrite);
  EXPECT_EQ(t.Sfr(0xFF30), (3 + 1) * 2);  // mask 1F keeps 8
  bus.AddCallback(kCallbackRead, 0x31, AddOne);
  t.Sfr(0xFF31) = 0x10;
  // A read callback changes what the reader gets, not what is stored: 0x11 comes back and 0x10
  // stays.
  EXPECT_EQ(bus.ReadByte(0xFF31, kAccessRead), 0x11);
  EXPECT_EQ(t.Sfr(0xFF31), 0x10);
}

// Each N makes a separate function with its own address. One function added nine times would count
// once and never reach the limit.
template <int N>
uint8_t Numbered(Machine&, int, uint8_t v) {
  return v;
}

TEST(BusTest, ANinthCallbackFails) {
  TestMachine t;
  Bus& bus = t.machine().bus();
  SfrCallback eight[] = {Numbered<0>, Numbered<1>, Numbered<2>, Numbered<3>,
                         Numbered<4>, Numbered<5>, Numbered<6>, Numbered<7>};
  for (SfrCallback cb : eight) bus.AddCallback(kCallbackWrite, 0x8F, cb);
  try {
    bus.AddCallback(kCallbackWrite, 0x8F, Numbered<8>);
    FAIL() << "no error";
  } catch (const EmulationError& e) {
    EXPECT_STREQ(e.what(), "Too many callbacks for address FF8F");
  }
  // The refused ninth leaves the first eight registered.
  EXPECT_EQ(bus.CallbackCount(kCallbackWrite, 0x8F), 8);
}

}  // namespace
}  // namespace orvane
