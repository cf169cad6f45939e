// Runs the actions of an orvane-cli command line on one machine.
#pragma once

#include <cstdio>
#include <string>

#include "app/cli_options.h"

namespace orvane {

enum CliStatus { kCliOk = 0, kCliError = 1, kCliUsage = 2, kCliLimit = 3 };

// program_dir: where the default ROM images live (with a trailing separator).
int RunCli(const CliOptions& options, const std::string& program_dir, std::FILE* out);

}  // namespace orvane
