/*
 * Turns the state of the machine and of its run control into plain strings. StatusPanelTexts fills
 * one string per panel, while StopCauseText joins the breakpoint text with the watchpoint text
 * that WatchStopText builds. Nothing is kept between calls, so a text describes the moment it was
 * asked for.
 */
#include "ui/status_text.h"

#include <cmath>
#include <cstdio>

#include "cpu/labels.h"
#include "machine/debug/debug_text.h"
#include "machine/machine.h"
#include "machine/run_control.h"

namespace orvane {

std::string FormatEmulatedTime(double time_ms) {
  const double minutes = time_ms / 60000.0;
  double whole = std::trunc(minutes);
  double seconds = (minutes - whole) * 60.0;
  // Seconds a hair below a full minute would print as "60.000000": carry them
  // into the minutes instead, as a clock would.
  if (seconds >= 59.9999995) {
    whole += 1;
    seconds = 0;
  }
  // At 3659999.99999 ms the seconds come to 59.99999999, so the 60 whole minutes are carried to 61
  // and the text reads 1h 1m 0.000000s.
  const long long m = static_cast<long long>(whole);
  char text[64];
  std::snprintf(text, sizeof text, "%4lldh%2lldm%9.6fs", m / 60, m % 60, seconds);
  return text;
}

std::array<std::string, kStatusPanelCount> StatusPanelTexts(const Machine& machine,
                                                            const RunControl& run) {
  char hs[32];
  char ls[32];
  // The counters are unsigned 32-bit: shown as such, they never turn negative.
  std::snprintf(hs, sizeof hs, "HS:%u", static_cast<unsigned>(run.high_speed_ticks()));
  std::snprintf(ls, sizeof ls, "LS:%u", static_cast<unsigned>(run.low_speed_ticks()));
  // The order here is the order of the panels, left to right.
  return {run.running() ? "Running..." : "", FormatEmulatedTime(machine.state().time_ms),
          machine.HighSpeed() ? "High Speed" : "", hs, ls};
}

namespace {

std::string WatchStopText(const Machine& machine, const Labels& labels) {
  const DebugAids& debug = machine.debug();
  if (debug.stop().cause() != StopCause::kWatchpoint || !debug.watchpoints().hit()) return "";
  const WatchHit& hit = *debug.watchpoints().hit();
  const char* access = hit.kind == kAccessRead    ? "read"
                       : hit.kind == kAccessFetch ? "fetch"
                                                  : "write";
  char text[160];
  // Watchpoints are numbered from 0 in the hit and from 1 in the text.
  std::snprintf(text, sizeof text, "Watchpoint %d (%s): %s %s%04X=%02X at PC=%04X", hit.index + 1,
                WatchpointText(hit.watchpoint).c_str(), access,
                hit.watchpoint.space == WatchSpace::kEeprom ? "E:" : "", hit.address, hit.value,
                hit.pc);
  // The label is added outside the fixed buffer, so its length is not bound by the 160 characters.
  std::string result = text;
  const std::string& label = labels.At(hit.pc);
  if (!label.empty()) result += " " + label;
  return result;
}

}  // namespace

std::string StopCauseText(const Machine& machine, const RunControl& run, const Labels& labels) {
  // A refused step back comes before the stop texts, and its hint goes once logging is on.
  if (run.step_back_refused() && !run.log_active()) return kStepBackHint;
  std::string text = run.break_stop();
  const std::string watch = WatchStopText(machine, labels);
  if (!text.empty() && !watch.empty()) text += "; ";
  return text + watch;
}

}  // namespace orvane
