// The texts of the report window: the wristapp report, a decoded listing of
// the watch operating system's mode tables (Modelist, ACD and ACB at their
// fixed RAM addresses, whatever the ROM's table pointers say) for all 16
// modes with the EEPROM and RAM areas they point to, and the dump of an
// EEPROM range. They only read the machine (PeekByte, PeekEepromByte).
// orvane-cli --wristapp-report prints the same lines.
#pragma once

#include <string>
#include <vector>

namespace orvane {

class Machine;

// The banner area of the EEPROM that closes the wristapp report.
inline constexpr int kBannerDumpFirst = 0x01BA;
inline constexpr int kBannerDumpLast = 0x043F;
// Mode m's name (modes 2-15) starts here + 27 * (m - 2), ended by 0xFF.
inline constexpr int kModeNamesAddress = 0x0040;
inline constexpr int kModeNameSize = 27;

// AppendWristappReport's lines, in order, the banner dump included.
std::vector<std::string> WristappReportLines(Machine& machine);

// AppendEepromDump's lines for first ... last: the column header and its
// rule, then one line of 16 bytes from first rounded down to a multiple of
// 16, the bytes before first left blank in the hex column (their characters
// still shown), and a shorter last line if last does not end one.
std::vector<std::string> EepromDumpLines(Machine& machine, int first, int last);

// The buffer's lines as the saved file holds them: UTF-8, each ended by a
// line feed.
std::string ReportText(const std::vector<std::string>& lines);

}  // namespace orvane
