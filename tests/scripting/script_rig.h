// One emulator with its driver and a script engine, for running small
// scripts in the test: a ROM assembled from S1C88 source (or the demo
// firmware), the prints and errors recorded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "emulator/driver.h"
#include "emulator/emulator.h"
#include "platform/audio_out.h"
#include "platform/clock.h"
#include "platform/file_chooser.h"
#include "platform/hid.h"
#include "platform/messages.h"
#include "scripting/script_engine.h"
#include "tests/support/temp_dir.h"

namespace orvane::testing {

class RecordingOutput : public ScriptOutput {
 public:
  void Print(const std::string& line) override { lines.push_back(line); }
  void Error(const std::string& message) override { errors.push_back(message); }
  std::vector<std::string> lines;
  std::vector<std::string> errors;
};

struct ScriptRig {
  // source: S1C88 assembly for the ROM, its labels the labels; empty: the
  // demo firmware with its labels.
  explicit ScriptRig(const std::string& source);

  // Writes the script into the program directory as t.lua and runs it.
  ScriptResult Run(const std::string& script, const std::vector<std::string>& args = {});
  // The lines printed so far, each ending in a line feed; then none.
  std::string TakePrinted();
  int Symbol(const std::string& name) const;

  TempDir dir;
  RecordingMessages messages;
  NoFileChooser chooser;
  FakeClock clock;
  NoAudioOut audio;
  NoHidService hid;
  std::unique_ptr<Emulator> emulator;
  std::unique_ptr<Driver> driver;
  RecordingOutput output;
  std::unique_ptr<ScriptEngine> engine;
  std::vector<std::pair<std::string, int>> symbols;
};

// "FILE:LINE: message" with the rig's script file.
std::string ScriptError(const ScriptRig& rig, int line, const std::string& message);

}  // namespace orvane::testing
