// The whole GUI for one test: a program directory of its own holding the ROM
// (assembled from source) as romdump.bin and a System_Read.cfg without
// variables, recorded messages, and the windows.
#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/fake_audio_out.h"
#include "platform/messages.h"
#include "tests/support/failing_disk.h"
#include "tests/support/fake_watch.h"
#include "tests/support/temp_dir.h"
#include "tools/s88asm/assembler.h"
#include "ui/gui.h"

namespace orvane::testing {

// A watch that only loops.
inline constexpr const char* kIdleLoop =
    ".org 0\n.dw start\n.org 0x100\nstart: NOP\n       JRS start\n";

class GuiFixture {
 public:
  explicit GuiFixture(const std::string& source = kIdleLoop);
  ~GuiFixture();

  // Builds the windows (the main window first) without showing them.
  void Build();
  // Builds them if need be and shows the main window: the start-up runs.
  void Start();

  Gui& gui() { return *gui_; }
  TFMain& main();
  Machine& machine() { return gui_->machine(); }
  RecordingMessages& messages() { return messages_; }
  TempDir& dir() { return dir_; }
  // The host's devices: a sound output that opens and plays only when told,
  // and a watch, unplugged until a test plugs it in. Pacing keeps to the
  // steady clock; the watch's waits go by a fake one.
  FakeAudioOut& audio() { return audio_; }
  FakeWatch& watch() { return watch_; }
  // The disk the program reads and saves through, failing where told.
  FailingDisk& disk() { return disk_; }
  int Symbol(const std::string& name) const;

  // A child widget by its object name; fails the test when there is none.
  template <class T>
  T* Child(QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

 private:
  TempDir dir_;
  RecordingMessages messages_;
  FailingDisk disk_;
  s88asm::AssemblyResult program_;
  SteadyClock clock_;
  FakeAudioOut audio_;
  FakeClock watch_clock_;
  FakeWatch watch_{watch_clock_};
  std::unique_ptr<Gui> gui_;
};

}  // namespace orvane::testing
