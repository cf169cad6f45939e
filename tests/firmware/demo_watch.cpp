/*
 * Drives the demo firmware in emulated time and turns what it leaves in LCD RAM, RAM and EEPROM
 * into texts and flags that tests compare. The constructor loads the ROM, resets and turns
 * real-time pacing off; after that the clock moves in RunMs, which Click calls twice, so a button
 * press or a poked byte takes effect in the next RunMs. The readers look at the shared state as
 * the last run left it.
 */
#include "tests/firmware/demo_watch.h"

#include <cstdio>
#include <fstream>

#include "devices/display/face_numerals.h"
#include "devices/display/lcd_map.h"

namespace orvane::testing {

namespace {

uint8_t LcdByte(const StateBlock& state, int page, int column) {
  return state.lcd[kLcdColumns * page + column];
}

std::string Hex2(int value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

}  // namespace

DemoWatchTest::DemoWatchTest() {
  t_.machine().rom_images().LoadRomFile(ORVANE_DEMO_FIRMWARE);
  t_.machine().ResetMachine();
  for (const std::string& e : t_.messages().errors) ADD_FAILURE() << e;
  for (const std::string& e : t_.messages().infos) ADD_FAILURE() << e;
  run_.SetRealTime(false);
}

void DemoWatchTest::RunMs(double ms) {
  run_.SetTimeLimit(t_.state().time_ms + ms);
  run_.RunUntil(RunMode::kUntil, kNoStopAddress);
  for (const std::string& e : t_.messages().errors) ADD_FAILURE() << e;
  // Errors already reported are dropped, so the next RunMs fails only on new ones.
  t_.messages().errors.clear();
}

void DemoWatchTest::Click(int line, double hold_ms, double after_ms) {
  Press(line);
  RunMs(hold_ms);
  Release(line);
  RunMs(after_ms);
}

std::string DemoWatchTest::Digits() { return FaceNumerals(t_.state()); }

bool DemoWatchTest::SeparatorsLit() {
  int lit = 0;
  for (int column : kSeparatorColumns) {
    // The shift binds before the &, so each step adds a single bit, 0 or 1.
    for (int bit : kSeparatorBits) lit += LcdByte(t_.state(), 0, column) >> bit & 1;
  }
  // A partly lit set fails the test, but execution goes on and the result is then true.
  EXPECT_TRUE(lit == 0 || lit == kSeparators * kSeparatorDots) << lit << " separator dots lit";
  return lit != 0;
}

bool DemoWatchTest::ChronoIconShown() {
  const IndicatorInfo& icon = kIndicators[kImChrono];
  return (LcdByte(t_.state(), icon.page, icon.column) >> icon.bit & 1) != 0;
}

std::string DemoWatchTest::MatrixArt() {
  std::string art;
  for (int row = 0; row < kMainRows; ++row) {
    // The matrix spans two LCD pages, and the bit number starts again at 0 on the second.
    const int page = row < kMainUpperRows ? 1 : 2;
    const int bit = row < kMainUpperRows ? row : row - kMainUpperRows;
    for (int i = 0; i < kMainColumns; ++i) {
      art += (LcdByte(t_.state(), page, kMainFirstColumn + i) >> bit & 1) ? '#' : '.';
    }
    art += '\n';
  }
  return art;
}

std::string DemoWatchTest::EepromRecord() {
  return Hex2(Eeprom(kChronoRecord)) + " " + Hex2(Eeprom(kChronoRecord + 1)) + " " +
         Hex2(Eeprom(kChronoRecord + 2));
}

void DemoWatchTest::WriteEepromRecord(uint8_t minutes, uint8_t seconds, uint8_t hundredths) {
  uint8_t* eeprom = t_.state().eeprom;
  eeprom[kChronoRecord] = minutes;
  eeprom[kChronoRecord + 1] = seconds;
  eeprom[kChronoRecord + 2] = hundredths;
  t_.machine().NoteEepromWritten();
}

std::string DemoWatchTest::RamTimeDigits() {
  return Hex2(Ram(kTodHours)) + Hex2(Ram(kTodMinutes)) + Hex2(Ram(kTodSeconds));
}

int DemoLabel(const std::string& name) {
  std::ifstream in(ORVANE_DEMO_LABELS);
  std::string line;
  while (std::getline(in, line)) {
    // The = in the prefix keeps a name from matching a longer label; x=04E5 gives 0x4E5.
    if (line.rfind(name + "=", 0) == 0) return std::stoi(line.substr(name.size() + 1), nullptr, 16);
  }
  ADD_FAILURE() << "no label " << name << " in " << ORVANE_DEMO_LABELS;
  return -1;
}

}  // namespace orvane::testing
