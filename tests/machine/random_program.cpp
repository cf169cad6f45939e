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

// Every vector lands in one handler that acknowledges every flag; it sets
// its own registers, since the body may have changed any of them.
std::string Scaffold(std::mt19937& random, bool high_speed) {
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
  for (int v = 1; v < 18; ++v) vectors += "        .dw on_interrupt\n";
  return std::string(R"(
        .org 0
        .dw start
)") + vectors + R"(
        .org 0x100
start:  LD SP, 0xF800
        LD BR, 0xFF
)" + (high_speed ? "        OR [BR:0x02], 0x08\n" : "") + setup + R"(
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

// A data address: mostly RAM and the SFRs, where stores do something.
uint16_t DataAddress(std::mt19937& random) {
  switch (random() % 10) {
    case 0: case 1: case 2: case 3: case 4: return static_cast<uint16_t>(0xF000 + random() % 0x800);
    case 5: case 6: return static_cast<uint16_t>(0xFF00 + random() % 0x80);
    case 7: return static_cast<uint16_t>(0xF800 + random() % 0x300);
    default: return static_cast<uint16_t>(random());
  }
}

}  // namespace

std::vector<uint8_t> RandomProgram(uint32_t seed, const InstructionTable& table, bool high_speed) {
  std::mt19937 random(seed);
  s88asm::AssemblyResult scaffold = s88asm::Assemble(Scaffold(random, high_speed), "random.s");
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

  int at = kBody;
  while (at < kBodyEnd - 8) {
    // Any form; invalid opcodes and HALT now and then.
    int index = static_cast<int>(random() % kInstructionCount);
    const InstructionEntry& e = table[index];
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
        // A branch to somewhere in the body: target = next + d - 1.
        int target = kBody + static_cast<int>(random() % (kBodyEnd - kBody));
        int d = target - (at + size) + 1;
        if (type == kImm8) d = std::clamp(d, -128, 127);
        value = static_cast<uint16_t>(d);
      } else if (type == kAbs16) {
        value = DataAddress(random);
      } else if (e.operation == kInt && type == kImm8) {
        value = static_cast<uint16_t>(2 * (random() % 18));
      }
      bytes[offset] = static_cast<uint8_t>(value);
      if ((type == kImm16 || type == kAbs16) && offset + 1 < 4) {
        bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
      }
    }
    for (int i = 0; i < size; ++i) rom[at + i] = bytes[i];
    at += size;
  }
  // JRL body: back to the start.
  const int back = kBody - (at + 3) + 1;
  rom[at] = 0xF3;
  rom[at + 1] = static_cast<uint8_t>(back);
  rom[at + 2] = static_cast<uint8_t>(back >> 8);
  return rom;
}

}  // namespace orvane::testing
