// Supply voltage detection: a level 0-15 set by the user, sampling modes set
// by the firmware.
#pragma once

namespace orvane {

class Machine;

class SupplyVoltage {
 public:
  explicit SupplyVoltage(Machine& machine);
  void Reset();

 private:
  Machine& machine_;
};

}  // namespace orvane
