// The command line of orvane-cli: an optional ROM and a list of actions, run
// in the order given. Every option is one row of the table in
// cli_options.cpp; ParseCliOptions checks the whole line against it before
// anything runs, and the help text is written from the same rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/number_parse.h"
#include "devices/display/buttons.h"
#include "machine/debug/debug_specs.h"
#include "machine/debug/watchpoints.h"

namespace orvane {

enum CliStatus { kCliOk = 0, kCliError = 1, kCliUsage = 2, kCliLimit = 3 };

// What an option does with the machine. After a run has stopped at its
// --limit-ms bound only the options that look still run, so the user can see
// where it stopped.
enum class CliRole {
  kRuns,     // runs the machine until a point the program finds: bounded by --limit-ms,
             // or by its default without one
  kRunsFor,  // runs the machine for the length it names: bounded only by --limit-ms
  kSets,     // changes the machine or the runner's settings without running
  kLooks,    // only prints or writes out what is there
};

inline constexpr bool RunsTheMachine(CliRole role) {
  return role == CliRole::kRuns || role == CliRole::kRunsFor;
}

inline constexpr double kDefaultHoldMs = 100;

struct CliOption;

// The numbers an option's row allows.
using CliRange = NumberRange;

// One option of the command line, with what its argument said.
struct CliAction {
  // --wristapp-stop: which box of the current-wristapp monitor it ticks.
  enum WristappStop { kStopState, kStopEvent, kStopBackground, kStopOff };
  const CliOption* option = nullptr;       // its row
  std::string text;                        // the option as written, with its argument, for messages
  std::string file;                        // the file an option reads or writes
  int64_t count = 0;                       // ticks, steps, step-backs
  double ms = 0;                           // --run-ms, --limit-ms, the press time
  double hold_ms = kDefaultHoldMs;         // --press
  int64_t address = 0;                     // --until-pc, --dump, the start of a range
  int64_t end_address = 0;                 // the end of a range, included
  int character_set = 2;                   // --dump: small dot matrix, big or segment
  WristappStop wristapp_stop = kStopOff;   // --wristapp-stop
  int stop_value = 0;                      // its state number or event code
  WatchButton button = kWatchButtonCount;  // --press
  int hour = 0, minute = 0, second = 0;    // --set-time
  Watchpoint watch;                        // --watch, --watch-eeprom
  bool eeprom = false;                     // --who-wrote-eeprom, --eeprom-poke
  std::vector<uint8_t> bytes;              // --poke, --eeprom-poke: from address on
  BreakSpec breakpoint;                    // --break
};

class CliRunner;

// Reads an option's argument into the action; returns "" or why the argument
// is refused. range: the numbers the option's row allows.
using CliParse = std::string (*)(const std::string& argument, CliRange range, CliAction& action);
// Does what the option says, through the runner; returns a CliStatus. An
// error box shown (runner.messages()) makes the line fail as kCliError.
using CliHandler = int (*)(CliRunner& runner, const CliAction& action);

struct CliOption {
  const char* name;      // "--steps"
  const char* argument;  // its syntax in the help ("N"); nullptr for none
  CliRole role;
  CliParse parse;  // nullptr when the option takes no argument
  CliRange range;  // shown in the help when it is not empty
  CliHandler handler;
  const char* help;
  // The argument is followed by a FILE (--save-memory START..END FILE).
  bool file_follows = false;
};

struct CliOptions {
  bool help = false;
  bool has_rom = false;
  std::string rom;
  std::vector<CliAction> actions;
  // Everything after "--": the arguments of the --script options.
  std::vector<std::string> script_args;
  std::string error;  // bad usage when not empty
};

CliOptions ParseCliOptions(const std::vector<std::string>& args);

// The text of --help, written from the table.
std::string CliHelp();
// The one line a usage error prints: the error and where to read more.
std::string CliUsageErrorLine(const std::string& error);

}  // namespace orvane
