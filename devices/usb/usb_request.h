// The USB communication-request line: pin P03 (input line 0x623), which the
// firmware reads as 0 while the host asks for communication.
#pragma once

namespace orvane {

class Machine;

// Drives the line from outside the watch: 0 when requested, 1 when not. The
// USB window's check box and the wristapp installer both go through here.
void SetCommunicationRequest(Machine& machine, bool requested);

// True while the line is driven to "requested" from outside (the external
// level, whatever the pin's direction).
bool CommunicationRequested(const Machine& machine);

}  // namespace orvane
