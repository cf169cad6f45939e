#include "devices/stopwatch/stopwatch_window.h"

#include "devices/interrupt_controller/interrupt_controller.h"
#include "devices/stopwatch/stopwatch.h"

namespace orvane {

namespace {

using F = FieldFormat;

constexpr int kControl = SfrByte(kSfrStopwatchControl);
constexpr int kCounter = SfrByte(kSfrStopwatchCounter);
constexpr int kEnables = SfrByte(kSfrTimerEnable);
constexpr int kFlags = SfrByte(kSfrTimerFlags);

// The two digits are typed in decimal; a digit above 9 is stored as typed and
// the stopwatch turns it to 0, with its carry, at its next count.
constexpr RegisterField kFields[] = {
    {"EditDivider", "Divider", offsetof(StateBlock, stopwatch_divider), 0, 8, F::kHex, 0, 0},
    {"EditCounter", "Counter", offsetof(StateBlock, stopwatch_step), 0, 8, F::kHex, 1, 0},
    {"EditTenths", "1/10s Counter", kCounter, 4, 4, F::kDecimal, 2, 0},
    {"EditHundredths", "1/100s Counter", kCounter, 0, 4, F::kDecimal, 3, 0},
    // Sources 11-13, 0xFF20 bits 3-2.
    {"EditIRQ", "IRQ", SfrByte(kSfrPriority0), 2, 2, F::kDecimal, 4, 0},
    {"CB_SWRST", "SWRST", kControl, 1, 1, F::kFlag, 0, 1},
    {"CB_SWRUN", "SWRUN", kControl, 0, 1, F::kFlag, 1, 1},
    {"CB_FSW100", "FSW100", kFlags, 6, 1, F::kFlag, 0, 2},
    {"CB_FSW10", "FSW10", kFlags, 5, 1, F::kFlag, 1, 2},
    {"CB_FSW1", "FSW1", kFlags, 4, 1, F::kFlag, 2, 2},
    {"CB_ESW100", "ESW100", kEnables, 6, 1, F::kFlag, 0, 3},
    {"CB_ESW10", "ESW10", kEnables, 5, 1, F::kFlag, 1, 3},
    {"CB_ESW1", "ESW1", kEnables, 4, 1, F::kFlag, 2, 3},
};

}  // namespace

TFStopWatch::TFStopWatch(StateBlock& state, QWidget* parent)
    : RegisterWindow(state,
                     {"TFStopWatch", "StopWatch Timer", kFields, RegisterView::Access::kEditable,
                      true, kWindowStopwatch},
                     parent) {}

}  // namespace orvane
