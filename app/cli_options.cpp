#include "app/cli_options.h"

#include <cstdio>
#include <cstdlib>

namespace orvane {

namespace {

bool ParseInt(const std::string& text, int base, int64_t& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, base);
  if (*end != '\0' || v < 0) return false;
  value = v;
  return true;
}

bool ParseMs(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return *end == '\0' && value >= 0 && value < 1e15;
}

bool ParseTime(const std::string& text, CliAction& a) {
  int h, m, s;
  char tail;
  if (std::sscanf(text.c_str(), "%d:%d:%d%c", &h, &m, &s, &tail) != 3) return false;
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return false;
  a.hour = h;
  a.minute = m;
  a.second = s;
  return true;
}

// NAME@MS[:HOLD]
bool ParsePress(const std::string& text, CliAction& a) {
  size_t at = text.find('@');
  if (at == std::string::npos || at == 0) return false;
  a.button = text.substr(0, at);
  std::string rest = text.substr(at + 1);
  size_t colon = rest.find(':');
  if (colon != std::string::npos) {
    if (!ParseMs(rest.substr(colon + 1), a.hold_ms)) return false;
    rest = rest.substr(0, colon);
  }
  return ParseMs(rest, a.ms);
}

}  // namespace

const char* CliUsage() {
  return R"(usage: orvane-cli [ROM] [options]            actions run in the order given
  ROM                  ROM image loaded at address 0; without it the default
                       image files of the program directory are used
  --load-state FILE    load a state file
  --save-state FILE    save the state block
  --run-ticks N        run N scheduler ticks with the run loop (stop checks on)
  --run-ms MS          run until MS more milliseconds of emulated time have passed
  --steps N            N Single Steps
  --until-pc HEX       run until PC equals HEX
  --press NAME@MS[:HOLD]  hold button NAME (MODE SET HOME L STOP START CW CCW)
                       down from emulated time MS for HOLD ms (default 100)
  --realtime           pace to real time (off by default)
  --log                Log Active on (step-back history)
  --step-back N        N Step Backwards
  --regs               print the registers and flags
  --lcd-png FILE       write the watch face as a PNG picture
  --lcd-text           print the watch face as text art
  --set-time HH:MM:SS  set the watch's time of day, as the Options dialog does
  --limit-ms MS        bound of every later run option in emulated time
                       (default 600000), so no run can hang a script
  --help               this text
exit status: 0 success, 1 emulation error or error box, 2 bad usage,
             3 a run stopped at its --limit-ms bound
)";
}

CliOptions ParseCliOptions(const std::vector<std::string>& args) {
  CliOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        o.error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    auto bad = [&](const std::string& v) { o.error = "bad value for " + arg + ": " + v; };
    CliAction a{};
    a.hold_ms = 100;
    std::string v;
    if (arg == "--help" || arg == "-h") {
      o.help = true;
      continue;
    } else if (arg == "--load-state" || arg == "--save-state" || arg == "--lcd-png") {
      if (!value(v)) return o;
      a.kind = arg == "--load-state" ? CliAction::kLoadState
               : arg == "--save-state" ? CliAction::kSaveState
                                       : CliAction::kLcdPng;
      a.file = v;
    } else if (arg == "--run-ticks" || arg == "--steps" || arg == "--step-back") {
      if (!value(v)) return o;
      if (!ParseInt(v, 10, a.count)) return bad(v), o;
      a.kind = arg == "--run-ticks" ? CliAction::kRunTicks
               : arg == "--steps"   ? CliAction::kSteps
                                    : CliAction::kStepBack;
    } else if (arg == "--run-ms" || arg == "--limit-ms") {
      if (!value(v)) return o;
      if (!ParseMs(v, a.ms)) return bad(v), o;
      a.kind = arg == "--run-ms" ? CliAction::kRunMs : CliAction::kLimitMs;
    } else if (arg == "--until-pc") {
      if (!value(v)) return o;
      int64_t address;
      if (!ParseInt(v, 16, address) || address > 0xFFFF) return bad(v), o;
      a.kind = CliAction::kUntilPc;
      a.address = static_cast<int>(address);
    } else if (arg == "--press") {
      if (!value(v)) return o;
      if (!ParsePress(v, a)) return bad(v), o;
      a.kind = CliAction::kPress;
    } else if (arg == "--set-time") {
      if (!value(v)) return o;
      if (!ParseTime(v, a)) return bad(v), o;
      a.kind = CliAction::kSetTime;
    } else if (arg == "--realtime") {
      a.kind = CliAction::kRealtime;
    } else if (arg == "--log") {
      a.kind = CliAction::kLog;
    } else if (arg == "--regs") {
      a.kind = CliAction::kRegs;
    } else if (arg == "--lcd-text") {
      a.kind = CliAction::kLcdText;
    } else if (!arg.empty() && arg[0] == '-') {
      o.error = "unknown option " + arg;
      return o;
    } else if (!o.has_rom && o.actions.empty()) {
      o.has_rom = true;
      o.rom = arg;
      continue;
    } else {
      o.error = "unexpected argument " + arg;
      return o;
    }
    o.actions.push_back(a);
  }
  return o;
}

}  // namespace orvane
