/*
 * Turns the text of one option argument into fields of a CliAction, answering "" on success or the
 * reason for refusal. The functions keep no state between calls; number syntax and bounds are
 * delegated to the ParseDecimal, ParseHex and ParseMilliseconds family, and the Memory and EEPROM
 * variants of an option share one helper told apart by Viewer. Fields may already be written when
 * a later part is refused, so an action counts only if the returned string is empty.
 */
#include "app/cli_parsers.h"

#include <cctype>
#include <cstdio>

#include "devices/fonts/glyphs.h"
#include "machine/debug/debug_specs.h"
#include "machine/inspect/viewer_edits.h"
#include "machine/inspect/viewer_pages.h"
#include "wristapp/os_events.h"
#include "wristapp/wristapp_monitor.h"

namespace orvane {

// Only an empty name is refused here; whether the file exists or can be written shows when the
// option runs.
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

// Both ends go into the action, and end_address is itself part of the range.
std::string ParseRange(const std::string& argument, CliRange range, CliAction& action) {
  return ParseHexRange(argument, range, action.address, action.end_address);
}

namespace {

// HEX[:big|:segment]: an address of the page to dump and the character set.
std::string ParseDumpPage(const std::string& argument, CliRange range, Viewer viewer,
                          CliAction& action) {
  std::string address = argument;
  const size_t colon = argument.find(':');
  // Set before the suffix is looked at, so a plain address gets the small dot matrix.
  action.character_set = kSmallDotMatrixSet;
  if (colon != std::string::npos) {
    std::string set = argument.substr(colon + 1);
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char may hold.
    for (char& c : set) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (set == "big") {
      action.character_set = kBigDotMatrixSet;
    } else if (set == "segment") {
      action.character_set = kSegmentSet;
    } else {
      return "unknown character set '" + argument.substr(colon + 1) + "' (big, segment)";
    }
    // Cuts the suffix off so that only digits reach ParseHex: F000:big has its colon at 4 and
    // leaves F000.
    address.resize(colon);
  }
  std::string error = ParseHex(address, range, action.address);
  if (!error.empty()) return error;
  // Being within the row's range is not enough for the Memory viewer, whose pages have gaps. The
  // message names the start of the page, so C012 is reported as C000.
  if (viewer == Viewer::kMemory && PageIndexOf(viewer, static_cast<int>(action.address)) < 0) {
    return "the Memory viewer has no page " + PageText(static_cast<int>(action.address) & 0xFF00) +
           " (its pages: 0000-BF00, F000-FD00, FF00)";
  }
  return "";
}

}  // namespace

std::string ParseMemoryPage(const std::string& argument, CliRange range, CliAction& action) {
  return ParseDumpPage(argument, range, Viewer::kMemory, action);
}

// The page list is not consulted for this viewer, so the row's range alone bounds the address.
std::string ParseEepromPage(const std::string& argument, CliRange range, CliAction& action) {
  return ParseDumpPage(argument, range, Viewer::kEeprom, action);
}

// state:N, event:HH, background or off, the words in any case.
std::string ParseWristappStop(const std::string& argument, CliRange, CliAction& action) {
  std::string word = argument.substr(0, argument.find(':'));
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // True as soon as there is a colon, even with nothing after it: "state:" goes on to ParseDecimal
  // with an empty value, and "off:" is refused.
  const bool has_value = word.size() < argument.size();
  const std::string value = has_value ? argument.substr(word.size() + 1) : "";
  // Stays 0 for background and off, which carry no number, and is stored as their stop_value.
  int64_t number = 0;
  if (word == "state" && has_value) {
    action.wristapp_stop = CliAction::kStopState;
    std::string error = ParseDecimal(value, {0, kMaxStateNumber}, number);
    if (!error.empty()) return "the state number: " + error;
  } else if (word == "event" && has_value) {
    action.wristapp_stop = CliAction::kStopEvent;
    std::string error = ParseHex(value, {0, 0xFF, true}, number);
    if (!error.empty()) return "the event: " + error;
    // Fitting in a byte is not enough, since the monitor's list has gaps: 09 passes ParseHex and
    // is refused here.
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
  // Passes npos on when the first colon is missing, so the one test below covers either colon.
  const size_t second = first == std::string::npos ? first : argument.find(':', first + 1);
  if (second == std::string::npos) return "'" + argument + "' is not HH:MM:SS";
  // Each row refers directly to its field of the action. For 7:05:30 the colons are at 1 and 4,
  // giving 7, 05 and 30. The last row takes all the remaining text, so 12:30:05:1 leaves "05:1",
  // which is too long.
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
    // The length is tested apart from the value, because 007 would be within the bounds yet is not
    // a two-digit field.
    if (f.text.empty() || f.text.size() > 2) return "'" + argument + "' is not HH:MM:SS";
    int64_t value = 0;
    std::string error = ParseDecimal(f.text, {0, f.max}, value);
    if (!error.empty()) return std::string(f.name) + ": " + error;
    f.value = static_cast<int>(value);
  }
  return "";
}

std::string ParseCpuWatch(const std::string& argument, CliRange, CliAction& action) {
  return ParseWatchSpec(argument, WatchSpace::kCpu, action.watch);
}

std::string ParseEepromWatch(const std::string& argument, CliRange, CliAction& action) {
  return ParseWatchSpec(argument, WatchSpace::kEeprom, action.watch);
}

// FILE, or off.
std::string ParseTrace(const std::string& argument, CliRange range, CliAction& action) {
  // Leaves action.file empty, which the runner takes as the order to end the trace. ParseFile
  // refuses an empty name, so the two cases cannot be confused. The word must be in lower case; a
  // file of that name can be given as ./off.
  if (argument == "off") return "";
  return ParseFile(argument, range, action);
}

std::string ParseEepromAddress(const std::string& argument, CliRange range, CliAction& action) {
  // Tells the runner to look the address up among the EEPROM's writers instead of the CPU's.
  action.eeprom = true;
  return ParseHex(argument, range, action.address);
}

namespace {

// Four digits are a minimum: an end past FFFF prints in full, as 10000. The buffer has room for
// the 16 digits of a 64-bit value.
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
  // Takes one piece per turn and stops after the piece with no comma behind it. For 30,45 the
  // pieces start at 0 and 3. A trailing comma yields one more, empty piece, which is handed to
  // ParseHex like the others.
  for (size_t start = 0;;) {
    const size_t comma = bytes.find(',', start);
    int64_t value = 0;
    // Without a further comma the length is npos - start, which substr cuts to the end of the
    // text.
    error = ParseHex(bytes.substr(start, comma - start), {0, 0xFF, true}, value);
    if (!error.empty()) return "the byte " + error;
    action.bytes.push_back(static_cast<uint8_t>(value));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // The address of the final byte, included: two bytes from F015 end at F016. The row's range has
  // checked only the first address, so the end needs its own test.
  const int64_t last = action.address + static_cast<int64_t>(action.bytes.size()) - 1;
  if (last > range.max) {
    return "the bytes from " + Hex4Text(action.address) + " run to " + Hex4Text(last) + ", past " +
           Hex4Text(range.max);
  }
  // Every address is asked about before the option can run, so a poke is refused whole, naming the
  // first address that takes no typing.
  for (int64_t a = action.address; a <= last; ++a) {
    const std::string refusal = EditRefusal(viewer, static_cast<int>(a));
    if (!refusal.empty()) return Hex4Text(a) + " " + refusal;
  }
  action.eeprom = viewer == Viewer::kEeprom;
  return "";
}

}  // namespace

std::string ParseCpuPoke(const std::string& argument, CliRange range, CliAction& action) {
  return ParsePoke(argument, range, Viewer::kMemory, action);
}

std::string ParseEepromPoke(const std::string& argument, CliRange range, CliAction& action) {
  return ParsePoke(argument, range, Viewer::kEeprom, action);
}

namespace {

// Built from the button table, so the error message lists whatever names the table holds.
std::string ButtonNames() {
  std::string names;
  for (const ButtonInfo& b : kButtons) names += std::string(names.empty() ? "" : " ") + b.cli_name;
  return names;
}

}  // namespace

// NAME@MS[:HOLD]
std::string ParsePress(const std::string& argument, CliRange range, CliAction& action) {
  const size_t at = argument.find('@');
  if (at == std::string::npos || at == 0) return "'" + argument + "' is not NAME@MS[:HOLD]";
  const std::string name = argument.substr(0, at);
  action.button = FindButtonByCliName(name);
  // kWatchButtonCount, one of the enum's values but no button, is how the lookup says the name was
  // not found.
  if (action.button == kWatchButtonCount) {
    return "unknown button '" + name + "' (" + ButtonNames() + ")";
  }
  std::string time = argument.substr(at + 1);
  const size_t colon = time.find(':');
  // The hold is read first and then cut away, leaving the press time alone. After the '@',
  // 1500:250 gives a hold of 250 ms and a press at 1500 ms. Without a colon hold_ms keeps its
  // default of 100.
  if (colon != std::string::npos) {
    std::string error = ParseMilliseconds(time.substr(colon + 1), range, action.hold_ms);
    if (!error.empty()) return "the hold: " + error;
    time.resize(colon);
  }
  std::string error = ParseMilliseconds(time, range, action.ms);
  return error.empty() ? "" : "the time: " + error;
}

// The row's range plays no part; the syntax and its limits are left to ParseBreakSpec.
std::string ParseBreak(const std::string& argument, CliRange, CliAction& action) {
  return ParseBreakSpec(argument, action.breakpoint);
}

}  // namespace orvane
