#include "tests/machine/random_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "core/bus.h"
#include "tools/s88asm/assembler.h"

namespace orvane::testing {

namespace {

constexpr int kBody = 0x1000;
constexpr int kBodyEnd = 0x1800;
// The routine run from RAM: where it runs, its length, and where the ROM
// keeps the bytes the prologue copies there.
constexpr int kRamCode = 0xF400;
constexpr int kRamCodeSize = 0xC0;
constexpr int kRamCodeSource = 0x2000;
constexpr int kRamCodeVector = 0x2100;  // a word holding kRamCode, for CALL [nnnn]

std::string Byte(std::mt19937& random, unsigned mask = 0xFF) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(random() & mask));
  return text;
}

// Every vector lands in one handler that acknowledges every flag; it sets
// its own registers, since the body may have changed any of them.
std::string Scaffold(std::mt19937& random, const RandomProgramOptions& options) {
  char setup[512];
  std::snprintf(setup, sizeof setup,
                "        LD [BR:0x20], 0x%02X\n"
                "        LD [BR:0x21], 0x%02X\n"
                "        LD [BR:0x22], 0x%02X\n"
                "        LD [BR:0x23], 0x%02X\n"
                "        LD [BR:0x40], 0x%02X\n"
                "        LD [BR:0x42], 0x%02X\n"
                "        LD [BR:0x44], 0x%02X\n"
                "        LD [BR:0x45], 0x%02X\n",
                static_cast<unsigned>(random() & 0xFF), static_cast<unsigned>(random() & 0x03),
                static_cast<unsigned>(random() & 0x7F), static_cast<unsigned>(random() & 0x38),
                static_cast<unsigned>(random() & 0x03), static_cast<unsigned>(random() & 0x03),
                static_cast<unsigned>(random() & 0x3B), static_cast<unsigned>(random() & 0x77));
  std::string vectors;
  for (int v = 1; v < 18; ++v) {
    // One vector, now and then, enters the routine in RAM.
    vectors += options.ram_code && v == static_cast<int>(random() % 24) ? "        .dw 0xF400\n"
                                                                        : "        .dw on_interrupt\n";
  }
  std::string more_setup;
  if (options.device_pieces) {
    // The key ports' selects and comparisons, P0's direction, the EEPROM's
    // power.
    for (const char* sfr : {"0x50", "0x51", "0x52", "0x53", "0x60", "0x75"}) {
      more_setup += std::string("        LD [BR:") + sfr + "], " + Byte(random) + "\n";
    }
  }
  if (options.ram_code) {
    char copy[512];
    std::snprintf(copy, sizeof copy,
                  "        LD IX, 0x%04X\n"
                  "        LD HL, 0x%04X\n"
                  "        LD B, 0x%02X\n"
                  "@copy:  LD A, [HL]\n"
                  "        LD [IX], A\n"
                  "        INC HL\n"
                  "        INC IX\n"
                  "        DJR NZ, @copy\n",
                  kRamCode, kRamCodeSource, kRamCodeSize);
    more_setup += copy;
  }
  return std::string(R"(
        .org 0
        .dw start
)") + vectors + R"(
        .org 0x100
start:  LD SP, 0xF800
        LD BR, 0xFF
)" + (options.high_speed ? "        OR [BR:0x02], 0x08\n" : "") + setup + more_setup + R"(
        LD SC, 0x00
        JRL body
on_interrupt:
        PUSH A
        LD A, 0x0F              ; every timer flag acknowledged
        LD [0xFF24], A
        LD A, 0x38
        LD [0xFF25], A
        POP A
        RETE
scaffold_end:
        .org 0x1000
body:   NOP
)";
}

bool IsRelative(int operation) {
  return operation == kJrs || operation == kJrl || operation == kCars || operation == kCarl ||
         operation == kDjr;
}

bool LeavesTheBody(const InstructionEntry& e) {
  switch (e.operation) {
    case kRet: case kRete: case kRets: case kJp: case kCall: case kInt: case kBad:
    case kPush: case kPushw: case kPop: case kPopw: case kPushAll: case kPopAll:
    case kPushAle: case kPopAle: case kTrap:
      return true;
    default:
      break;
  }
  for (int type : {e.operand_type1, e.operand_type2}) {
    if (type == kRegSP || type == kRegPC) return true;
  }
  return false;
}

