// What the host lends the program besides files and message boxes: its clock,
// its sound output and its HID devices. The programs' mains pass the real
// ones (SDL2, hidapi); tests pass fakes.
#pragma once

#include "platform/audio_out.h"
#include "platform/clock.h"
#include "platform/hid.h"

namespace orvane {

struct HostDevices {
  Clock& clock;
  AudioOut& audio;
  HidService& hid;
};

}  // namespace orvane
