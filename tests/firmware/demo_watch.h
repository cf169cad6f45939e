// The demo firmware, built by the project, running on a machine of its own:
// emulated time passes through the run loop, buttons move their input lines
// at chosen moments, and the face is read back from LCD RAM.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "machine/run_control.h"
#include "machine/run_host.h"
#include "devices/ports/ports.h"
#include "tests/support/test_machine.h"

namespace orvane::testing {

// RAM addresses the firmware shares with the debugger.
inline constexpr int kTodSeconds = 0xF015;
inline constexpr int kTodMinutes = 0xF016;
inline constexpr int kTodHours = 0xF017;
inline constexpr int kCurrentMode = 0xF100;
inline constexpr int kCurrentState = 0xF101;
inline constexpr int kCurrentEvent = 0xF102;
inline constexpr int kModelist = 0xF113;
inline constexpr int kAcdTable = 0xF123;
inline constexpr int kAcbTable = 0xF133;
inline constexpr int kAcbSize = 14;

// The chronograph's record in the EEPROM: minutes, seconds, hundredths.
inline constexpr int kChronoRecord = 0x7F00;

inline constexpr int kModeTime = 0;
inline constexpr int kModeChrono = 1;
inline constexpr int kChronoZero = 0;
inline constexpr int kChronoRunning = 1;
inline constexpr int kChronoStopped = 2;

class DemoWatchTest : public ::testing::Test {
 protected:
  // Loads build/firmware/demo.bin as the ROM and resets.
  DemoWatchTest();

  // Runs the run loop until ms more milliseconds of emulated time have passed.
  void RunMs(double ms);
  // Holds a button down for hold_ms, then runs after_ms more with it released.
  void Click(int line, double hold_ms = 100, double after_ms = 100);
  void Press(int line) { t_.machine().ports().SetInputLine(line, 0); }
  void Release(int line) { t_.machine().ports().SetInputLine(line, 1); }

  // The six digits as the face shows them: '0'-'9', ' ' for a dark digit,
  // '?' for bars that make no numeral.
  std::string Digits();
  // Both dots of both separators lit (true) or all dark (false); fails the
  // test when they disagree.
  bool SeparatorsLit();
  bool ChronoIconShown();
  // The main matrix as 11 rows of 42 characters, '#' lit and '.' dark.
  std::string MatrixArt();

  uint8_t Ram(int address) { return t_.Ram(address); }
  void PokeRam(int address, uint8_t value) { t_.state().ram[address - 0xF000] = value; }
  uint8_t Sfr(int address) { return t_.Sfr(address); }
  uint8_t Eeprom(int address) { return t_.state().eeprom[address]; }
  // Three bytes from the chronograph's record as two-digit hex texts, "12 34 56".
  std::string EepromRecord();
  void WriteEepromRecord(uint8_t minutes, uint8_t seconds, uint8_t hundredths);
  // The digits the time of day in RAM should show, "HHMMSS".
  std::string RamTimeDigits();

  TestMachine t_;
  HeadlessRunHost host_;
  RunControl run_{t_.machine(), host_, t_.messages()};
};

// The address a labels.cfg line of the demo's build gives the label, or -1.
int DemoLabel(const std::string& name);

}  // namespace orvane::testing
