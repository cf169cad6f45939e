/*
 * Plays the firmware's side of a two-wire bus against the emulated EEPROM and checks both the
 * engine state and the stored array. The master changes a port register, then gives the chip one
 * CPU clock so that it sees the change. The chip collects address and data bytes in one buffer,
 * and a STOP or a repeated START commits them. The chip must be powered first, which the master's
 * constructor does. Some tests write the engine state directly to imitate a damaged state file.
 */
#include "devices/eeprom/serial_eeprom.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "devices/ports/ports.h"
#include "tests/devices/device_test_util.h"

namespace orvane {
namespace {

using testing::CpuWrite;
using testing::TestMachine;

// The firmware's side of the two-wire bus, one line change per CPU clock of the
// chip: the clock line on 0xFF74 bit 2, the data line on P00, driven by making
// P00 an output and released by making it an input.
class TwoWireMaster {
 public:
  explicit TwoWireMaster(TestMachine& t) : t_(t) {
    // The clock line is raised before power comes on, so the first powered clock already sees it
    // at its idle level.
    t_.Sfr(0xFF74) |= 0x04;
    PowerOn();
  }

  void PowerOn() {
    t_.Sfr(0xFF75) |= 0x01;
    Clock();
  }
  void PowerOff() {
    t_.Sfr(0xFF75) &= ~0x01;
    Clock();
  }

  void Scl(int level) {
    // The level must be 0 or 1, as it is shifted into bit 2 unmasked; the other bits of the
    // register are kept.
    t_.Sfr(0xFF74) = static_cast<uint8_t>((t_.Sfr(0xFF74) & ~0x04) | level << 2);
    Clock();
  }
  void Sda(int level) {
    // The latch is set before P00 becomes an output, so the pin does not show the old latch value
    // in between.
    CpuWrite(t_, 0xFF62, level != 0 ? 0xFF : 0xFE);
    CpuWrite(t_, 0xFF60, 0x01);
    Clock();
  }
  void Release() {
    CpuWrite(t_, 0xFF60, 0x00);
    Clock();
  }
  int Sample() const { return t_.Sfr(0xFF62) & 1; }

  void Start() {
    // A START is data falling while the clock is high. Data goes up first, while the clock is
    // still low after an earlier byte, so a repeated START does not look like a STOP. The clock
    // ends low, ready for the first bit.
    Sda(1);
    Scl(1);
    Sda(0);
    Scl(0);
  }
  void Stop() {
    // Expects the clock to be low on entry: with a high clock, this fall of the data line would be
    // a START. The STOP itself is the rise at the end, under a high clock.
    Sda(0);
    Scl(1);
    Sda(1);
  }
  // Eight bits, most significant first, then the acknowledge slot; true when
  // the chip acknowledged.
  bool Send(uint8_t byte) {
    for (int bit = 7; bit >= 0; --bit) {
      Sda(byte >> bit & 1);
      Scl(1);
      Scl(0);
    }
    // The master lets go of the line before the ninth clock, so that the chip can pull it to 0 as
    // its acknowledgement.
    Release();
    Scl(1);
    bool ack = Sample() == 0;
    Scl(0);
    return ack;
  }
  uint8_t Receive(bool ack) {
    Release();
    int byte = 0;
    for (int bit = 0; bit < 8; ++bit) {
      Scl(1);
      byte = byte << 1 | Sample();
      Scl(0);
    }
    // On the ninth clock the roles turn round: a 0 from the master asks for another byte, and a
    // released line ends the read.
    if (ack) {
      Sda(0);
    } else {
      Release();
    }
    Scl(1);
    Scl(0);
    return static_cast<uint8_t>(byte);
  }

  bool Write(int address, const std::vector<uint8_t>& bytes) {
    Start();
    bool ok = Send(0xA0) && Send(address >> 8) && Send(address & 0xFF);
    // Send stands before ok, so the remaining bytes are still clocked out after one is refused.
    for (uint8_t b : bytes) ok = Send(b) && ok;
    Stop();
    return ok;
  }
  std::vector<uint8_t> Read(int address, int count) {
    Start();
    EXPECT_TRUE(Send(0xA0) && Send(address >> 8) && Send(address & 0xFF));
    // The write header only sets the address pointer. The repeated START then turns the transfer
    // into a read without sending data to store.
    Start();
    EXPECT_TRUE(Send(0xA1));
    std::vector<uint8_t> bytes;
    // All bytes but the last are acknowledged: a count of 3 gives true, true, false.
    for (int i = 0; i < count; ++i) bytes.push_back(Receive(i + 1 < count));
    Stop();
    return bytes;
  }

