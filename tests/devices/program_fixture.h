// A machine running a small assembled watch program by the run loop, for
// the tests that use the devices the way firmware does.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "devices/ports/ports.h"
#include "machine/run_control.h"
#include "machine/run_host.h"
#include "tests/devices/device_test_util.h"

namespace orvane::testing {

class FirmwareTest : public ::testing::Test {
 protected:
  FirmwareTest() { run_.SetRealTime(false); }

  // Runs for ms more milliseconds of emulated time.
  void RunMs(double ms) {
    run_.SetTimeLimit(t_.state().time_ms + ms);
    run_.RunUntil(RunMode::kUntil, kNoStopAddress);
    for (const std::string& e : t_.messages().errors) ADD_FAILURE() << e;
  }
  void Press(int line) { t_.machine().ports().SetInputLine(line, 0); }
  void Release(int line) { t_.machine().ports().SetInputLine(line, 1); }
  // A button held down for 50 ms, long enough for the handler to see it.
  void Click(int line) {
    Press(line);
    RunMs(50);
    Release(line);
  }

  TestMachine t_;
  HeadlessRunHost host_;
  RunControl run_{t_.machine(), host_, t_.messages()};
};

}  // namespace orvane::testing
