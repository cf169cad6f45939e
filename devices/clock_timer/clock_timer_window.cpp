/*
 * Maps the clock timer's divider, counter, control bits, flags, enables and priority to editable
 * boxes, each tied to a bit range of a byte in the state block. RegisterWindow does the showing
 * and committing from this table.
 */
#include "devices/clock_timer/clock_timer_window.h"

#include "devices/clock_timer/clock_timer.h"
#include "devices/interrupt_controller/interrupt_controller.h"

namespace orvane {

namespace {

using F = FieldFormat;

// SfrByte gives a position in the state block, like the offsetof used for the divider, so one
// table can mix registers and plain fields.
constexpr int kControl = SfrByte(kSfrClockTimerControl);
constexpr int kEnables = SfrByte(kSfrTimerEnable);
constexpr int kFlags = SfrByte(kSfrTimerFlags);

// A ticked TMRST is stored as 1 and clears nothing: only a CPU write runs the
// control register's callback.
constexpr RegisterField kFields[] = {
    {"EditDivider", "Divider", offsetof(StateBlock, clock_timer_divider), 0, 8, F::kHex, 0, 0},
    {"EditCount", "Count", SfrByte(kSfrClockTimerCounter), 0, 8, F::kHex, 1, 0},
    {"CB_TMRST", "TMRST", kControl, 1, 1, F::kFlag, 0, 1},
    {"CB_TMRUN", "TMRUN", kControl, 0, 1, F::kFlag, 1, 1},
    {"CB_FMT32", "FMT32", kFlags, 3, 1, F::kFlag, 0, 2},
    {"CB_FMT8", "FMT8", kFlags, 2, 1, F::kFlag, 1, 2},
    {"CB_FMT2", "FMT2", kFlags, 1, 1, F::kFlag, 2, 2},
    {"CB_FMT1", "FMT1", kFlags, 0, 1, F::kFlag, 3, 2},
    {"CB_EMT32", "EMT32", kEnables, 3, 1, F::kFlag, 0, 3},
    {"CB_EMT8", "EMT8", kEnables, 2, 1, F::kFlag, 1, 3},
    {"CB_EMT2", "EMT2", kEnables, 1, 1, F::kFlag, 2, 3},
    {"CB_EMT1", "EMT1", kEnables, 0, 1, F::kFlag, 3, 3},
    // Sources 14-17, 0xFF20 bits 1-0.
    {"EditIRQ", "IRQ", SfrByte(kSfrPriority0), 0, 2, F::kDecimal, 2, 0},
};

}  // namespace

// Edits bypass the timer's edge detection: changing Count from 0x80 to 0 raises no FMT1, though
// bit 7 falls. A Divider of 0xFF makes the next counted tick step the counter at once.
TFClockTimer::TFClockTimer(StateBlock& state, QWidget* parent)
    : RegisterWindow(state,
                     {"TFClockTimer", "Clock Timer", kFields, RegisterView::Access::kEditable,
                      false, kWindowClockTimer},
                     parent) {}

}  // namespace orvane
