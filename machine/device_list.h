// The devices of the machine, one row each: its step in the machine's reset,
// its place in the clock dispatch, and the SFRs that are its registers.
// Machine::ResetMachine and Machine::DispatchClock are generated from these
// rows at compile time (machine.h): the ranks below are the orders the
// machine keeps, and a device is reset or clocked exactly when its row says
// so. The checks at the end hold the ranks and ranges together.
#pragma once

#include <array>
#include <cstddef>

namespace orvane {

enum class Device {
  kCpu,
  kDisplay,
  kClockTimer,
  kStopwatch,
  kEeprom,
  kPorts,
  kBuzzer,
  kSupplyVoltage,
  kInterruptController,
  kUsbRequest,
};

// SFR addresses first to last, both included; empty while last < first.
struct SfrRange {
  int first = 0;
  int last = -1;
};

inline constexpr int kNoRank = 0;
inline constexpr int kMaxSfrRanges = 3;

struct DeviceRow {
  Device device;
  const char* name;
  // Its step in ResetMachine (1 first), after the emulated time and the
  // memory reset; kNoRank: the memory reset is all it gets.
  int reset_rank;
  // Its place in DispatchClock (1 first), which hands every clock kind to the
  // clocked devices in this order; kNoRank: it is not clocked, and acts only
  // on SFR writes and on what the user does.
  int clock_rank;
  SfrRange sfrs[kMaxSfrRanges];
};

// clang-format off
inline constexpr DeviceRow kDevices[] = {
    // device                         name                        reset    clock    its SFRs
    {Device::kCpu,                  "CPU",                      1,       1,       {}},
    {Device::kDisplay,              "LCD controller",           2,       kNoRank, {}},
    {Device::kClockTimer,           "clock timer",              3,       2,       {{0xFF40, 0xFF41}}},
    // Its step only registers its SFR callback: its divider and 256 Hz step
    // survive a reset, which clears its registers with the other SFRs.
    {Device::kStopwatch,            "stopwatch timer",          4,       3,       {{0xFF42, 0xFF43}}},
    // Its lines are port bits: clock 0xFF74 bit 2, power 0xFF75 bit 0, data
    // P00 (the ports' 0xFF62 bit 0).
    {Device::kEeprom,               "serial EEPROM",            5,       4,       {{0xFF74, 0xFF75}}},
    {Device::kPorts,                "ports",                    6,       kNoRank, {{0xFF50, 0xFF55}, {0xFF60, 0xFF63}, {0xFF76, 0xFF76}}},
    {Device::kBuzzer,               "buzzer",                   7,       5,       {{0xFF44, 0xFF45}, {0xFF78, 0xFF78}}},
    {Device::kSupplyVoltage,        "supply voltage detection", 8,       kNoRank, {{0xFF12, 0xFF12}}},
    // Its callbacks come with the ports' and the clock timer's resets.
    {Device::kInterruptController,  "interrupt controller",     kNoRank, kNoRank, {{0xFF20, 0xFF25}}},
    // Pin P03 of the ports.
    {Device::kUsbRequest,           "USB interface flag",       kNoRank, kNoRank, {}},
};
// clang-format on

// The devices in the order of one of the ranks: order[r - 1] has rank r.
template <int DeviceRow::*kRank>
constexpr auto DeviceOrder() {
  constexpr std::size_t count = [] {
    std::size_t n = 0;
    for (const DeviceRow& row : kDevices) n += row.*kRank != kNoRank ? 1 : 0;
    return n;
  }();
  std::array<Device, count> order{};
  for (const DeviceRow& row : kDevices) {
    if (row.*kRank != kNoRank) order[static_cast<std::size_t>(row.*kRank - 1)] = row.device;
  }
  return order;
}

inline constexpr auto kResetOrder = DeviceOrder<&DeviceRow::reset_rank>();
inline constexpr auto kClockOrder = DeviceOrder<&DeviceRow::clock_rank>();

// Each rank from 1 to the number of ranked devices is given exactly once.
template <int DeviceRow::*kRank>
constexpr bool RanksAreWhole() {
  int ranked = 0;
  for (const DeviceRow& row : kDevices) ranked += row.*kRank != kNoRank ? 1 : 0;
  for (int rank = 1; rank <= ranked; ++rank) {
    int holders = 0;
    for (const DeviceRow& row : kDevices) holders += row.*kRank == rank ? 1 : 0;
    if (holders != 1) return false;
  }
  return true;
}
static_assert(RanksAreWhole<&DeviceRow::reset_rank>(), "reset ranks 1..n, each once");
static_assert(RanksAreWhole<&DeviceRow::clock_rank>(), "clock ranks 1..n, each once");

// Every row is its own device's, in the enum's order, and no SFR is the
// register of two devices.
constexpr bool RowsAreWhole() {
  for (std::size_t i = 0; i < std::size(kDevices); ++i) {
    if (kDevices[i].device != static_cast<Device>(i)) return false;
    for (const SfrRange& range : kDevices[i].sfrs) {
      if (range.last < range.first) continue;
      if (range.first < 0xFF00 || range.last > 0xFFFF) return false;
      for (std::size_t j = 0; j < std::size(kDevices); ++j) {
        for (const SfrRange& other : kDevices[j].sfrs) {
          if (&other == &range || other.last < other.first) continue;
          if (range.first <= other.last && other.first <= range.last) return false;
        }
      }
    }
  }
  return true;
}
static_assert(RowsAreWhole(), "one row per device, in order; no SFR in two devices");

inline constexpr const DeviceRow& DeviceRowOf(Device device) {
  return kDevices[static_cast<std::size_t>(device)];
}

}  // namespace orvane
