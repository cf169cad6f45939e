// orvane-cli: the headless runner. Loads a ROM, runs the actions of its
// command line in order, and reports through its exit status.
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli_options.h"
#include "app/cli_runner.h"
#include "platform/hidapi/hidapi_service.h"
#include "platform/host_files.h"
#include "platform/sdl_audio/sdl_audio_out.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  orvane::CliOptions options = orvane::ParseCliOptions(args);
  if (options.help) {
    std::fputs(orvane::CliHelp().c_str(), stdout);
    return 0;
  }
  if (!options.error.empty()) {
    std::fputs(orvane::CliUsageErrorLine(options.error).c_str(), stderr);
    return orvane::kCliUsage;
  }
  orvane::SteadyClock clock;
  orvane::SdlAudioOut audio;
  orvane::HidapiService hid;
  orvane::HostDevices devices{clock, audio, hid};
  return orvane::RunCli(options, orvane::ExecutableDirectory(), stdout, devices);
}
