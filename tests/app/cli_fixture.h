// orvane-cli run as the user runs it, in a folder of its own with a ROM
// assembled from S1C88 source: its exit status and what it printed.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/state_block.h"
#include "tests/support/temp_dir.h"
#include "tools/s88asm/assembler.h"

namespace orvane::testing {

inline const char* const kCounter =
    ".org 0\n.dw start\n.org 0x100\n"
    "start: LD SP, 0xF800\n"
    "loop:  INC A\n"
    "       JRS loop\n";

inline const char* const kHalted = ".org 0\n.dw 0x100\n.org 0x100\n  HALT\n  NOP\n";

inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct Cli {
  explicit Cli(const char* source = kCounter) {
    auto program = s88asm::Assemble(source, "cli.s");
    EXPECT_TRUE(program.ok);
    dir.Write("rom.bin", std::string(program.image.begin(), program.image.end()));
  }
  // Runs orvane-cli in the temp dir with the ROM and the arguments; returns
  // the exit status and keeps what it printed. A runner that blocks is ended
  // after a minute (status 124) rather than hanging the suite.
  int Run(const std::vector<std::string>& args) {
    std::string command = "cd ";
    command += ShellQuoted(dir.path()) + " && " + shell_prefix + "timeout 60 " +
               ShellQuoted(ORVANE_CLI) + " " + ShellQuoted(dir.File("rom.bin"));
    for (const std::string& arg : args) command.append(" ").append(ShellQuoted(arg));
    command += " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    output = dir.Read("out.txt");
    errors = dir.Read("err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  StateBlock SavedState(const std::string& name) {
    StateBlock block{};
    std::string bytes = dir.Read(name);
    EXPECT_EQ(bytes.size(), static_cast<size_t>(kStateBlockSize));
    std::memcpy(&block, bytes.data(), std::min(bytes.size(), sizeof block));
    return block;
  }
  TempDir dir;
  // Shell commands run before the runner, in its shell (limits, traps).
  std::string shell_prefix;
  std::string output;
  std::string errors;
};

inline constexpr int kOk = 0, kError = 1, kUsage = 2, kLimit = 3;

}  // namespace orvane::testing