// A data address: mostly RAM and the SFRs, where stores do something.
uint16_t DataAddress(std::mt19937& random, const RandomProgramOptions& options) {
  if (options.ram_code && random() % 8 == 0) {
    return static_cast<uint16_t>(kRamCode + random() % kRamCodeSize);
  }
  switch (random() % 10) {
    case 0: case 1: case 2: case 3: case 4: return static_cast<uint16_t>(0xF000 + random() % 0x800);
    case 5: case 6: return static_cast<uint16_t>(0xFF00 + random() % 0x80);
    case 7: return static_cast<uint16_t>(0xF800 + random() % 0x300);
    default: return static_cast<uint16_t>(random());
  }
}

// A piece of firmware-like device work, as assembly text. Each piece sets BR
// itself where it needs it, since the body changes BR at random.
std::string DevicePiece(std::mt19937& random, bool tame) {
  static const char* const kSfrs[] = {
      "0x02", "0x20", "0x21", "0x22", "0x23", "0x24", "0x25", "0x40", "0x41", "0x42",
      "0x43", "0x44", "0x45", "0x50", "0x51", "0x52", "0x53", "0x54", "0x55", "0x60",
      "0x61", "0x62", "0x63", "0x70", "0x74", "0x75", "0x76", "0x78", "0x00", "0x01",
  };
  auto sfr = [&random] { return std::string(kSfrs[random() % std::size(kSfrs)]); };
  switch (random() % 16) {
    case 0: return "LD BR, 0xFF\nXOR [BR:0x02], 0x08";  // the other speed
    case 1: return "LD BR, 0xFF\nOR [BR:0x02], 0x08";
    case 2: return "LD BR, 0xFF\nAND [BR:0x02], 0xF7";
    case 3: return "LD A, " + Byte(random) + "\nLD [0xFF" + sfr().substr(2) + "], A";
    case 4: return "LD BR, 0xFF\nLD [BR:" + sfr() + "], " + Byte(random);
    case 5: return "AND SC, 0x3F\n" + std::string(random() % 2 ? "HALT" : "SLP");
    case 6: return "LD BR, 0xFF\nOR [BR:0x40], 0x02";  // TMRST
    case 7: return "LD BR, 0xFF\nOR [BR:0x42], 0x02";  // SWRST
    case 8: return "LD BR, 0xFF\nXOR [BR:0x40], 0x01\nXOR [BR:0x42], 0x01";  // run bits
    case 9:  // the EEPROM's clock and data pins, its power
      return "LD BR, 0xFF\nOR [BR:0x75], 0x01\nXOR [BR:0x74], 0x04\nXOR [BR:0x62], 0x01\n"
             "XOR [BR:0x60], " + Byte(random, 0x01);
    case 10: return "LD BR, 0xFF\nLD [BR:0x44], " + Byte(random) + "\nLD [BR:0x45], " + Byte(random);
    case 11: return "LD NB, " + Byte(random);
    case 12:  // through a vector, into a handler that returns anywhere
      return tame ? "NOP" : "JP " + std::to_string(2 * (random() % 18));
    case 13: return "LD A, 0\nDIV";
    case 14: return "LD SC, " + Byte(random);  // decimal, unpacked, any level
    default: return "LD BR, 0xFF\nLD [BR:0x22], " + Byte(random) + "\nLD [BR:0x20], " + Byte(random);
  }
}

std::vector<uint8_t> Assembled(const std::string& text) {
  s88asm::AssemblyResult piece = s88asm::Assemble(".org 0\n" + text + "\n", "piece.s");
  for (const auto& e : piece.errors) ADD_FAILURE() << e.Text() << " in\n" << text;
  return piece.image;
}

