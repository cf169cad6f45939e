// --script FILE [-- ARGS...]: a Lua script run over orvane-cli's emulator and
// driver, so the options before it apply first (the ROM, a state, --limit-ms,
// --press, a trace) and those after it run once it ends. print goes to
// standard output; an error prints "FILE:LINE: message" (exit 1); os.exit(n)
// ends the script and the whole line with status n, everything closed in
// order.
#pragma once

#include <string>
#include <vector>

namespace orvane {

class CliRunner;

// A CliStatus; os.exit is told to the runner (CliRunner::RequestExit).
int RunCliScript(CliRunner& runner, const std::string& file, const std::vector<std::string>& args);

}  // namespace orvane
