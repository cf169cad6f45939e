// A wristapp manager on a machine of its own, with its files in memory and a
// scripted open dialog.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_chooser.h"
#include "platform/file_system.h"
#include "tests/support/test_machine.h"
#include "tests/support/wristapp_fixtures.h"
#include "wristapp/wristapp_manager.h"

namespace orvane::testing {

inline constexpr const char* kAppFolder = "/apps/";

class ManagerTest : public ::testing::Test {
 protected:
  // Writes the wristapp's files and adds it; fails the test when refused.
  void Add(const AppSpec& app) {
    ASSERT_TRUE(manager_.AddWristappFile(PutApp(files_, kAppFolder, app))) << app.name;
  }
  void ChooseTask(size_t size, uint8_t type = 0x21) {
    manager_.ChoosePeriodicTaskFile(PutTask(files_, "/tasks/", "task", size, type));
  }
  std::vector<std::string>& errors() { return t_.messages().errors; }
  StateBlock& state() { return t_.state(); }
  uint8_t Ram(int address) const { return t_.Ram(address); }

  TestMachine t_;
  MemoryFileSystem files_;
  ScriptedFileChooser chooser_;
  WristappManager manager_{t_.machine(), t_.messages(), files_, chooser_};
};

}  // namespace orvane::testing
