/*
 * Splits the single SFR 0xFF12 into two sampling flags and a level for an editable RegisterWindow.
 */
#include "devices/svd/svd_window.h"

#include "devices/svd/supply_voltage.h"

namespace orvane {

namespace {

using F = FieldFormat;

constexpr int kSvd = SfrByte(kSfrSupplyVoltage);

// The fields share one byte without overlapping: 0x2A shows 1/4 Hz ticked, continuous clear and
// level 10.
constexpr RegisterField kFields[] = {
    {"CB_Continuous", "Continuous sampling", kSvd, 4, 1, F::kFlag, 0, 0},
    {"CB_QuarterHz", "1/4 Hz sampling", kSvd, 5, 1, F::kFlag, 1, 0},
    {"TrackBarLevel", "", kSvd, 0, 4, F::kLevel, 2, 0},
};

}  // namespace

TFSvd::TFSvd(StateBlock& state, QWidget* parent)
    : RegisterWindow(state,
                     {"TFSvd", "Supply Voltage Detection", kFields, RegisterView::Access::kEditable,
                      false, kWindowSvd},
                     parent) {}

}  // namespace orvane
