/*
 * Sets up a whole emulator around a ROM and runs Lua scripts on it. The ROM image goes through a
 * file in the temporary directory, from which the machine loads it before the reset; the labels,
 * the driver and the script engine follow, each built on what came before. Scripts take the same
 * way through that directory, and their prints gather in output until they are taken.
 */
#include "tests/scripting/script_rig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "devices/display/face_output.h"
#include "tools/s88asm/assembler.h"

namespace orvane::testing {

ScriptRig::ScriptRig(const std::string& source) {
  std::string image;
  if (source.empty()) {
    std::ifstream in(ORVANE_DEMO_FIRMWARE, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    image = bytes.str();
    EXPECT_FALSE(image.empty()) << ORVANE_DEMO_FIRMWARE;
  } else {
    const s88asm::AssemblyResult program = s88asm::Assemble(source, "rom.s");
    EXPECT_TRUE(program.errors.empty());
    image.assign(program.image.begin(), program.image.end());
    for (const s88asm::Symbol& s : program.symbols) {
      // Symbols that are not labels are left out.
      if (s.is_label) symbols.emplace_back(s.name, s.value);
    }
  }
  dir.Write("romdump.bin", image);
  HostFiles files;
  files.program_dir = dir.path();
  emulator = std::make_unique<Emulator>(files, messages, chooser, HostDevices{clock, audio, hid});
  emulator->machine().SetEepromSharingChecks(true);
  emulator->machine().ValidateInstructionTable();
  emulator->machine().LoadRomImages();
  emulator->machine().ResetMachine();
  // Lets emulated time run as fast as the host can, so a script may ask for minutes.
  emulator->run().SetRealTime(false);
  if (source.empty()) {
    EXPECT_TRUE(emulator->labels().LoadLabels(emulator->disk(), ORVANE_DEMO_LABELS));
  }
  for (const auto& [name, address] : symbols) emulator->labels().Set(address, name);
  driver = std::make_unique<Driver>(*emulator);
  engine = std::make_unique<ScriptEngine>(*driver, output);
  engine->SetFacePicture(&FacePng);
  std::string error;
  // EXPECT, because gtest's ASSERT macros return and cannot be used in a constructor.
  EXPECT_TRUE(engine->Open(error)) << error;
}

ScriptResult ScriptRig::Run(const std::string& script, const std::vector<std::string>& args) {
  dir.Write("t.lua", script);
  return engine->RunFile(dir.File("t.lua"), args);
}

std::string ScriptRig::TakePrinted() {
  std::string text;
  for (const std::string& line : output.lines) text += line + "\n";
  output.lines.clear();
  return text;
}

// The list is filled only from assembled source, so with the demo firmware any name fails the test
// and gives -1.
int ScriptRig::Symbol(const std::string& name) const {
  for (const auto& [n, address] : symbols) {
    if (n == name) return address;
  }
  ADD_FAILURE() << "no symbol " << name;
  return -1;
}

// The file name has to stay the one that Run writes.
std::string ScriptError(const ScriptRig& rig, int line, const std::string& message) {
  return rig.dir.File("t.lua") + ":" + std::to_string(line) + ": " + message;
}

}  // namespace orvane::testing
