/*
 * Supplies the monitor's rows: fixed texts for the first two columns, and values read from the
 * watch's memory on each call. CurrentWristappValues reads the mode first and uses it as the index
 * into both mode tables, whose addresses it takes from the pointer words. The parts are tied
 * together by row number alone.
 */
#include "wristapp/current_wristapp.h"

#include <cstdio>

#include "devices/fonts/peek.h"
#include "wristapp/mode_tables.h"
#include "wristapp/os_events.h"

namespace orvane {

// Rows 0-2 are the mode, state and event, rows 3-9 the ACB words and rows 10-17 the ACD bits. A
// row moved here must move in CurrentWristappValues too.
const std::array<CurrentWristappRow, kCurrentWristappRows> kCurrentWristappRowTexts = {{
    {"CORECurrentMode", "Dec"},
    {"CORECurrentState", "Dec"},
    {"CORECurrentEvent", ""},
    {"Application ID", "Hex"},
    {"Application System Data Address", "Hex"},
    {"Application Database Data Address", "Hex"},
    {"Application Mode State Manager Address", "Hex"},
    {"Application Refresh Handler Address", "Hex"},
    {"Application Mode Banner Message Address", "Hex"},
    {"Address of Code Block in EEPROM", "Hex"},
    {"Application Index", "Bool"},
    {"Code Location", "Bool"},
    {"Database Location", "Bool"},
    {"Code", "Bool"},
    {"Database modified by user action", "Bool"},
    {"Database is marked invalid", "Bool"},
    {"Password is required to access the database", "Bool"},
    {"Mode name is located in the EEPROM", "Bool"},
}};

namespace {

// Rows 10-17: what ACD bits 0-7 mean when clear and when set.
struct BitTexts {
  const char* clear;
  const char* set;
};
constexpr BitTexts kAcdBitTexts[8] = {
    {"Available", "Reserved"},
    {"Internal memory (RAM/ROM)", "External memory (EEPROM)"},
    {"Internal memory (RAM)", "External memory (EEPROM)"},
    {"Valid", "InValid"},
    {"False", "True"},
    {"Valid", "Invalid"},
    {"No", "Yes"},
    {"No", "Yes"},
};

constexpr int kFirstAcbRow = 3;
constexpr int kFirstAcdRow = 10;

std::string Hex4(unsigned value) {
  char text[12];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

}  // namespace

std::array<std::string, kCurrentWristappRows> CurrentWristappValues(Machine& machine) {
  std::array<std::string, kCurrentWristappRows> values;
  const int mode = PeekByte(machine, kCoreCurrentMode);
  values[0] = std::to_string(mode);
  values[1] = std::to_string(PeekByte(machine, kCoreCurrentState));
  values[2] = OsEventText(PeekByte(machine, kCoreCurrentEvent));
  // The ACB's seven words, Application ID first (Instance high, Type low).
  const int acb = PeekWord(machine, kAcbPointer) + kAcbSize * mode;
  // For mode 2, with entries of 14 bytes, the block starts 28 bytes into the table; its word 3
  // lies 6 bytes further and goes to row 6.
  for (int word = 0; word < kAcbSize / 2; ++word) {
    values[kFirstAcbRow + word] = Hex4(PeekWord(machine, acb + 2 * word));
  }
  // This table has one byte per mode, so the mode is added unscaled.
  const int acd = PeekByte(machine, PeekWord(machine, kAcdPointer) + mode);
  for (int bit = 0; bit < 8; ++bit) {
    // The shift binds before the &. An ACD of 0x05 has bits 0 and 2 set, so rows 10 and 12 show
    // "Reserved" and "External memory (EEPROM)".
    values[kFirstAcdRow + bit] = (acd >> bit & 1) ? kAcdBitTexts[bit].set : kAcdBitTexts[bit].clear;
  }
  return values;
}

}  // namespace orvane