// Random instructions from `at` up to `end` (less a few bytes for the jump
// back), their branches inside [begin, end). `base` is the CPU address of
// rom[at - base + origin]: code generated here runs at `base + (i - origin)`.
int RandomInstructions(std::mt19937& random, const InstructionTable& table,
                       const RandomProgramOptions& options, std::vector<uint8_t>& rom,
                       int origin, int begin, int end) {
  auto put = [&rom, origin, begin](int address, uint8_t value) { rom[origin + address - begin] = value; };
  int at = begin;
  while (at < end - 8) {
    if (options.device_pieces && random() % 8 == 0) {
      const std::vector<uint8_t> piece = Assembled(DevicePiece(random, options.tame));
      if (at + static_cast<int>(piece.size()) >= end - 8) break;
      for (uint8_t b : piece) put(at++, b);
      continue;
    }
    if (options.ram_code && begin < kRamCode && random() % 48 == 0) {
      // A call to the routine in RAM: CARL (its displacement wraps the
      // address space) or CALL through a word in ROM.
      if (random() % 2 == 0) {
        const int d = (kRamCode - (at + 3) + 1) & 0xFFFF;
        put(at, 0xF2);
        put(at + 1, static_cast<uint8_t>(d));
        put(at + 2, static_cast<uint8_t>(d >> 8));
      } else {
        put(at, 0xFB);
        put(at + 1, static_cast<uint8_t>(kRamCodeVector));
        put(at + 2, static_cast<uint8_t>(kRamCodeVector >> 8));
      }
      at += 3;
      continue;
    }
    // Any form; invalid opcodes and HALT now and then.
    int index = static_cast<int>(random() % kInstructionCount);
    const InstructionEntry& e = table[index];
    if (options.tame && LeavesTheBody(e)) continue;
    if (e.operation == kBad && random() % 16 != 0) continue;
    if ((e.operation == kHalt || e.operation == kSlp) && random() % 4 != 0) continue;
    // Returns and jumps through memory leave the body for anywhere: fewer.
    switch (e.operation) {
      case kRet: case kRete: case kRets: case kJp: case kCall: case kInt:
        if (random() % 4 != 0) continue;
        break;
      default:
        break;
    }
    uint8_t bytes[4] = {static_cast<uint8_t>(index < 256 ? index : index < 512 ? 0xCE : 0xCF),
                        static_cast<uint8_t>(index & 0xFF), static_cast<uint8_t>(random()),
                        static_cast<uint8_t>(random())};
    const int opcode_bytes = index < 256 ? 1 : 2;
    if (opcode_bytes == 1) bytes[1] = static_cast<uint8_t>(random());
    const int size = std::max(e.size, opcode_bytes);
    for (int slot = 0; slot < 2; ++slot) {
      const int type = slot == 0 ? e.operand_type1 : e.operand_type2;
      const int offset = slot == 0 ? e.operand1_offset : e.operand2_offset;
      if (offset < opcode_bytes || offset >= 4) continue;
      uint16_t value = static_cast<uint16_t>(random());
      if (IsRelative(e.operation) && (type == kImm8 || type == kImm16)) {
        // A branch to somewhere in the code: target = next + d - 1.
        int target = begin + static_cast<int>(random() % (end - begin));
        int d = target - (at + size) + 1;
        if (type == kImm8) d = std::clamp(d, -128, 127);
        value = static_cast<uint16_t>(d);
      } else if (type == kAbs16) {
        value = DataAddress(random, options);
      } else if (e.operation == kInt && type == kImm8) {
        value = static_cast<uint16_t>(2 * (random() % 18));
      }
      bytes[offset] = static_cast<uint8_t>(value);
      if ((type == kImm16 || type == kAbs16) && offset + 1 < 4) {
        bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
      }
    }
    for (int i = 0; i < size; ++i) put(at + i, bytes[i]);
    at += size;
  }
  return at;
}

}  // namespace

std::vector<uint8_t> RandomProgram(uint32_t seed, const InstructionTable& table,
                                   const RandomProgramOptions& options) {
  std::mt19937 random(seed);
  s88asm::AssemblyResult scaffold = s88asm::Assemble(Scaffold(random, options), "random.s");
  for (const auto& e : scaffold.errors) ADD_FAILURE() << e.Text();
  // Random bytes everywhere but the vectors, the prologue and the handler.
  std::vector<uint8_t> rom(kRomSize);
  for (uint8_t& b : rom) b = static_cast<uint8_t>(random());
  int scaffold_end = 0x100;
  for (const auto& symbol : scaffold.symbols) {
    if (symbol.name == "scaffold_end") scaffold_end = symbol.value;
  }
  std::copy(scaffold.image.begin(), scaffold.image.begin() + 2 * 18, rom.begin());
  std::copy(scaffold.image.begin() + 0x100, scaffold.image.begin() + scaffold_end,
            rom.begin() + 0x100);

  int at = RandomInstructions(random, table, options, rom, kBody, kBody, kBodyEnd);
  // JRL body: back to the start.
  const int back = kBody - (at + 3) + 1;
  rom[at] = 0xF3;
  rom[at + 1] = static_cast<uint8_t>(back);
  rom[at + 2] = static_cast<uint8_t>(back >> 8);

  if (options.ram_code) {
    // The routine, generated for the addresses it runs at, ending in RET.
    at = RandomInstructions(random, table, options, rom, kRamCodeSource, kRamCode,
                            kRamCode + kRamCodeSize);
    rom[kRamCodeSource + at - kRamCode] = 0xF8;  // RET
    rom[kRamCodeVector] = static_cast<uint8_t>(kRamCode);
    rom[kRamCodeVector + 1] = static_cast<uint8_t>(kRamCode >> 8);
  }
  return rom;
}

}  // namespace orvane::testing
