// A test machine driven through the run loop: a TestMachine, a FakeRunHost
// and a RunControl over both, with Real Time off so runs go as fast as the
// host allows. Tests that need more derive from it.
#pragma once

#include <string>

#include "machine/run_control.h"
#include "tests/support/fake_run_host.h"
#include "tests/support/test_machine.h"

namespace orvane::testing {

struct RunRig {
  // Assembles the source into the ROM (see TestMachine).
  explicit RunRig(const std::string& source = "")
      : t(source), run(t.machine(), host, t.messages()) {
    run.SetRealTime(false);
  }

  TestMachine t;
  FakeRunHost host;
  RunControl run;
};

}  // namespace orvane::testing
