// The options of orvane-cli, one row each in kOptions below.
//
// To add an option:
//   1. Add its Kind to CliAction (cli_options.h), and a field for what it
//      carries if no existing field fits.
//   2. Add its row to kOptions: name, argument syntax (nullptr for none),
//      kind, role (kRuns for anything that runs the machine, so --limit-ms
//      bounds it; kLooks for what only prints or writes out, so it still runs
//      after a run stopped at its limit; kSets otherwise), the parser of its
//      argument (reuse ParseCount, ParseMs, ParseAddress, ParseAddressRange,
//      ParseFile, or write one beside them on top of cli_numbers.h), the
//      numbers it takes, and a help text that says everything it does.
//   3. Handle its Kind in CliRunner::Do (cli_runner.cpp); a run goes through
//      RunBounded there.
//   4. Add it to the options table of docs/cli.md and test it through the
//      program in tests/app.
// Everything the parser can check is checked before the first action runs;
// the help text, its ranges and the list of looking options come from here.
#include "app/cli_options.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "devices/fonts/glyphs.h"
#include "machine/inspect/viewer_edits.h"
#include "machine/inspect/viewer_pages.h"
#include "wristapp/os_events.h"
#include "wristapp/wristapp_monitor.h"

namespace orvane {

namespace {

constexpr int64_t kMaxCount = 1'000'000'000'000;  // ticks, steps: far past any limit
constexpr int64_t kMaxMs = 1'000'000'000'000;     // some 31 years of emulated time
constexpr CliRange kCounts{0, kMaxCount};
constexpr CliRange kMilliseconds{0, kMaxMs};
constexpr CliRange kAddresses{0, 0xFFFF, true};
constexpr CliRange kEepromAddresses{0, 0x7FFF, true};
constexpr CliRange kNoNumbers{};

std::string ParseFile(const std::string& argument, CliRange, CliAction& action) {
  if (argument.empty()) return "the file name is empty";
  action.file = argument;
  return "";
}

std::string ParseCount(const std::string& argument, CliRange range, CliAction& action) {
  return ParseDecimal(argument, range, action.count);
}

std::string ParseMs(const std::string& argument, CliRange range, CliAction& action) {
  return ParseMilliseconds(argument, range, action.ms);
}

std::string ParseAddress(const std::string& argument, CliRange range, CliAction& action) {
  return ParseHex(argument, range, action.address);
}

std::string ParseRange(const std::string& argument, CliRange range, CliAction& action) {
  return ParseHexRange(argument, range, action.address, action.end_address);
}

// HEX[:big|:segment]: an address of the page to dump and the character set.
std::string ParseDumpPage(const std::string& argument, CliRange range, CliAction& action) {
  std::string address = argument;
  const size_t colon = argument.find(':');
  action.character_set = kSmallDotMatrixSet;
  if (colon != std::string::npos) {
    std::string set = argument.substr(colon + 1);
    for (char& c : set) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (set == "big") {
      action.character_set = kBigDotMatrixSet;
    } else if (set == "segment") {
      action.character_set = kSegmentSet;
    } else {
      return "unknown character set '" + argument.substr(colon + 1) + "' (big, segment)";
    }
    address.resize(colon);
  }
  std::string error = ParseHex(address, range, action.address);
  if (!error.empty()) return error;
  if (action.kind == CliAction::kDump &&
      PageIndexOf(Viewer::kMemory, static_cast<int>(action.address)) < 0) {
    return "the Memory viewer has no page " + PageText(static_cast<int>(action.address) & 0xFF00) +
           " (its pages: 0000-BF00, F000-FD00, FF00)";
  }
  return "";
}

// state:N, event:HH, background or off, the words in any case.
std::string ParseWristappStop(const std::string& argument, CliRange, CliAction& action) {
  std::string word = argument.substr(0, argument.find(':'));
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool has_value = word.size() < argument.size();
  const std::string value = has_value ? argument.substr(word.size() + 1) : "";
  int64_t number = 0;
  if (word == "state" && has_value) {
    action.wristapp_stop = CliAction::kStopState;
    std::string error = ParseDecimal(value, {0, kMaxStateNumber}, number);
    if (!error.empty()) return "the state number: " + error;
  } else if (word == "event" && has_value) {
    action.wristapp_stop = CliAction::kStopEvent;
    std::string error = ParseHex(value, {0, 0xFF, true}, number);
    if (!error.empty()) return "the event: " + error;
    if (OsEventIndex(static_cast<uint8_t>(number)) < 0) {
      return "the event " + value +
             " is not in the monitor's event list (00-08, 0F, 10-13, "
             "20-22, 31-35, 40-43, 50-53, 80, 84-88)";
    }
  } else if ((word == "background" || word == "off") && !has_value) {
    action.wristapp_stop = word == "off" ? CliAction::kStopOff : CliAction::kStopBackground;
  } else {
    return "'" + argument + "' is not state:N, event:HH, background or off";
  }
  action.stop_value = static_cast<int>(number);
  return "";
}

// HH:MM:SS, each field one or two digits.
std::string ParseTime(const std::string& argument, CliRange, CliAction& action) {
  const size_t first = argument.find(':');
  const size_t second = first == std::string::npos ? first : argument.find(':', first + 1);
  if (second == std::string::npos) return "'" + argument + "' is not HH:MM:SS";
  struct Field {
    std::string text;
    const char* name;
    int64_t max;
    int& value;
  } fields[] = {
      {argument.substr(0, first), "the hour", 23, action.hour},
      {argument.substr(first + 1, second - first - 1), "the minute", 59, action.minute},
      {argument.substr(second + 1), "the second", 59, action.second},
  };
  for (Field& f : fields) {
    if (f.text.empty() || f.text.size() > 2) return "'" + argument + "' is not HH:MM:SS";
    int64_t value = 0;
    std::string error = ParseDecimal(f.text, {0, f.max}, value);
    if (!error.empty()) return std::string(f.name) + ": " + error;
    f.value = static_cast<int>(value);
  }
  return "";
}

// [r][w][x]:START[..END][=LO[..HI]], in hexadecimal; range: the space's
// addresses.
std::string ParseWatch(const std::string& argument, CliRange range, WatchSpace space,
                       Watchpoint& w) {
  const char* const syntax = "[r][w][x]:START[..END][=LO[..HI]]";
  const size_t colon = argument.find(':');
  if (colon == std::string::npos) return "'" + argument + "' is not " + syntax;
  w = Watchpoint{};
  w.space = space;
  w.kinds = 0;
  for (char c : argument.substr(0, colon)) {
    const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const uint8_t kind = lower == 'r'   ? kAccessRead
                         : lower == 'w' ? kAccessWrite
                         : lower == 'x' ? kAccessFetch
                                        : 0;
    if (kind == 0) return "unknown access '" + std::string(1, c) + "' (r read, w write, x fetch)";
    if (w.kinds & kind) return "the access '" + std::string(1, c) + "' is given twice";
    w.kinds |= kind;
  }
  std::string rest = argument.substr(colon + 1);
  std::string values;
  const size_t equals = rest.find('=');
  if (equals != std::string::npos) {
    values = rest.substr(equals + 1);
    rest.resize(equals);
    if (values.empty()) return "no value after '=' in '" + argument + "'";
  }
  int64_t start = 0, end = 0;
  std::string error = rest.find("..") != std::string::npos ? ParseHexRange(rest, range, start, end)
                                                           : ParseHex(rest, range, start);
  if (rest.find("..") == std::string::npos) end = start;
  if (!error.empty()) return "the addresses: " + error;
  w.start = static_cast<int32_t>(start);
  w.end = static_cast<int32_t>(end);
  if (!values.empty()) {
    constexpr CliRange kBytes{0, 0xFF, true};
    int64_t low = 0, high = 0;
    error = values.find("..") != std::string::npos ? ParseHexRange(values, kBytes, low, high)
                                                   : ParseHex(values, kBytes, low);
    if (values.find("..") == std::string::npos) high = low;
    if (!error.empty()) return "the values: " + error;
    w.value_filter = true;
    w.low = static_cast<uint8_t>(low);
    w.high = static_cast<uint8_t>(high);
  }
  return WatchpointError(w);
}

std::string ParseCpuWatch(const std::string& argument, CliRange range, CliAction& action) {
  return ParseWatch(argument, range, WatchSpace::kCpu, action.watch);
}

std::string ParseEepromWatch(const std::string& argument, CliRange range, CliAction& action) {
  return ParseWatch(argument, range, WatchSpace::kEeprom, action.watch);
}

// FILE, or off.
std::string ParseTrace(const std::string& argument, CliRange range, CliAction& action) {
  if (argument == "off") return "";
  return ParseFile(argument, range, action);
}

std::string ParseEepromAddress(const std::string& argument, CliRange range, CliAction& action) {
  action.eeprom = true;
  return ParseHex(argument, range, action.address);
}

std::string Hex4Text(int64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%04llX", static_cast<unsigned long long>(value));
  return text;
}

// ADDR=BYTES in hexadecimal, the bytes separated by commas (F015=30,45):
// every byte must land where the viewer lets the user type one.
std::string ParsePoke(const std::string& argument, CliRange range, Viewer viewer,
                      CliAction& action) {
  const size_t equals = argument.find('=');
  if (equals == std::string::npos) return "'" + argument + "' is not ADDR=BYTES";
  std::string error = ParseHex(argument.substr(0, equals), range, action.address);
  if (!error.empty()) return "the address: " + error;
  const std::string bytes = argument.substr(equals + 1);
  if (bytes.empty()) return "no byte after '=' in '" + argument + "'";
  action.bytes.clear();
  for (size_t start = 0;;) {
    const size_t comma = bytes.find(',', start);
    int64_t value = 0;
    error = ParseHex(bytes.substr(start, comma - start), {0, 0xFF, true}, value);
    if (!error.empty()) return "the byte " + error;
    action.bytes.push_back(static_cast<uint8_t>(value));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  const int64_t last = action.address + static_cast<int64_t>(action.bytes.size()) - 1;
  if (last > range.max) {
    return "the bytes from " + Hex4Text(action.address) + " run to " + Hex4Text(last) + ", past " +
           Hex4Text(range.max);
  }
  for (int64_t a = action.address; a <= last; ++a) {
    const std::string refusal = EditRefusal(viewer, static_cast<int>(a));
    if (!refusal.empty()) return Hex4Text(a) + " " + refusal;
  }
  action.eeprom = viewer == Viewer::kEeprom;
  return "";
}

std::string ParseCpuPoke(const std::string& argument, CliRange range, CliAction& action) {
  return ParsePoke(argument, range, Viewer::kMemory, action);
}

std::string ParseEepromPoke(const std::string& argument, CliRange range, CliAction& action) {
  return ParsePoke(argument, range, Viewer::kEeprom, action);
}

std::string ButtonNames() {
  std::string names;
  for (const ButtonInfo& b : kButtons) names += std::string(names.empty() ? "" : " ") + b.cli_name;
  return names;
}

// NAME@MS[:HOLD]
std::string ParsePress(const std::string& argument, CliRange range, CliAction& action) {
  const size_t at = argument.find('@');
  if (at == std::string::npos || at == 0) return "'" + argument + "' is not NAME@MS[:HOLD]";
  const std::string name = argument.substr(0, at);
  action.button = FindButtonByCliName(name);
  if (action.button == kWatchButtonCount) {
    return "unknown button '" + name + "' (" + ButtonNames() + ")";
  }
  std::string time = argument.substr(at + 1);
  const size_t colon = time.find(':');
  if (colon != std::string::npos) {
    std::string error = ParseMilliseconds(time.substr(colon + 1), range, action.hold_ms);
    if (!error.empty()) return "the hold: " + error;
    time.resize(colon);
  }
  std::string error = ParseMilliseconds(time, range, action.ms);
  return error.empty() ? "" : "the time: " + error;
}

std::string ParseBreak(const std::string& argument, CliRange, CliAction& action) {
  return ParseBreakSpec(argument, action.breakpoint);
}

constexpr CliOption kOptions[] = {
    {"--load-state", "FILE", CliAction::kLoadState, CliRole::kSets, ParseFile, kNoNumbers,
     "load a state file (the whole machine, 35,872 bytes); a file that cannot be read, or "
     "a shorter one, is an error"},
    {"--save-state", "FILE", CliAction::kSaveState, CliRole::kLooks, ParseFile, kNoNumbers,
     "write the whole machine into a state file (35,872 bytes)"},
    {"--run-ticks", "N", CliAction::kRunTicks, CliRole::kRuns, ParseCount, kCounts,
     "run N scheduler ticks (32,768 to an emulated second) with the run loop, stop checks "
     "on: fewer only when a stop check ends the run; only an explicit --limit-ms bounds it"},
    {"--run-ms", "MS", CliAction::kRunMs, CliRole::kRuns, ParseMs, kMilliseconds,
     "run until MS more milliseconds of emulated time have passed (a fraction allowed); the "
     "run stops at the first tick boundary at or past that time. It runs its whole length "
     "unless a --limit-ms before it is shorter"},
    {"--steps", "N", CliAction::kSteps, CliRole::kRuns, ParseCount, kCounts,
     "N Single Steps: each runs until PC changes, so a HALT waits for its interrupt"},
    {"--until-pc", "HEX", CliAction::kUntilPc, CliRole::kRuns, ParseAddress, kAddresses,
     "run until PC equals the address HEX (hexadecimal, 0x allowed)"},
    {"--press", "NAME@MS[:HOLD]", CliAction::kPress, CliRole::kSets, ParsePress, kMilliseconds,
     "hold button NAME (MODE SET HOME L STOP START CW CCW, in any case) down from emulated "
     "time MS for HOLD ms (default 100). MS counts from the last reset, as the status bar "
     "shows it (a loaded state carries its own time); the runs after the option press and "
     "release the button at those times. A time that has already passed when the option "
     "is reached is a usage error"},
    {"--realtime", nullptr, CliAction::kRealtime, CliRole::kSets, nullptr, kNoNumbers,
     "pace the runs after it to real time (off by default in orvane-cli)"},
    {"--log", nullptr, CliAction::kLog, CliRole::kSets, nullptr, kNoNumbers,
     "Log Active on: the runs after it keep the step-back history (the last 512 "
     "instructions)"},
    {"--clock-by-clock", nullptr, CliAction::kClockByClock, CliRole::kSets, nullptr, kNoNumbers,
     "the runs after it use the reference run loop, every tick through the clock scheduler "
     "one by one (as Clock Step does), instead of the fast path; both give the same states, "
     "stop ticks and times, so --save-state after each can be compared byte for byte"},
    {"--fast", nullptr, CliAction::kFast, CliRole::kSets, nullptr, kNoNumbers,
     "the runs after it use the fast path again (the default): whole instructions at their "
     "completing clock, the devices brought along in one step, a halted watch carried to its "
     "next wake-up"},
    {"--step-back", "N", CliAction::kStepBack, CliRole::kSets, ParseCount, kCounts,
     "N Step Backwards through the history --log keeps; at the first step that cannot be "
     "taken it prints \"Not enough data to go further\" once and goes on with the next "
     "option (not an error)"},
    {"--regs", nullptr, CliAction::kRegs, CliRole::kLooks, nullptr, kNoNumbers,
     "print the registers (PC SP BA HL IX IY, then BR NB CB EP XP YP SC CC), the flags (Z C "
     "V N D U, the interrupt level I, F0-F3), whether the CPU is halted, the clocks done and "
     "needed of its current instruction, the emulated time, the CPU's speed, and the "
     "instruction at PC as the CPU window lists it (with the names of labels.cfg in the "
     "current directory)"},
    {"--lcd-png", "FILE", CliAction::kLcdPng, CliRole::kLooks, ParseFile, kNoNumbers,
     "write the watch face as a 297 x 173 PNG picture, as the Main Display shows it (no "
     "display needed)"},
    {"--lcd-text", nullptr, CliAction::kLcdText, CliRole::kLooks, nullptr, kNoNumbers,
     "print the watch face as text: the upper matrix beside the six digits, the main matrix "
     "('#' lit, '.' unlit), and a line naming the indicators shown (L, A, P, looped arrow, "
     "crescent moon, hourglass, small triangle, stopwatch, alarm clock, musical note) and "
     "the lamp"},
    {"--set-time", "HH:MM:SS", CliAction::kSetTime, CliRole::kSets, ParseTime, kNoNumbers,
     "set the watch's time of day (00:00:00 to 23:59:59), as the Options dialog's Set Time "
     "does"},
    {"--limit-ms", "MS", CliAction::kLimitMs, CliRole::kSets, ParseMs, kMilliseconds,
     "bound of each later option that runs the machine, in emulated time, so no run can "
     "hang a script: a run that reaches it stops there, the options that look still run, "
     "the others are skipped, and the exit status is 3. Without it --until-pc, --steps and "
     "--step-out, whose end the program decides, are bounded at 600000 ms, and --run-ms and "
     "--run-ticks run their whole length"},
    {"--dump", "HEX[:big|:segment]", CliAction::kDump, CliRole::kLooks, ParseDumpPage, kAddresses,
     "print the 256-byte page holding address HEX as the Memory viewer shows it: its header "
     "and 16 lines, the characters in the small dot-matrix set (:big and :segment for the "
     "others), each cell after the colour code in braces of how the CPU touched it since "
     "the start or the last --clear-access ({15}86: 15 grey, never touched; 10 green, read; "
     "9 navy, fetched; 12 maroon, written; 11 teal, 14 olive, 13 purple and 8 black their "
     "mixtures). \"--\" and \"-\" stand where there is no byte. The "
     "pages are 0000-BF00, F000-FD00 and FF00"},
    {"--eeprom-dump", "HEX[:big|:segment]", CliAction::kEepromDump, CliRole::kLooks, ParseDumpPage,
     kEepromAddresses,
     "print the 256-byte EEPROM page holding address HEX as the EEPROM viewer shows it, as "
     "--dump does (every cell grey)"},
    {"--clear-access", nullptr, CliAction::kClearAccess, CliRole::kSets, nullptr, kNoNumbers,
     "clear the access flags that --dump colours the cells by, as the Memory viewer does "
     "before each run or step while it is open"},
    {"--save-memory", "START..END FILE", CliAction::kSaveMemory, CliRole::kLooks, ParseRange,
     kAddresses,
     "write the bytes of CPU addresses START to END (both included, hexadecimal) into FILE, "
     "as the Memory viewer's Save does: unreadable addresses (C000-EFFF, FE00-FEFF, LCD RAM "
     "columns past 42, unimplemented SFR bits) give 0",
     true},
    {"--save-eeprom", "START..END FILE", CliAction::kSaveEeprom, CliRole::kLooks, ParseRange,
     kEepromAddresses,
     "write the EEPROM bytes START to END (both included, hexadecimal) into FILE, as the "
     "EEPROM viewer's Save does",
     true},
    {"--poke", "ADDR=BYTES", CliAction::kPoke, CliRole::kSets, ParseCpuPoke, kAddresses,
     "write BYTES (hexadecimal, separated by commas: F015=30,45) from the CPU address ADDR on, "
     "as typing them over in the Memory window does: each through the bus as the windows "
     "write (the registers' masks and side effects apply, LCD RAM shows on the face), none "
     "seen as an access of the program; who wrote them then answers \"typed over by hand\". "
     "Bytes in the ROM (0000-BFFF), where no memory is (C000-EFFF, FE00-FEFF), where --dump "
     "shows \"--\", or past FFFF are bad usage"},
    {"--eeprom-poke", "ADDR=BYTES", CliAction::kPoke, CliRole::kSets, ParseEepromPoke,
     kEepromAddresses,
     "the same into the EEPROM's contents, as typing them over in the EEPROM window does; "
     "past 7FFF is bad usage"},
    {"--system", "CFG", CliAction::kSystem, CliRole::kLooks, ParseFile, kNoNumbers,
     "print the variables that the System_Read.cfg file CFG describes with their values now, "
     "as the System window's \"Save to disk\" writes them: a line \"address,description,type,"
     "value\" for each variable, \"#\" and the title for each title"},
    {"--watch", "SPEC", CliAction::kWatch, CliRole::kSets, ParseCpuWatch, kAddresses,
     "add a watchpoint on the CPU's addresses; SPEC is [r][w][x]:START[..END][=LO[..HI]] in "
     "hexadecimal (r read, w write, x instruction fetch; for example w:F040..F04F=10..1F): an "
     "access of those kinds to an address in the range, with a value in LO..HI if given, "
     "stops the run option in progress after that tick, prints \"watch r|w|x ADDR=VALUE at "
     "PC=XXXX\" (the access and the instruction that made it) and goes on with the next "
     "option; the exit status stays 0"},
    {"--watch-eeprom", "SPEC", CliAction::kWatch, CliRole::kSets, ParseEepromWatch,
     kEepromAddresses,
     "the same over the EEPROM's addresses (r and w only): a byte the chip stores (at the "
     "STOP or START that commits a write) or loads to send; the stop prints the address as "
     "E:ADDR"},
    {"--watchpoints", nullptr, CliAction::kWatchpoints, CliRole::kLooks, nullptr, kNoNumbers,
     "print the watchpoints as the Breakpoints window lists them, in list order: [x] or [ ] "
     "for enabled, then the watchpoint, in brackets for the one that stopped the last run"},
    {"--trace", "FILE|off", CliAction::kTrace, CliRole::kSets, ParseTrace, kNoNumbers,
     "write one line per instruction, and per interrupt taken, that the run options after it "
     "execute into FILE, as the Trace window shows them (address, bytes, text with the labels "
     "of labels.cfg, the registers before it, the label of its address), until --trace off "
     "(a file named off is written as ./off); a new --trace FILE ends the file before it"},
    {"--step-out", nullptr, CliAction::kStepOut, CliRole::kRuns, nullptr, kNoNumbers,
     "Step Out: run until the current frame of the call stack (a call, an INT or an "
     "interrupt) has returned, or the program has left it by moving SP above it; without "
     "one it prints \"Not inside a call or an interrupt\" and runs nothing"},
    {"--call-stack", nullptr, CliAction::kCallStack, CliRole::kLooks, nullptr, kNoNumbers,
     "print the call stack as the CPU window lists it, newest frame first, one line each: "
     "the return address, the routine (its label or address; \"Vector NN\" or \"INT NN\" "
     "before it for an interrupt or an INT) and \"from\" the caller's address; nothing "
     "when no call is open"},
    {"--who-wrote", "ADDR", CliAction::kWhoWrote, CliRole::kLooks, ParseAddress, kAddresses,
     "print which instruction last wrote the byte at the CPU address ADDR since the last "
     "reset or state load: \"ADDR written by PC LABEL\", or \"ADDR not written\""},
    {"--who-wrote-eeprom", "ADDR", CliAction::kWhoWrote, CliRole::kLooks, ParseEepromAddress,
     kEepromAddresses,
     "the same for the EEPROM byte at ADDR (the instruction whose STOP or START stored it), "
     "printed as \"E:ADDR ...\""},
    {"--forget-who-wrote", nullptr, CliAction::kForgetWriters, CliRole::kSets, nullptr, kNoNumbers,
     "forget every last writer, of the CPU's addresses and of the EEPROM, as Debug > Forget "
     "Who Wrote does (a reset and a state load forget them too)"},
    {"--sound", nullptr, CliAction::kSound, CliRole::kSets, nullptr, kNoNumbers,
     "open the sound output (SDL2; off by default in orvane-cli) for the runs after it: the "
     "buzzer plays, and with --realtime the runs are paced by the sound played. Without a "
     "sound output it prints \"Could not open sound card\" and goes on (not an error). "
     "SDL_AUDIODRIVER=disk writes the samples to a file (SDL_DISKAUDIOFILE)"},
    {"--get-rom", nullptr, CliAction::kGetRom, CliRole::kSets, nullptr, kNoNumbers,
     "read the ROM of a real watch attached over USB into the ROM image and into romdump.bin "
     "in the program directory, as Real Watch > Get ROM does; without a watch it is the "
     "error \"no watch attached\". It works without a ROM image, to get a first one"},
    {"--get-state", nullptr, CliAction::kGetState, CliRole::kSets, nullptr, kNoNumbers,
     "read the EEPROM and the RAM and registers 0xF000-0xFFFF of a real watch attached over "
     "USB into the machine, as Real Watch > Get State does; without a watch it is the error "
     "\"no watch attached\""},
    {"--add-wristapp", "FILE.app", CliAction::kAddWristapp, CliRole::kSets, ParseFile, kNoNumbers,
     "add a wristapp to the end of the manager's list (at most 14; the first is mode 2), as "
     "the Wristapp manager's Add does: its PAR, code and database files are read from the "
     ".app's folder and the limits check runs. A wristapp refused by the check, or one whose "
     "files cannot be read, whose .app lacks Name, PAR or CODE or whose code's check word "
     "(bytes 5-6) is 0, is an error"},
    {"--periodic-task", "FILE.tsk", CliAction::kPeriodicTask, CliRole::kSets, ParseFile, kNoNumbers,
     "choose the periodic task, as the manager's task button does (no limits check); a .tsk "
     "without Name or CODE, or whose code cannot be read, is an error"},
    {"--load-wristapps", nullptr, CliAction::kLoadWristapps, CliRole::kSets, nullptr, kNoNumbers,
     "install the list and the task, as the manager's Load does: every file is read again and "
     "the limits checked first, and on any failure nothing is written (an error). Then the "
     "EEPROM's user area and the mode tables are written and the USB request raised; the "
     "loaded notice's four one-second steps follow as the later options run the machine, each "
     "at the first tick at or past the next whole second of emulated time since the load "
     "(the second writes 9 into 0xF2C0, the fourth withdraws the USB request)"},
    {"--wristapp-limits", nullptr, CliAction::kWristappLimits, CliRole::kLooks, nullptr, kNoNumbers,
     "print the limits check of the list as the manager's text area shows it: the six "
     "resource lines, the code, database and total sizes, and the RAM for the wristapps' "
     "data; a limit passed is an error"},
    {"--limits", nullptr, CliAction::kWristappLimits, CliRole::kLooks, nullptr, kNoNumbers,
     "the same as --wristapp-limits"},
    {"--wristapp-stop", "state:N|event:HH|background|off", CliAction::kWristappStop, CliRole::kSets,
     ParseWristappStop, kNoNumbers,
     "tick a box of the Current Wristapp window for the runs after it (repeat it for more): "
     "state:N stops where the running mode's state manager begins while the mode is N (0-15), "
     "event:HH where it begins while the event being handled is HH (one of the window's "
     "event list, hexadecimal), background where the running mode's refresh handler begins; "
     "off unticks them all. A run stopped there prints \"wristapp stop at PC=XXXX\" and the "
     "next option follows (exit status 0). A stop comes when its condition becomes true, "
     "not again while it stays true"},
    {"--wristapp-grid", nullptr, CliAction::kWristappGrid, CliRole::kLooks, nullptr, kNoNumbers,
     "print the 18 rows of the Current Wristapp window as \"Description | Type | Value\" "
     "lines: the running mode, state and event, and that mode's ACB and ACD"},
    {"--wristapp-report", nullptr, CliAction::kWristappReport, CliRole::kLooks, nullptr, kNoNumbers,
     "print the wristapp report, the text the Report window's \"Wristapp\" button appends: "
     "the mode tables of the 16 modes, the allocation tables and the dump of the EEPROM's "
     "banner area"},
    {"--disassemble", "START..END", CliAction::kDisassemble, CliRole::kLooks, ParseRange,
     kAddresses,
     "print the disassembly listing of START to END (hexadecimal) that the Report window's "
     "\"Disassembler\" button appends for that range: an instruction line from START for as "
     "long as the next instruction's address is not past END, each labelled one (labels.cfg "
     "in the current directory) after a line of its label and \":\""},
    {"--break", "SPEC", CliAction::kBreak, CliRole::kSets, ParseBreak, kNoNumbers,
     "add a breakpoint for the runs after it, as the Breakpoints window does: SPEC is "
     "NAME:COND[,COND...] with up to 8 conditions, each [!]REG[&MASK]=LO[..HI] in "
     "hexadecimal, REG one of A B L H XP YP low(IX) high(IX) low(IY) high(IY) low(PC) "
     "high(PC) low(SP) high(SP) BR NB CB EP SC CC (a byte) or BA HL IP IX IY PC SP (a word), "
     "MASK all ones of its size unless given, \"!\" for a condition added disabled. The "
     "breakpoint stops a run when all its enabled conditions come to hold (not again while "
     "they stay true); the run then prints \"break NAME at PC=XXXX\" and the next option "
     "goes on (the exit status stays 0). The list holds 256 breakpoints"},
    {"--breakpoints", nullptr, CliAction::kBreakpoints, CliRole::kLooks, nullptr, kNoNumbers,
     "print the breakpoints in list order as the Breakpoints window shows them, each with "
     "its check box ([x] or [ ]) and, indented below it, its conditions: a name or a "
     "condition in square brackets held at the last check"},
};

const CliOption* FindOption(const std::string& name) {
  for (const CliOption& option : kOptions) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

constexpr size_t kHelpWidth = 79;
constexpr size_t kHelpIndent = 26;

// "  NAME ARG   text", the text wrapped at kHelpWidth under its first line.
void AppendEntry(std::string& help, const std::string& left, const std::string& text) {
  std::string line = "  " + left;
  if (line.size() + 2 > kHelpIndent) {
    help += line + '\n';
    line.clear();
  }
  line.resize(kHelpIndent, ' ');
  size_t start = 0;
  bool first_word = true;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    if (!first_word && line.size() + 1 + word.size() > kHelpWidth) {
      help += line + '\n';
      line.assign(kHelpIndent, ' ');
      first_word = true;
    }
    line += (first_word ? "" : " ") + word;
    first_word = false;
    start = end + 1;
  }
  help += line + '\n';
}

}  // namespace

std::string CliHelp() {
  std::string help =
      "usage: orvane-cli [ROM] [options]\n"
      "The options run in the order given; the whole command line is checked first.\n";
  AppendEntry(help, "ROM",
              "ROM image of at most 49,152 bytes loaded at address 0; without it the default "
              "image files of the program directory are used (romdump.bin, or romdump_p1.bin "
              "and romdump_p2.bin). A ROM that cannot be read is an error (exit 1); so is "
              "having none, once an option that runs or looks at the machine comes before a "
              "--get-rom, or at the end of a line without one");
  for (const CliOption& option : kOptions) {
    std::string left = option.name;
    if (option.argument) left += std::string(" ") + option.argument;
    std::string text = option.help;
    if (option.range.max > option.range.min) {
      text += ". Range: " + RangeText(option.range);
    }
    AppendEntry(help, left, text);
  }
  AppendEntry(help, "--help", "this text");
  std::string looks;
  for (const CliOption& option : kOptions) {
    if (option.role == CliRole::kLooks)
      looks += std::string(looks.empty() ? "" : " ") + option.name;
  }
  AppendEntry(help, "exit status",
              "0 success; 1 the emulation raised an error, an error box was shown or a file "
              "could not be written (the message on standard error, after \"orvane-cli: \"); "
              "2 bad usage; 3 a run stopped at its --limit-ms bound. The options that look: " +
                  looks);
  return help;
}

std::string CliUsageErrorLine(const std::string& error) {
  return "orvane-cli: " + error + "; see orvane-cli --help\n";
}

CliOptions ParseCliOptions(const std::vector<std::string>& args) {
  CliOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      o.help = true;
      return o;
    }
    if (arg.size() > 1 && arg[0] == '-') {
      const CliOption* option = FindOption(arg);
      if (!option) {
        o.error = "unknown option " + arg;
        return o;
      }
      CliAction action;
      action.kind = option->kind;
      action.role = option->role;
      action.text = arg;
      if (option->argument) {
        if (i + 1 >= args.size()) {
          o.error = arg + " needs its " + option->argument;
          return o;
        }
        const std::string& argument = args[++i];
        action.text += " " + argument;
        std::string error = option->parse(argument, option->range, action);
        if (!error.empty()) {
          o.error = arg + ": " + error;
          return o;
        }
        if (option->file_follows) {
          if (i + 1 >= args.size()) {
            o.error = arg + " needs its " + option->argument;
            return o;
          }
          action.file = args[++i];
          action.text += " " + action.file;
          if (action.file.empty()) {
            o.error = arg + ": the file name is empty";
            return o;
          }
        }
      }
      o.actions.push_back(action);
    } else if (!o.has_rom && o.actions.empty()) {
      o.has_rom = true;
      o.rom = arg;
    } else {
      o.error = "unexpected argument '" + arg + "'";
      return o;
    }
  }
  const auto breaks = std::count_if(o.actions.begin(), o.actions.end(),
                                    [](const CliAction& a) { return a.kind == CliAction::kBreak; });
  if (breaks > kMaxBreakpoints) {
    o.error = "--break: the list holds at most " + std::to_string(kMaxBreakpoints) +
              " breakpoints, and the line adds " + std::to_string(breaks);
  }
  return o;
}

}  // namespace orvane
