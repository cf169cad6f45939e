/*
 * Supplies S88 assembly programs for benchmarks and the machines that run them. A machine is first
 * built by Start, then gets its ROM either from source assembled in memory or from the demo
 * firmware file, and is reset last. A program that does not assemble, or firmware that does not
 * load, ends the process.
 */
#include "bench/bench_programs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/s88asm/assembler.h"

namespace orvane::bench {

namespace {

// Loads, arithmetic, memory, stack, a call and branches, after a prologue.
std::string MixedLoop(const char* prologue) {
  // The prologue is spliced in ahead of the loop label, so it runs once. The sub routine leaves HL
  // at 0xF004 (L set to 3, plus 1), hence the reload of HL at the top of each pass.
  return std::string(R"(
        .org 0
        .dw start
        .org 0x100
start:  LD SP, 0xF800
)") + prologue + R"(
        LD BA, 0x1234
        LD IX, 0xF100
loop:   LD HL, 0xF000
        ADD A, B
        LD [HL], A
        INC A
        LD B, [HL]
        PUSH BA
        POP BA
        ADD A, [IX+4]
        LD [IX+5], A
        CP A, 0x10
        JRS NZ, skip
        XOR A, A
skip:   DEC B
        CARS sub
        JRS loop
sub:    LD L, 3
        ADD HL, 1
        RET
)";
}

}  // namespace

const std::string kMixedLoop = MixedLoop("");
const std::string kMixedLoopHighSpeed = MixedLoop(R"(
        LD BR, 0xFF
        OR [BR:0x02], 0x08    ; switch the CPU clock to OSC3
)");

// A pass is seven instructions from INC A to JRS loop, plus the RET in sub.
const char* const kEightInstructionLoop = R"(
        .org 0
        .dw start
        .org 0x100
start:  LD SP, 0xF800
        LD BR, 0xFF
        OR [BR:0x02], 0x08    ; switch the CPU clock to OSC3
        LD HL, 0xF100
loop:   INC A
        LD BA, [0xF000]
        ADD A, B
        LD [HL], A
        CARS sub
        XOR A, 0x5A
        JRS loop
sub:    RET
)";

// Vectors are two bytes each, so vector 17 sits at 17 * 2 = 0x22. After RETE, JRS sleep halts the
// CPU again.
const char* const kHaltBetweenSeconds = R"(
        .org 0
        .dw start
        .org 0x22             ; vector 17: clock timer 1 Hz
        .dw second
        .org 0x100
start:  LD SP, 0xF800
        LD BR, 0xFF
        LD [BR:0x20], 0x01    ; clock-timer priority 1
        LD [BR:0x22], 0x01    ; enable the 1 Hz flag
        LD [BR:0x40], 0x01    ; TMRUN
        AND SC, 0x3F          ; interrupt level 0
sleep:  HALT
        JRS sleep
second: LD [BR:0x24], 0x01    ; acknowledge FMT1
        LD HL, 0xF010
        INC [HL]
        RETE
)";

void BenchMachine::Start() {
  HostFiles files;
  files.program_dir = "/nonexistent/";
  machine = std::make_unique<Machine>(messages, files);
  machine->ValidateInstructionTable();
}

std::unique_ptr<BenchMachine> BenchMachine::DemoFirmware() {
  std::unique_ptr<BenchMachine> b(new BenchMachine());
  b->Start();
  b->machine->rom_images().LoadRomFile(ORVANE_DEMO_FIRMWARE);
  // Even an info message counts as a failed load.
  if (!b->messages.errors.empty() || !b->messages.infos.empty()) {
    std::fprintf(stderr, "cannot load the demo firmware %s\n", ORVANE_DEMO_FIRMWARE);
    std::abort();
  }
  b->machine->ResetMachine();
  return b;
}

BenchMachine::BenchMachine(const std::string& source) {
  Start();
  s88asm::AssemblyResult program = s88asm::Assemble(source, "bench.s");
  if (!program.ok) {
    for (const auto& e : program.errors) std::fprintf(stderr, "%s\n", e.Text().c_str());
    std::abort();
  }
  // The smaller size bounds the copy: an image longer than the ROM loses its tail.
  std::memcpy(machine->bus().WritableRom().data(), program.image.data(),
              std::min(program.image.size(), machine->bus().rom().size()));
  // Reset comes after the copy so that the start address is read from the new image's word at 0.
  machine->ResetMachine();
}

}  // namespace orvane::bench
