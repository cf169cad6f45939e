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

// What stopped the last run, when the debugger's aids did, for the panel
// beside the five: "Watchpoint 2 (w F040..F04F = 10..1F): write F044=04 at
// PC=0105 fill" (the label of the PC when it has one). Empty otherwise, and
// once the next run or step has begun.
std::string StopCauseText(const Machine& machine, const Labels& labels);

}  // namespace orvane
