/*
 * Maps nine K input pins and the lamp output to single bits of the state block in a constant
 * table, which the constructor hands to RegisterWindow.
 */
#include "devices/ports/ports_window.h"

#include "devices/ports/ports.h"

namespace orvane {

namespace {

using F = FieldFormat;

constexpr const char* kInputs = " Inputs ";
constexpr const char* kOutputs = " Outputs ";
constexpr int kK0 = SfrByte(kSfrK0Input);
constexpr int kK1 = SfrByte(kSfrK1Input);

// Ticked = the pin is at 1 (a button held down reads 0).
constexpr RegisterField kFields[] = {
    {"CB_K00", "K00 - Unused", kK0, 0, 1, F::kFlag, 0, 0, kInputs},
    {"CB_K01", "K01 - Crown Set", kK0, 1, 1, F::kFlag, 1, 0, kInputs},
    {"CB_K02", "K02 - Crown Home", kK0, 2, 1, F::kFlag, 2, 0, kInputs},
    {"CB_K03", "K03 - Light", kK0, 3, 1, F::kFlag, 3, 0, kInputs},
    {"CB_K04", "K04 - Mode", kK0, 4, 1, F::kFlag, 4, 0, kInputs},
    {"CB_K05", "K05 - Stop", kK0, 5, 1, F::kFlag, 5, 0, kInputs},
    {"CB_K06", "K06 - Start", kK0, 6, 1, F::kFlag, 6, 0, kInputs},
    {"CB_K10", "K10 - CW", kK1, 0, 1, F::kFlag, 7, 0, kInputs},
    {"CB_K11", "K11 - CCW", kK1, 1, 1, F::kFlag, 8, 0, kInputs},
    {"CB_R33", "R33 - Lamp On", SfrByte(kSfrR3Outputs), 3, 1, F::kFlag, 0, 0, kOutputs},
};

}  // namespace

// Show-only access matters here: a level written straight into an input byte would bypass
// Ports::SetKLine, so no key flag would be raised.
TFPorts::TFPorts(StateBlock& state, QWidget* parent)
    : RegisterWindow(
          state,
          {"TFPorts", "Ports", kFields, RegisterView::Access::kShowOnly, false, kWindowPorts},
          parent) {}

}  // namespace orvane
