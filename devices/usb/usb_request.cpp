/*
 * Translates between a request and its active-low input line.
 */
#include "devices/usb/usb_request.h"

#include "machine/machine.h"
#include "devices/ports/ports.h"

namespace orvane {

void SetCommunicationRequest(Machine& machine, bool requested) {
  machine.ports().SetInputLine(kLineUsbRequest, requested ? 0 : 1);
}

bool CommunicationRequested(const Machine& machine) {
  // 0x623 & 15 is 3, so the mask is 0x08.
  return (machine.state().p0_external & (1 << (kLineUsbRequest & 15))) == 0;
}

}  // namespace orvane
