/*
 * Translates between event codes and their display texts through one constant table. Code to text
 * searches the table and falls back to bare hex digits; text to code parses the two leading digits
 * without consulting the table. Both forms of text therefore convert back to the code they came
 * from.
 */
#include "wristapp/os_events.h"

#include <cstdio>

#include "core/typed_hex.h"

namespace orvane {

// The order is not ascending: the 80h group stands before 10h, so a search by code cannot assume
// sorted entries. The number of rows must equal kOsEventCount, since a missing row would be filled
// with code 0 and a null text.
const std::array<OsEvent, kOsEventCount> kOsEvents = {{
    {0x00, "00h-COREEVENT_CROWN_EL_DEPRESS"},
    {0x01, "01h-COREEVENT_CROWN_HOME"},
    {0x02, "02h-COREEVENT_CROWN_SET"},
    {0x03, "03h-COREEVENT_CROWN_SET2"},
    {0x04, "04h-COREEVENT_CW_EDGE_LEADING"},
    {0x05, "05h-COREEVENT_CCW_EDGE_LEADING"},
    {0x06, "06h-COREEVENT_SWITCH1DEPRESS [Mode]"},
    {0x07, "07h-COREEVENT_SWITCH2DEPRESS [Stop]"},
    {0x08, "08h-COREEVENT_SWITCH3DEPRESS [Start]"},
    {0x0F, "0Fh-COREEVENT_MELODYPOPUPCANCEL"},
    {0x80, "80h-COREEVENT_CROWN_EL_RELEASE"},
    {0x84, "84h-COREEVENT_CW_EDGE_TRAILING"},
    {0x85, "85h-COREEVENT_CCW_EDGE_TRAILING"},
    {0x86, "86h-COREEVENT_SWITCH1RELEASE [Mode]"},
    {0x87, "87h-COREEVENT_SWITCH2RELEASE [Stop]"},
    {0x88, "88h-COREEVENT_SWITCH3RELEASE [Start]"},
    {0x10, "10h-COREEVENT_CW_PULSES"},
    {0x11, "11h-COREEVENT_CCW_PULSES"},
    {0x12, "12h-COREEVENT_ANYSWITCHDEPRESS"},
    {0x13, "13h-COREEVENT_ANYSWITCHRELEASE"},
    {0x20, "20h-COREEVENT_TIMEOUTDONE_LOWRES"},
    {0x21, "21h-COREEVENT_TIMEOUTDONE_HIGHRES"},
    {0x22, "22h-COREEVENT_STICKY_TIMEOUTDONE"},
    {0x31, "31h-COREEVENT_STATEENTRY"},
    {0x32, "32h-COREEVENT_MELODY_DONE"},
    {0x33, "33h-COREEVENT_END_OF_SCROLLING_MESS"},
    {0x34, "34h-COREEVENT_EVENTGENERATION"},
    {0x35, "35h-COREEVENT_ICON_REFRESH"},
    {0x40, "40h-COREEVENT_DISPLAY_UPDATE_TODRES"},
    {0x41, "41h-COREEVENT_DISPLAY_UPDATE_STPRES"},
    {0x42, "42h-COREEVENT_DISPLAY_UPDATE_TMRRES"},
    {0x43, "43h-COREEVENT_DISPLAY_UPDATE_SYNRES"},
    {0x50, "50h-COREEVENT_COMMDATAPACKETREADY"},
    {0x51, "51h-COREEVENT_COMMFIRSTBYTERECEIVED"},
    {0x52, "52h-COREEVENT_COMMDISCONNECTED"},
    {0x53, "53h-COREEVENT_COMMTRANSMITCOMPLETE"},
}};

// Compares the entries one by one and returns the first match, an index that fits both kOsEvents
// and a list filled in the same order.
int OsEventIndex(uint8_t code) {
  for (int i = 0; i < kOsEventCount; ++i) {
    if (kOsEvents[i].code == code) return i;
  }
  return -1;
}

std::string OsEventText(uint8_t code) {
  const int index = OsEventIndex(code);
  if (index >= 0) return kOsEvents[index].text;
  // Two digits and the terminating zero; a uint8_t needs no more.
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02X", code);
  return digits;
}

// Text after the second character is ignored, so "0Fh-COREEVENT_MELODYPOPUPCANCEL" and plain "0F"
// both give 0 * 16 + 15 = 15. A code missing from the table is accepted as well.
std::optional<uint8_t> OsEventCodeOfText(std::string_view text) {
  if (text.size() < 2) return std::nullopt;
  const int high = HexDigitValue(text[0]);
  const int low = HexDigitValue(text[1]);
  if (high < 0 || low < 0) return std::nullopt;
  return static_cast<uint8_t>(high * 16 + low);
}

}  // namespace orvane
