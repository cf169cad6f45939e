#include "machine/run_host.h"

#include <chrono>
#include <thread>

namespace orvane {

double HeadlessRunHost::RealTimeMs() {
  using std::chrono::duration;
  using std::chrono::steady_clock;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void HeadlessRunHost::WaitForRealTime(double target_ms) {
  double now = RealTimeMs();
  if (target_ms <= now) return;
  // An overshoot leaves the emulation behind; it catches up without sleeping.
  std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(target_ms - now));
}

}  // namespace orvane
