// The machine state block: everything that changes while the watch runs, in one
// flat record whose bytes are the state-file format. Saving, loading and
// stepping back copy it whole, so every field sits at a fixed offset and the
// offsets are checked at compile time below.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace orvane {

static_assert(std::endian::native == std::endian::little,
              "the state block is stored little-endian, as the host lays it out");

inline constexpr int kStateBlockSize = 35872;
inline constexpr int kRamSize = 2048;
inline constexpr int kLcdPages = 6;
inline constexpr int kLcdColumns = 67;  // columns 0x00-0x42 of each page
inline constexpr int kSfrCount = 256;
inline constexpr int kEepromSize = 32768;
inline constexpr int kEepromBufferSize = 256;

// One operand of the instruction in flight, resolved at decode.
struct OperandDescriptor {
  uint8_t kind;       // 0 none, 1 immediate, 2 register, 3 memory
  uint8_t word_flag;  // 0 byte operand, 1 word operand
  uint16_t value;     // immediate value, register position/index or CPU address
};
static_assert(sizeof(OperandDescriptor) == 4);

inline constexpr uint8_t kOperandNone = 0;
inline constexpr uint8_t kOperandImmediate = 1;
inline constexpr uint8_t kOperandRegister = 2;
inline constexpr uint8_t kOperandMemory = 3;

// The register file, bytes 0x30-0x43 of the block. Operand descriptors name a
// byte register by its position in here and a word register by its word index.
struct RegisterFile {
  uint8_t a;   // 0x30, low byte of BA
  uint8_t b;   // 0x31, high byte of BA
  uint8_t l;   // 0x32, low byte of HL
  uint8_t h;   // 0x33, high byte of HL
  uint8_t xp;  // 0x34, low byte of IP
  uint8_t yp;  // 0x35, high byte of IP
  uint16_t ix;  // 0x36
  uint16_t iy;  // 0x38
  uint16_t pc;  // 0x3A
  uint16_t sp;  // 0x3C
  uint8_t br;   // 0x3E, page of [BR:nn]
  uint8_t nb;   // 0x3F, new code bank
  uint8_t cb;   // 0x40, code bank
  uint8_t ep;   // 0x41
  uint8_t sc;   // 0x42: Z C V N D U I0 I1 from bit 0
  uint8_t cc;   // 0x43: F0-F3 in bits 0-3
};
static_assert(sizeof(RegisterFile) == 20);
inline constexpr int kRegisterFileSize = 20;

// SC flag bits.
inline constexpr uint8_t kFlagZ = 0x01;
inline constexpr uint8_t kFlagC = 0x02;
inline constexpr uint8_t kFlagV = 0x04;
inline constexpr uint8_t kFlagN = 0x08;
inline constexpr uint8_t kFlagD = 0x10;
inline constexpr uint8_t kFlagU = 0x20;
inline constexpr uint8_t kInterruptLevelMask = 0xC0;

// CPU registers and the progress of the instruction in flight, 0x00-0x43.
struct CpuState {
  uint8_t operation;            // 0x00, operation number; 61 (TRAP) for an interrupt entry
  uint8_t reserved_01;          // 0x01
  uint16_t instruction_address;  // 0x02, PC when the instruction in flight was decoded
  OperandDescriptor operand1;   // 0x04
  OperandDescriptor operand2;   // 0x08
  int32_t clocks_needed;        // 0x0C
  int32_t clocks_done;          // 0x10
  int32_t instruction_size;     // 0x14, added to PC on the last clock
  int32_t table_index;          // 0x18, 0-767
  uint8_t halted;               // 0x1C, 1 after HALT or SLP
  uint8_t reserved_1d[3];       // 0x1D
  uint32_t pending[4];          // 0x20, pending interrupt words 0-3
  RegisterFile regs;            // 0x30
};
static_assert(sizeof(CpuState) == 0x44);

