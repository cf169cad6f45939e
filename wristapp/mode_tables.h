// The watch operating system's mode tables in watch RAM: the Modelist (the
// application of each mode), the ACD (Application Configuration Data) byte
// and the 14-byte ACB (Application Control Block) of each of the 16 modes.
#pragma once

#include <array>
#include <cstdint>

namespace orvane {

struct StateBlock;

inline constexpr int kModeCount = 16;
// Where the installer writes the tables. The monitor finds the ACD and ACB
// tables through the ROM words at 0x0032 and 0x0034 instead.
inline constexpr int kModelistAddress = 0xF113;
inline constexpr int kAcdTableAddress = 0xF123;
inline constexpr int kAcbTableAddress = 0xF133;
inline constexpr int kAcbSize = 14;
inline constexpr uint8_t kNoApplication = 0xFF;  // Modelist: no application in this mode

// ACD bits.
inline constexpr uint8_t kAcdReserved = 0x01;          // Application Index is Reserved
inline constexpr uint8_t kAcdCodeInEeprom = 0x02;      // Code Located in External memory
inline constexpr uint8_t kAcdDatabaseInEeprom = 0x04;  // Database Located in External Memory
inline constexpr uint8_t kAcdCodeInvalid = 0x08;
inline constexpr uint8_t kAcdDatabaseModified = 0x10;
inline constexpr uint8_t kAcdDatabaseInvalid = 0x20;
inline constexpr uint8_t kAcdPasswordRequired = 0x40;
inline constexpr uint8_t kAcdModeNameInEeprom = 0x80;

// ACB field offsets; words are little-endian.
inline constexpr int kAcbType = 0;
inline constexpr int kAcbInstance = 1;
inline constexpr int kAcbAsdAddress = 2;
inline constexpr int kAcbDatabaseAddress = 4;
inline constexpr int kAcbStateManager = 6;
inline constexpr int kAcbRefreshHandler = 8;
inline constexpr int kAcbBannerMessage = 10;
inline constexpr int kAcbCodeAddress = 12;

struct Acb {
  uint8_t type = 0;      // Application ID (Type)
  uint8_t instance = 0;  // Application ID (Instance)
  uint16_t asd_address = 0;
  uint16_t database_address = 0;
  uint16_t state_manager = 0;
  uint16_t refresh_handler = 0;
  uint16_t banner_message = 0;
  uint16_t code_address = 0;
};

using AcbBytes = std::array<uint8_t, kAcbSize>;
Acb DecodeAcb(const AcbBytes& bytes);
AcbBytes EncodeAcb(const Acb& acb);

// The tables at the installer's addresses, read and written straight in the
// state block (no bus, no access flags).
uint8_t& ModelistEntry(StateBlock& state, int mode);
uint8_t& AcdEntry(StateBlock& state, int mode);
Acb ReadAcb(const StateBlock& state, int mode);
void WriteAcb(StateBlock& state, int mode, const Acb& acb);

// A byte of watch RAM (0xF000-0xF7FF) in the block.
uint8_t& RamByte(StateBlock& state, int address);
uint8_t RamByte(const StateBlock& state, int address);

}  // namespace orvane
