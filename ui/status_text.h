// The texts of the main window's five status panels, from the machine and the
// run control, without any widget.
#pragma once

#include <array>
#include <string>

namespace orvane {

class Labels;
class Machine;
class RunControl;

inline constexpr int kStatusPanelCount = 5;

// Emulated time as "%4dh%2dm%9.6fs": 65.123456 s reads "   0h 1m 5.123456s".
std::string FormatEmulatedTime(double time_ms);

// The longest text of the emulated-time panel while the hours fit their four
// places (9999 h, over a year of the watch's time).
inline constexpr const char* kLongestEmulatedTime = "9999h59m59.999999s";

std::array<std::string, kStatusPanelCount> StatusPanelTexts(const Machine& machine,
                                                            const RunControl& run);

// The hint beside "Not enough data to go further" while Log Active is off.
inline constexpr const char* kStepBackHint = "Switch on Debug > Log Active to keep the steps";

// What stopped the last run or step, for the message that stands in for the
// panels: the breakpoints that fired ("Stopped by breakpoint NAME after 1
// clock of the instruction at 0376"), the watchpoint that took an access
// ("Watchpoint 2 (w F040..F04F = 10..1F): write F044=04 at PC=0105 fill",
// with the label of the PC when it has one), both joined by "; " when both
// stopped it; after a Step Backwards that had nothing to go back to with Log
// Active off, kStepBackHint. Empty otherwise, and once the next run or step
// has begun.
std::string StopCauseText(const Machine& machine, const RunControl& run, const Labels& labels);

}  // namespace orvane