// Serial EEPROM engine, 0x0AD8-0x0BF7.
struct EepromEngineState {
  int32_t state;           // 0x0AD8: 0 idle, 1 control byte, 2 write data, 3 read data
  int32_t last_scl;        // 0x0ADC, clock line level seen last
  int32_t last_sda;        // 0x0AE0, data line level seen last
  int32_t powered;         // 0x0AE4, 1 once the power line has been seen at 1
  int32_t bit_counter;     // 0x0AE8
  int32_t shift_register;  // 0x0AEC
  uint8_t control_byte;    // 0x0AF0, last control byte
  uint8_t reserved_af1;    // 0x0AF1
  uint16_t pointer;        // 0x0AF2, address pointer, used modulo 0x8000
  uint8_t buffer[kEepromBufferSize];  // 0x0AF4, bytes received in write state
  int32_t buffer_length;   // 0x0BF4, 0-255
};
static_assert(sizeof(EepromEngineState) == 288);

struct StateBlock {
  CpuState cpu;                                  // 0x0000
  uint8_t ram[kRamSize];                         // 0x0044, CPU 0xF000-0xF7FF
  uint8_t lcd[kLcdPages * kLcdColumns];          // 0x0844, page p column c at 67*p + c
  uint8_t sfr[kSfrCount];                        // 0x09D6, CPU 0xFF00-0xFFFF
  uint8_t clock_timer_divider;                   // 0x0AD6, OSC1 ticks toward the next step
  uint8_t reserved_ad7;                          // 0x0AD7
  EepromEngineState eeprom_engine;               // 0x0AD8
  uint8_t eeprom[kEepromSize];                   // 0x0BF8, EEPROM contents
  uint8_t p0_latch;                              // 0x8BF8, last CPU write to 0xFF62
  uint8_t p1_latch;                              // 0x8BF9, last CPU write to 0xFF63
  uint8_t p0_external;                           // 0x8BFA, levels driven from outside on P0
  uint8_t p1_external;                           // 0x8BFB
  uint8_t stopwatch_divider;                     // 0x8BFC
  uint8_t stopwatch_step;                        // 0x8BFD, 256 Hz step counter
  uint8_t reserved_8bfe[2];                      // 0x8BFE
  int32_t buzzer_period_counter;                 // 0x8C00
  int32_t buzzer_envelope_divider;               // 0x8C04
  int32_t buzzer_shot_counter;                   // 0x8C08
  uint8_t reserved_8c0c[4];                      // 0x8C0C
  double time_ms;                                // 0x8C10, emulated time since reset
  int32_t high_speed_divider;                    // 0x8C18, divide-by-61 counter
  uint8_t reserved_8c1c[4];                      // 0x8C1C

  uint8_t& Sfr(int address) { return sfr[address - 0xFF00]; }
  uint8_t Sfr(int address) const { return sfr[address - 0xFF00]; }
};

