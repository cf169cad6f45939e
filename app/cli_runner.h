// Runs the actions of an orvane-cli command line on one machine.
#pragma once

#include <cstdio>
#include <string>

#include "app/cli_options.h"
#include "platform/host_devices.h"

namespace orvane {

inline constexpr const char* kNoWatchText = "no watch attached";

enum CliStatus { kCliOk = 0, kCliError = 1, kCliUsage = 2, kCliLimit = 3 };

// program_dir: where the default ROM images live (with a trailing separator).
// devices: the host's clock, sound output and HID devices; without them the
// steady clock, and neither sound nor a watch.
int RunCli(const CliOptions& options, const std::string& program_dir, std::FILE* out,
           HostDevices& devices);
int RunCli(const CliOptions& options, const std::string& program_dir, std::FILE* out);

}  // namespace orvane
