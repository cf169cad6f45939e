// The events the watch's operating system hands to a mode's state manager,
// by the code it leaves in CORECurrentEvent (0xF102), with the names the
// current-wristapp monitor shows for them and offers in its event list.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

struct OsEvent {
  uint8_t code;
  const char* text;  // "07h-COREEVENT_SWITCH2DEPRESS [Stop]": the code, then the name
};

inline constexpr int kOsEventCount = 36;

// In the order of the monitor's drop-down list.
extern const std::array<OsEvent, kOsEventCount> kOsEvents;

// The list entry of a code, or the code as two upper-case hex digits when
// the list has none ("14").
std::string OsEventText(uint8_t code);

// The code an entry's text names in its first two characters; nothing when
// they are not two hex digits.
std::optional<uint8_t> OsEventCodeOfText(std::string_view text);

// The position of a code in the list, or -1.
int OsEventIndex(uint8_t code);

}  // namespace orvane