static_assert(sizeof(StateBlock) == kStateBlockSize);
static_assert(offsetof(StateBlock, cpu) == 0x0000);
static_assert(offsetof(StateBlock, cpu.operation) == 0x00);
static_assert(offsetof(StateBlock, cpu.instruction_address) == 0x02);
static_assert(offsetof(StateBlock, cpu.operand1) == 0x04);
static_assert(offsetof(StateBlock, cpu.operand2) == 0x08);
static_assert(offsetof(StateBlock, cpu.clocks_needed) == 0x0C);
static_assert(offsetof(StateBlock, cpu.clocks_done) == 0x10);
static_assert(offsetof(StateBlock, cpu.instruction_size) == 0x14);
static_assert(offsetof(StateBlock, cpu.table_index) == 0x18);
static_assert(offsetof(StateBlock, cpu.halted) == 0x1C);
static_assert(offsetof(StateBlock, cpu.pending) == 0x20);
static_assert(offsetof(StateBlock, cpu.regs) == 0x30);
static_assert(offsetof(StateBlock, cpu.regs.a) == 0x30);
static_assert(offsetof(StateBlock, cpu.regs.b) == 0x31);
static_assert(offsetof(StateBlock, cpu.regs.l) == 0x32);
static_assert(offsetof(StateBlock, cpu.regs.h) == 0x33);
static_assert(offsetof(StateBlock, cpu.regs.xp) == 0x34);
static_assert(offsetof(StateBlock, cpu.regs.yp) == 0x35);
static_assert(offsetof(StateBlock, cpu.regs.ix) == 0x36);
static_assert(offsetof(StateBlock, cpu.regs.iy) == 0x38);
static_assert(offsetof(StateBlock, cpu.regs.pc) == 0x3A);
static_assert(offsetof(StateBlock, cpu.regs.sp) == 0x3C);
static_assert(offsetof(StateBlock, cpu.regs.br) == 0x3E);
static_assert(offsetof(StateBlock, cpu.regs.nb) == 0x3F);
static_assert(offsetof(StateBlock, cpu.regs.cb) == 0x40);
static_assert(offsetof(StateBlock, cpu.regs.ep) == 0x41);
static_assert(offsetof(StateBlock, cpu.regs.sc) == 0x42);
static_assert(offsetof(StateBlock, cpu.regs.cc) == 0x43);
static_assert(offsetof(StateBlock, ram) == 0x0044);
static_assert(offsetof(StateBlock, lcd) == 0x0844);
static_assert(offsetof(StateBlock, sfr) == 0x09D6);
static_assert(offsetof(StateBlock, clock_timer_divider) == 0x0AD6);
static_assert(offsetof(StateBlock, eeprom_engine) == 0x0AD8);
static_assert(offsetof(StateBlock, eeprom_engine.last_scl) == 0x0ADC);
static_assert(offsetof(StateBlock, eeprom_engine.last_sda) == 0x0AE0);
static_assert(offsetof(StateBlock, eeprom_engine.powered) == 0x0AE4);
static_assert(offsetof(StateBlock, eeprom_engine.bit_counter) == 0x0AE8);
static_assert(offsetof(StateBlock, eeprom_engine.shift_register) == 0x0AEC);
static_assert(offsetof(StateBlock, eeprom_engine.control_byte) == 0x0AF0);
static_assert(offsetof(StateBlock, eeprom_engine.pointer) == 0x0AF2);
static_assert(offsetof(StateBlock, eeprom_engine.buffer) == 0x0AF4);
static_assert(offsetof(StateBlock, eeprom_engine.buffer_length) == 0x0BF4);
static_assert(offsetof(StateBlock, eeprom) == 0x0BF8);
static_assert(offsetof(StateBlock, p0_latch) == 0x8BF8);
static_assert(offsetof(StateBlock, p1_latch) == 0x8BF9);
static_assert(offsetof(StateBlock, p0_external) == 0x8BFA);
static_assert(offsetof(StateBlock, p1_external) == 0x8BFB);
static_assert(offsetof(StateBlock, stopwatch_divider) == 0x8BFC);
static_assert(offsetof(StateBlock, stopwatch_step) == 0x8BFD);
static_assert(offsetof(StateBlock, buzzer_period_counter) == 0x8C00);
static_assert(offsetof(StateBlock, buzzer_envelope_divider) == 0x8C04);
static_assert(offsetof(StateBlock, buzzer_shot_counter) == 0x8C08);
static_assert(offsetof(StateBlock, time_ms) == 0x8C10);
static_assert(offsetof(StateBlock, high_speed_divider) == 0x8C18);

// Raw view of the block, for state files, the step-back history and the
// windows that show bytes.
inline uint8_t* StateBytes(StateBlock& s) { return reinterpret_cast<uint8_t*>(&s); }
inline const uint8_t* StateBytes(const StateBlock& s) {
  return reinterpret_cast<const uint8_t*>(&s);
}

}  // namespace orvane
