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

std::array<std::string, kStatusPanelCount> StatusPanelTexts(const Machine& machine,
                                                            const RunControl& run);

}  // namespace orvane
