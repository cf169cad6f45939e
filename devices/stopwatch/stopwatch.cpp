#include "devices/stopwatch/stopwatch.h"

#include <array>

#include "machine/machine.h"
#include "devices/interrupt_controller/interrupt_controller.h"

namespace orvane {

namespace {

// The 256 steps of a second fall into ten tenth-blocks of 26, 26, 25, 25, 26,
// 26, 25, 25, 26 and 26 steps; inside a block the gaps between counted steps
// follow a fixed pattern, the first gap measured from the previous block's last
// step, so each block ends on its tenth hundredth.
constexpr std::array<bool, 256> BuildHundredthSteps() {
  constexpr int kBlockLengths[10] = {26, 26, 25, 25, 26, 26, 25, 25, 26, 26};
  constexpr int kGaps26[10] = {3, 3, 3, 2, 3, 2, 3, 2, 3, 2};
  constexpr int kGaps25[10] = {3, 2, 3, 2, 3, 2, 3, 2, 3, 2};
  std::array<bool, 256> steps{};
  int step = -1;  // step 255 of the previous second
  for (int length : kBlockLengths) {
    for (int gap : (length == 26 ? kGaps26 : kGaps25)) {
      step += gap;
      steps[step] = true;
    }
  }
  return steps;
}

constexpr std::array<bool, 256> kHundredthSteps = BuildHundredthSteps();
static_assert(kHundredthSteps[255] && kHundredthSteps[2] && !kHundredthSteps[0]);

}  // namespace

bool IsHundredthStep(int step) { return kHundredthSteps[step & 0xFF]; }

Stopwatch::Stopwatch(Machine& machine) : machine_(machine), state_(machine.state()) {}

void Stopwatch::RegisterCallbacks() {
  machine_.bus().AddCallback(kCallbackWrite, kSfrStopwatchControl, WriteStopwatchControl);
}

namespace {

// One hundredth counted on the BCD counter; returns the flags it raises. The
// digits count separately; one above 9 (only the window can put it there)
// becomes 0 with its carry at its next count.
uint8_t CountHundredth(uint8_t& counter) {
  int tenths = counter >> 4;
  int hundredths = (counter & 0x0F) + 1;
  uint8_t raised = kFsw100;
  if (hundredths > 9) {
    hundredths = 0;
    raised |= kFsw10;
    if (++tenths > 9) {
      tenths = 0;
      raised |= kFsw1;
    }
  }
  counter = static_cast<uint8_t>(tenths << 4 | hundredths);
  return raised;
}

// Every flag comes round within 100 hundredths of any counter, 256 steps from
// valid digits and a few more from digits above 9 that the window left.
constexpr int kStepsToAnyFlag = 300;

}  // namespace

void Stopwatch::Step() {
  state_.stopwatch_step = static_cast<uint8_t>(state_.stopwatch_step + 1);
  if (!kHundredthSteps[state_.stopwatch_step]) return;
  uint8_t raised = CountHundredth(state_.sfr[kSfrStopwatchCounter]);
  RaiseTimerFlags(machine_, raised, UpdateStopwatchRequests);
}

void Stopwatch::AdvanceOsc1(int64_t ticks) {
  if ((state_.sfr[kSfrStopwatchControl] & kSwrun) == 0 || ticks <= 0) return;
  int divider = state_.stopwatch_divider;
  const int64_t first =
      divider >= kOsc1TicksPerStopwatchStep - 1 ? 1 : kOsc1TicksPerStopwatchStep - divider;
  if (ticks < first) {
    state_.stopwatch_divider = static_cast<uint8_t>(divider + ticks);
    return;
  }
  const int64_t after_first = ticks - first;
  const int64_t steps = 1 + after_first / kOsc1TicksPerStopwatchStep;
  state_.stopwatch_divider = static_cast<uint8_t>(after_first % kOsc1TicksPerStopwatchStep);
  for (int64_t i = 0; i < steps; ++i) Step();
}

int64_t Stopwatch::Osc1TicksToRequestChange() const {
  if ((state_.sfr[kSfrStopwatchControl] & kSwrun) == 0) return kNoDeviceEvent;
  uint8_t flags = state_.sfr[kSfrTimerFlags];
  const uint8_t enabled = state_.sfr[kSfrTimerEnable] & (kFsw100 | kFsw10 | kFsw1);
  if ((enabled & ~flags) == 0) return kNoDeviceEvent;
  int divider = state_.stopwatch_divider;
  const int64_t first =
      divider >= kOsc1TicksPerStopwatchStep - 1 ? 1 : kOsc1TicksPerStopwatchStep - divider;
  uint8_t step = state_.stopwatch_step;
  uint8_t counter = state_.sfr[kSfrStopwatchCounter];
  for (int i = 0; i < kStepsToAnyFlag; ++i) {
    step = static_cast<uint8_t>(step + 1);
    if (!kHundredthSteps[step]) continue;
    uint8_t raised = CountHundredth(counter);
    if ((raised & ~flags & enabled) != 0) return first + int64_t{i} * kOsc1TicksPerStopwatchStep;
    flags |= raised;
  }
  return first + int64_t{kStepsToAnyFlag - 1} * kOsc1TicksPerStopwatchStep;
}

// A chronograph's reset: without it the firmware could not bring the counter
// back to 00 at a known phase of the step pattern.
uint8_t WriteStopwatchControl(Machine& machine, int, uint8_t value) {
  if ((value & kSwrst) == 0) return value;
  StateBlock& s = machine.state();
  s.sfr[kSfrStopwatchCounter] = 0;
  s.stopwatch_divider = 0;
  s.stopwatch_step = 0;
  return value & ~kSwrst;
}

}  // namespace orvane
