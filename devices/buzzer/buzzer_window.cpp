/*
 * Lays out the buzzer's two registers as a table of bit fields and hands it to RegisterWindow with
 * show-only access, which does the rest.
 */
#include "devices/buzzer/buzzer_window.h"

#include "devices/buzzer/buzzer.h"

namespace orvane {

namespace {

using F = FieldFormat;

constexpr int kControl = SfrByte(kSfrBuzzerControl);
constexpr int kTone = SfrByte(kSfrBuzzerTone);

// After the byte come the lowest bit and the width: a tone byte of 0x5A shows Frequency 10 (bits
// 3-0) and Duty cycle 5 (bits 7-4).
constexpr RegisterField kFields[] = {
    {"CB_BuzzerOn", "Buzzer on", kControl, 0, 1, F::kFlag, 0, 0},
    {"CB_EnvelopeOn", "Envelope on", kControl, 1, 1, F::kFlag, 1, 0},
    {"CB_LongEnvelope", "Long env.", kControl, 3, 1, F::kFlag, 2, 0},
    {"CB_OneShot", "One shot", kControl, 5, 1, F::kFlag, 3, 0},
    {"CB_LongShot", "Long shot", kControl, 4, 1, F::kFlag, 4, 0},
    {"EditFrequency", "Frequency", kTone, 0, 4, F::kDecimal, 0, 1},
    {"EditDutyCycle", "Duty cycle", kTone, 4, 4, F::kDecimal, 1, 1},
};

}  // namespace

TFBuzzer::TFBuzzer(StateBlock& state, QWidget* parent)
    : RegisterWindow(
          state,
          {"TFBuzzer", "Buzzer", kFields, RegisterView::Access::kShowOnly, false, kWindowBuzzer},
          parent) {}

}  // namespace orvane
