// Runs the actions of an orvane-cli command line on one emulator. The
// runner holds what lives across the options of a line (the emulator and its
// driver, with the runs' bounds, the button presses due and the trace file);
// each option's handler, in its row of cli_options.cpp, acts through it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/cli_messages.h"
#include "app/cli_options.h"
#include "emulator/driver.h"
#include "emulator/emulator.h"
#include "platform/file_chooser.h"
#include "platform/file_system.h"
#include "platform/host_devices.h"

namespace orvane {

inline constexpr const char* kNoWatchText = "no watch attached";

class FaceRecorder;
class LcdFaceSource;
class Recorder;
class SoundRecorder;

// What --record-wav and --record-gif record.
enum class CliRecording { kSound, kFace };

class CliRunner {
 public:
  // program_dir: where the default ROM images live (with a trailing separator).
  CliRunner(const CliOptions& options, const std::string& program_dir, std::FILE* out,
            HostDevices& devices);
  ~CliRunner();
  CliRunner(const CliRunner&) = delete;
  CliRunner& operator=(const CliRunner&) = delete;

  // Loads the ROM, then runs the actions in order; the exit status.
  int Run();

  // For the handlers.
  Emulator& emulator() { return emulator_; }
  Machine& machine() { return emulator_.machine(); }
  StateBlock& state() { return emulator_.machine().state(); }
  RunControl& run() { return emulator_.run(); }
  const Labels& labels() { return emulator_.labels(); }
  FileSystem& disk() { return emulator_.disk(); }
  Driver& driver() { return driver_; }
  CliMessages& messages() { return messages_; }
  // Where the options print.
  std::FILE* out() const { return out_; }

  static constexpr double kNoTarget = Driver::kNoTarget;
  static constexpr int64_t kNoTicks = Driver::kNoTicks;
  // One run of the run loop towards its target (Driver::RunBounded), with
  // what stopped it printed: kCliLimit when it stopped at the current
  // option's --limit-ms bound.
  int RunBounded(RunMode mode, int stop_address, double target_ms, int64_t ticks);
  // The status of a run the driver made, with what stopped it printed.
  int Outcome(const RunOutcome& outcome);
  // Whether the last run ended at a watchpoint, a breakpoint or a monitor's
  // stop: the option ends there and the next one follows.
  bool stopped_by_check() const { return last_run_.stopped_by_check(); }
  // Prints why a run stopped at a check: the hit, the breakpoints that
  // fired, the monitor's stop.
  void PrintStops(const RunOutcome& outcome);

  // --press: the button goes down at down_ms and up hold_ms later, between
  // the runs that pass those times.
  void PressButtonAt(WatchButton button, double down_ms, double hold_ms) {
    driver_.PressButtonAt(button, down_ms, hold_ms);
  }
  // --limit-ms: the bound of every later option that runs the machine.
  void SetLimit(double ms) { driver_.SetLimit(ms); }
  // --trace FILE starts a file (ending the one before), "" ends it.
  int StartTrace(const std::string& file);
  // --record-wav FILE and --record-gif FILE start that recording (ending the
  // one before), "" ends it. A write error during the runs stops the
  // recording and is shown when the command line ends (exit status 1).
  int StartRecording(CliRecording kind, const std::string& file);
  // A ROM image came from a watch.
  void RomGot() { no_rom_ = false; }
  // A script's os.exit: the line ends after the current option, everything
  // closed in order, with this status.
  void RequestExit(int status) {
    exit_requested_ = true;
    exit_status_ = status;
  }
  const std::vector<std::string>& script_args() const { return options_.script_args; }

  // Why a file named on the command line cannot be read ("" when it can); a
  // text file past its bound counts too.
  std::string ReadProblem(const std::string& file, uint64_t limit = kNoSizeLimit);
  static std::string MsText(double ms);

 private:
  // The program directory's images, or the one the command line names.
  static HostFiles RomFiles(const CliOptions& options, const std::string& program_dir);
  int NoRomImage();
  // False (with the error shown) when the file could not be written whole.
  bool EndTrace();
  // Ends both recordings; false (with the errors shown) when a file could
  // not be written, at its end or during the runs.
  bool EndRecordings();
  // The trace and the recordings, ended at the end of the line or at an error.
  bool EndFiles();
  Recorder& RecorderOf(CliRecording kind);

  const CliOptions& options_;
  std::FILE* out_;
  CliMessages messages_;
  NoFileChooser no_chooser_;
  Emulator emulator_;
  Driver driver_{emulator_};
  bool no_rom_ = false;  // no ROM image was found, and none got from a watch
  std::unique_ptr<LcdFaceSource> face_source_;  // made with the first face recording
  std::unique_ptr<SoundRecorder> sound_recorder_;
  std::unique_ptr<FaceRecorder> face_recorder_;
  std::vector<std::string> recording_errors_;  // write errors during runs, shown at the end
  RunOutcome last_run_;
  bool exit_requested_ = false;
  int exit_status_ = 0;
};

// devices: the host's clock, sound output and HID devices; without them the
// steady clock, and neither sound nor a watch.
int RunCli(const CliOptions& options, const std::string& program_dir, std::FILE* out,
           HostDevices& devices);
int RunCli(const CliOptions& options, const std::string& program_dir, std::FILE* out);

}  // namespace orvane