  // One CPU clock of the chip.
  void Clock() { t_.machine().eeprom().Tick(kClockCpu); }

 private:
  TestMachine& t_;
};

class SerialEepromTest : public ::testing::Test {
 protected:
  EepromEngineState& engine() { return t_.state().eeprom_engine; }
  uint8_t* contents() { return t_.state().eeprom; }
  // Must stay declared before bus_, whose constructor already drives this machine.
  TestMachine t_;
  TwoWireMaster bus_{t_};
};

TEST_F(SerialEepromTest, MachineResetErasesEverythingAndTellsTheHistory) {
  contents()[0x1234] = 0x00;
  uint64_t generation = t_.machine().eeprom_generation();
  t_.machine().eeprom().Reset();
  EXPECT_GT(t_.machine().eeprom_generation(), generation);
  for (int i = 0; i < kEepromSize; ++i) ASSERT_EQ(contents()[i], 0xFF) << i;
  EXPECT_EQ(engine().state, kEepromIdle);
}

TEST_F(SerialEepromTest, SequentialWriteWrapsAtTheTopOfTheArray) {
  uint64_t generation = t_.machine().eeprom_generation();
  EXPECT_TRUE(bus_.Write(0x7FFF, {0x12, 0x34}));
  EXPECT_EQ(contents()[0x7FFF], 0x12);
  EXPECT_EQ(contents()[0x0000], 0x34);
  // The pointer itself runs on past the array, 0x7FFF + 2 = 0x8001; only the index into the array
  // is masked.
  EXPECT_EQ(engine().pointer, 0x8001);
  EXPECT_GT(t_.machine().eeprom_generation(), generation);
  // The pointer addresses 0x0001 for a current-address read.
  contents()[0x0001] = 0x5A;
  bus_.Start();
  ASSERT_TRUE(bus_.Send(0xA1));
  EXPECT_EQ(bus_.Receive(false), 0x5A);
  bus_.Stop();
}

TEST_F(SerialEepromTest, RandomReadReturnsBytesMostSignificantBitFirst) {
  contents()[0x0100] = 0xA5;
  contents()[0x0101] = 0x3C;
  contents()[0x0102] = 0x81;
  EXPECT_EQ(bus_.Read(0x0100, 3), (std::vector<uint8_t>{0xA5, 0x3C, 0x81}));
  EXPECT_EQ(engine().state, kEepromIdle);
  EXPECT_EQ(bus_.Read(0x0101, 1), (std::vector<uint8_t>{0x3C}));
}

TEST_F(SerialEepromTest, ARepeatedStartCommitsWhatCameBefore) {
  bus_.Start();
  ASSERT_TRUE(bus_.Send(0xA0) && bus_.Send(0x02) && bus_.Send(0x00) && bus_.Send(0x77));
  bus_.Start();
  EXPECT_EQ(contents()[0x0200], 0x77);
  EXPECT_EQ(engine().buffer_length, 0);
  EXPECT_EQ(engine().state, kEepromControlByte);
}

TEST_F(SerialEepromTest, LosingPowerDropsTheBufferedBytes) {
  bus_.Start();
  ASSERT_TRUE(bus_.Send(0xA0) && bus_.Send(0x03) && bus_.Send(0x00) && bus_.Send(0x11));
  bus_.PowerOff();
  bus_.PowerOn();
  EXPECT_EQ(engine().buffer_length, 0);
  EXPECT_EQ(engine().state, kEepromIdle);
  bus_.Stop();
  EXPECT_EQ(contents()[0x0300], 0xFF);
}

TEST_F(SerialEepromTest, DataMovingWhileTheClockIsLowIsNoStartOrStop) {
  bus_.Start();
  ASSERT_TRUE(bus_.Send(0xA0) && bus_.Send(0x04) && bus_.Send(0x00));
  for (int level : {1, 0, 1, 0}) bus_.Sda(level);
  EXPECT_EQ(engine().state, kEepromWriteData);
  // The two bytes counted are the address, which shares the buffer with the data.
  EXPECT_EQ(engine().buffer_length, 2);
  EXPECT_EQ(engine().bit_counter, 0);
}

TEST_F(SerialEepromTest, AnotherDeviceCodeIsNotAcknowledgedAndLeavesTheLineFree) {
  for (uint8_t control : {0xB0, 0xA2, 0xAF, 0x50}) {
    bus_.Start();
    EXPECT_FALSE(bus_.Send(control)) << int{control};
    EXPECT_EQ(engine().state, kEepromIdle);
    // The clocks of a following byte are ignored, the line stays released.
    EXPECT_EQ(bus_.Receive(false), 0xFF);
    EXPECT_EQ(engine().state, kEepromIdle);
    bus_.Stop();
  }
  contents()[0x0000] = 0x66;
  EXPECT_EQ(bus_.Read(0x0000, 1), (std::vector<uint8_t>{0x66}));
}

TEST_F(SerialEepromTest, The256thByteIsRefusedAndThe255BeforeItAreKept) {
  bus_.Start();
  ASSERT_TRUE(bus_.Send(0xA0) && bus_.Send(0x10) && bus_.Send(0x00));
  // Two address bytes and 253 data bytes make 255. The next one would land at 0x10FD, which must
  // still read 0xFF.
  for (int i = 0; i < 253; ++i) ASSERT_TRUE(bus_.Send(static_cast<uint8_t>(i))) << i;
  EXPECT_FALSE(bus_.Send(0xEE));
  EXPECT_EQ(engine().state, kEepromIdle);
  bus_.Stop();
  EXPECT_EQ(contents()[0x1000], 0);
  EXPECT_EQ(contents()[0x1000 + 252], 252);
  EXPECT_EQ(contents()[0x1000 + 253], 0xFF);
}

TEST_F(SerialEepromTest, ASingleAddressByteChangesNothing) {
  engine().pointer = 0x0123;
  bus_.Start();
  ASSERT_TRUE(bus_.Send(0xA0) && bus_.Send(0x00));
  bus_.Stop();
  EXPECT_EQ(engine().pointer, 0x0123);
}

TEST_F(SerialEepromTest, CommitStaysInsideBufferAndArrayWhateverTheStateFileSays) {
  struct Case {
    int32_t length;
    int stored;  // data bytes written
  };
  // The first two bytes are the address, so a length of 3 stores one byte and lengths below 2
  // store none. 100000 is cut to the buffer's 256, leaving 254. From 0x7FF0, 16 bytes reach the
  // top of the array and 238 go on from 0x0000.
  const Case cases[] = {{-5, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 1}, {256, 254}, {100000, 254}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::memset(contents(), 0xFF, kEepromSize);
    for (int i = 0; i < kEepromBufferSize; ++i) engine().buffer[i] = 0x00;
    engine().buffer[0] = 0xFF;  // address 0xFFF0: the pointer wraps, the array index is masked
    engine().buffer[1] = 0xF0;
    engine().buffer_length = c.length;
    t_.machine().eeprom().CommitWrite();
    EXPECT_EQ(engine().buffer_length, 0);
    int stored = 0;
    for (int i = 0; i < kEepromSize; ++i) stored += contents()[i] == 0x00;
    EXPECT_EQ(stored, c.stored);
  }
}

TEST_F(SerialEepromTest, ANegativeBufferLengthIsTakenAsEmpty) {
  bus_.Start();
  ASSERT_TRUE(bus_.Send(0xA0));
  engine().buffer_length = -40;
  ASSERT_TRUE(bus_.Send(0x05) && bus_.Send(0x00) && bus_.Send(0x99));
  bus_.Stop();
  EXPECT_EQ(contents()[0x0500], 0x99);
}

TEST_F(SerialEepromTest, TheChipStandsStillWithoutPowerOrWithoutCpuClocks) {
  bus_.PowerOff();
  bus_.Start();
  EXPECT_EQ(engine().state, kEepromIdle);
  EXPECT_EQ(engine().powered, 0);
  bus_.PowerOn();
  // The START sent without power left both lines low. They are raised again so that data can fall
  // under a high clock.
  bus_.Scl(1);
  bus_.Sda(1);
  t_.Sfr(0xFF62) &= ~1;  // a START as the chip would see it, on the wrong clocks
  t_.machine().eeprom().Tick(kClockOsc1);
  t_.machine().eeprom().Tick(kClockOsc3);
  EXPECT_EQ(engine().state, kEepromIdle);
  bus_.Clock();
  EXPECT_EQ(engine().state, kEepromControlByte);
}

}  // namespace
}  // namespace orvane
