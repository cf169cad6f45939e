// The parsers of orvane-cli's option arguments, each of the CliParse type
// (cli_options.h): reads the argument into the action and returns "" or why
// it is refused. The rows of cli_options.cpp name them; a new option reuses
// one or gets its own here, built on core/number_parse.h.
#pragma once

#include <cstdint>
#include <string>

#include "app/cli_options.h"
#include "core/number_parse.h"

namespace orvane {

// The numbers the rows allow.
inline constexpr int64_t kMaxCount = 1'000'000'000'000;  // ticks, steps: far past any limit
inline constexpr int64_t kMaxMs = 1'000'000'000'000;     // some 31 years of emulated time
inline constexpr CliRange kCounts{0, kMaxCount};
inline constexpr CliRange kMilliseconds{0, kMaxMs};
inline constexpr CliRange kAddresses{0, 0xFFFF, true};
inline constexpr CliRange kEepromAddresses{0, 0x7FFF, true};
inline constexpr CliRange kNoNumbers{};

// FILE (not empty); N, decimal; MS, decimal with a fraction allowed; HEX, an
// address; START..END, a range of addresses.
std::string ParseFile(const std::string& argument, CliRange range, CliAction& action);
std::string ParseCount(const std::string& argument, CliRange range, CliAction& action);
std::string ParseMs(const std::string& argument, CliRange range, CliAction& action);
std::string ParseAddress(const std::string& argument, CliRange range, CliAction& action);
std::string ParseRange(const std::string& argument, CliRange range, CliAction& action);
// HEX[:big|:segment]: a page of the Memory viewer, or of the EEPROM viewer,
// and the character set to show it in.
std::string ParseMemoryPage(const std::string& argument, CliRange range, CliAction& action);
std::string ParseEepromPage(const std::string& argument, CliRange range, CliAction& action);
// state:N, event:HH, background or off.
std::string ParseWristappStop(const std::string& argument, CliRange range, CliAction& action);
// HH:MM:SS.
std::string ParseTime(const std::string& argument, CliRange range, CliAction& action);
// [r][w][x]:START[..END][=LO[..HI]] over the CPU's or the EEPROM's addresses.
std::string ParseCpuWatch(const std::string& argument, CliRange range, CliAction& action);
std::string ParseEepromWatch(const std::string& argument, CliRange range, CliAction& action);
// FILE, or off.
std::string ParseTrace(const std::string& argument, CliRange range, CliAction& action);
// HEX, an address of the EEPROM.
std::string ParseEepromAddress(const std::string& argument, CliRange range, CliAction& action);
// ADDR=BYTES where the Memory viewer, or the EEPROM viewer, takes typed bytes.
std::string ParseCpuPoke(const std::string& argument, CliRange range, CliAction& action);
std::string ParseEepromPoke(const std::string& argument, CliRange range, CliAction& action);
// NAME@MS[:HOLD].
std::string ParsePress(const std::string& argument, CliRange range, CliAction& action);
// NAME:COND[,COND...] (machine/debug/debug_specs.h).
std::string ParseBreak(const std::string& argument, CliRange range, CliAction& action);

}  // namespace orvane
