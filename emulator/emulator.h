// The emulator as both front ends build it: the machine with its run control,
// the sound output, the link to a real watch, the wristapp manager, the
// current-wristapp monitor, the labels, the line tables and the file system, made and wired
// together in one place. The GUI (ui/gui.cpp) and orvane-cli
// (app/cli_runner.cpp) each build one and differ only in what they lend it
// (the run loop's host, the message boxes, the file chooser, the host's
// clock, sound and HID devices), in their settings and in what they show.
#pragma once

#include <memory>

#include "cpu/labels.h"
#include "machine/machine.h"
#include "machine/real_clock.h"
#include "machine/run_control.h"
#include "machine/run_host.h"
#include "platform/host_devices.h"
#include "platform/host_files.h"
#include "wristapp/source_lines.h"

namespace orvane {

class CurrentWristappMonitor;
class FileChooser;
class FileSystem;
class Messages;
class SoundOutput;
class WatchLink;
class WristappManager;

class Emulator {
 public:
  // files: the program directory and the command line's ROM. messages and
  // file_chooser: the front end's boxes and open dialog. devices: the host's
  // clock, sound output and HID devices.
  Emulator(HostFiles files, Messages& messages, FileChooser& file_chooser, HostDevices devices);
  ~Emulator();
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  // The front end's side of the run loop (its windows' commits and refreshes,
  // its event loop, its pacing); nullptr takes it back. Until one is lent the
  // runs refresh nothing and pace on real_clock(). The host must outlive its
  // loan.
  void LendRunHost(RunHost* host) { host_.lent = host; }

  Machine& machine() { return machine_; }
  RunControl& run() { return run_; }
  SoundOutput& sound() { return *sound_; }
  WatchLink& watch_link() { return *link_; }
  WristappManager& wristapps() { return *wristapps_; }
  CurrentWristappMonitor& monitor() { return *monitor_; }
  Labels& labels() { return labels_; }
  // The line tables: which source line each instruction came from.
  SourceLines& source_lines() { return source_lines_; }
  Messages& messages() { return messages_; }
  // Every file of the program is read from and saved to this disk.
  FileSystem& disk() { return machine_.files().disk(); }
  // The clock real-time pacing waits on: the audio clock while the sound
  // output is open, else the host's steady clock.
  RealClock& real_clock() { return real_clock_; }

  // Reads labels.cfg from the current directory; false when it cannot be
  // opened (the GUI says so, orvane-cli does not).
  bool LoadLabels();
  // Reads lines.cfg, the firmware's line table, from the current directory;
  // false when there is none (both front ends then say nothing).
  bool LoadLines();

 private:
  // What the run control and the watch link call: the lent host, or no
  // windows and the real clock.
  class LentRunHost : public RunHost {
   public:
    explicit LentRunHost(RealClock& clock) : clock_(clock) {}
    void CommitEdits() override;
    void UpdateWindows() override;
    void UpdateStatusBar() override;
    void ProcessEvents() override;
    bool WantsRefreshPoints() const override;
    double RealTimeMs() override;
    void WaitForRealTime(double target_ms) override;

    RunHost* lent = nullptr;

   private:
    RealClock& clock_;
  };

  Messages& messages_;
  Machine machine_;
  Labels labels_;
  SourceLines source_lines_{machine_, machine_.files().disk()};
  RealClock real_clock_;
  LentRunHost host_{real_clock_};
  RunControl run_;
  // Closed before the machine goes: the audio thread reads the buzzer's side.
  std::unique_ptr<SoundOutput> sound_;
  std::unique_ptr<WatchLink> link_;
  std::unique_ptr<WristappManager> wristapps_;
  // Its stop test is registered with the run control, which it must not
  // outlive.
  std::unique_ptr<CurrentWristappMonitor> monitor_;
};

}  // namespace orvane
