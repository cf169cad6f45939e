// The command line of orvane-cli: a ROM and a list of actions run in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvane {

struct CliAction {
  enum Kind {
    kLoadState,
    kSaveState,
    kRunTicks,
    kRunMs,
    kSteps,
    kUntilPc,
    kPress,
    kRealtime,
    kLog,
    kStepBack,
    kRegs,
    kLcdPng,
    kLcdText,
    kSetTime,
    kLimitMs,
  };
  Kind kind;
  std::string file;       // state files, PNG
  int64_t count = 0;      // ticks, steps, step-backs
  double ms = 0;          // --run-ms, --limit-ms, the press time
  double hold_ms = 100;   // --press
  int address = 0;        // --until-pc
  std::string button;     // --press
  int hour = 0, minute = 0, second = 0;  // --set-time
};

struct CliOptions {
  bool help = false;
  bool has_rom = false;
  std::string rom;
  std::vector<CliAction> actions;
  std::string error;  // bad usage when not empty
};

CliOptions ParseCliOptions(const std::vector<std::string>& args);
const char* CliUsage();

}  // namespace orvane
