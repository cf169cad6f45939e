// The texts of the main window's five status panels, from the machine and the
// run control, without any widget.
#pragma once

#include <array>
#include <string>

namespace orvane {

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

}  // namespace orvane
