#include "app/cli_runner.h"

#include <algorithm>
#include <optional>

#include "cpu/disassembler.h"
#include "cpu/labels.h"
#include "devices/display/buttons.h"
#include "machine/debug/debug_text.h"
#include "platform/file_save.h"
#include "recording/face_recorder.h"
#include "recording/lcd_face_source.h"
#include "recording/sound_recorder.h"
#include "wristapp/wristapp_manager.h"
#include "wristapp/wristapp_monitor.h"

namespace orvane {

CliRunner::CliRunner(const CliOptions& options, const std::string& program_dir, std::FILE* out,
                     HostDevices& devices)
    : options_(options),
      out_(out),
      emulator_(RomFiles(options, program_dir), messages_, no_chooser_, devices) {
  // Scripts run as fast as the host allows unless they ask for --realtime.
  run().SetRealTime(false);
  emulator_.LoadLabels();  // the headless runner says nothing when there is none
}

CliRunner::~CliRunner() = default;

HostFiles CliRunner::RomFiles(const CliOptions& options, const std::string& program_dir) {
  HostFiles files;
  files.program_dir = program_dir;
  files.has_rom_argument = options.has_rom;
  files.rom_argument = options.rom;
  return files;
}

int CliRunner::Run() {
  if (options_.has_rom) {
    const std::string reason = UnreadableReason(disk(), options_.rom);
    if (!reason.empty()) {
      messages_.Error("Could not read " + options_.rom + ": " + reason);
      return kCliError;
    }
  }
  machine().ValidateInstructionTable();
  // Without a ROM, the script may still get one from a watch (--get-rom):
  // that is how a first ROM is got.
  no_rom_ = !machine().LoadRomImages(/*report_none=*/false);
  machine().ResetMachine();
  if (messages_.error_shown()) return kCliError;
  if (no_rom_ && options_.has_rom) {
    messages_.Error("Could not read " + options_.rom);
    return kCliError;
  }
  bool stopped_at_limit = false;
  for (const CliAction& action : options_.actions) {
    const CliRole role = action.option->role;
    if (no_rom_ && role != CliRole::kSets) return NoRomImage();
    // Once a run has stopped at its limit, nothing runs the machine any
    // more, but the user still gets to see where it stopped.
    if (stopped_at_limit && role != CliRole::kLooks) continue;
    // Without --limit-ms only the runs whose end the program decides are
    // bounded: --run-ms and --run-ticks name their own length and run it
    // whole.
    if (RunsTheMachine(role)) driver_.BeginBound(role == CliRole::kRunsFor);
    messages_.SetFile(action.file);
    const int status = action.option->handler(*this, action);
    messages_.SetFile("");
    if (exit_requested_) {
      // The status the script asked for, whatever the messages said; the
      // trace and the recordings are closed in order all the same.
      EndFiles();
      return exit_status_;
    }
    if (messages_.error_shown()) {
      EndFiles();
      return kCliError;
    }
    if (status == kCliLimit) {
      if (driver_.limit_given()) {
        std::fprintf(stderr, "orvane-cli: %s stopped at its limit of %s ms (--limit-ms)\n",
                     action.text.c_str(), MsText(driver_.limit_ms()).c_str());
      } else {
        std::fprintf(stderr,
                     "orvane-cli: %s stopped at the default limit of %s ms; give --limit-ms "
                     "MS before it to let it run longer\n",
                     action.text.c_str(), MsText(driver_.limit_ms()).c_str());
      }
      stopped_at_limit = true;
    } else if (status != kCliOk) {
      EndFiles();
      return status;
    }
  }
  if (!EndFiles()) return kCliError;
  if (no_rom_) return NoRomImage();
  return stopped_at_limit ? kCliLimit : kCliOk;
}

std::string CliRunner::ReadProblem(const std::string& file, uint64_t limit) {
  const FileRead probe = disk().Read(file, 0, 0, limit);
  return probe.ok() ? "" : probe.reason;
}

// A line that runs or looks at the machine while it has no ROM: the machine
// would run or show a ROM of zeros.
int CliRunner::NoRomImage() {
  std::string folder = machine().files().program_dir;
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  messages_.Error(
      "no ROM image: give one, or put romdump.bin (or romdump_p1.bin and romdump_p2.bin) in " +
      folder);
  EndFiles();
  return kCliError;
}

std::string CliRunner::MsText(double ms) {
  char text[40];
  std::snprintf(text, sizeof text, "%.3f", ms);
  return text;
}

int CliRunner::StartTrace(const std::string& file) {
  const std::string error = driver_.StartTrace(file);
  if (error.empty()) return kCliOk;
  messages_.Error(error);
  return kCliError;
}

bool CliRunner::EndTrace() {
  const std::string error = driver_.EndTrace();
  if (!error.empty()) messages_.Error(error);
  return error.empty();
}

bool CliRunner::EndFiles() {
  const bool trace = EndTrace();
  return EndRecordings() && trace;
}

Recorder& CliRunner::RecorderOf(CliRecording kind) {
  if (kind == CliRecording::kSound) {
    if (!sound_recorder_) {
      sound_recorder_ = std::make_unique<SoundRecorder>(machine(), run(), disk());
    }
    return *sound_recorder_;
  }
  if (!face_recorder_) {
    face_source_ = std::make_unique<LcdFaceSource>(machine().lcd());
    face_recorder_ = std::make_unique<FaceRecorder>(machine(), run(), disk(), *face_source_);
  }
  return *face_recorder_;
}

int CliRunner::StartRecording(CliRecording kind, const std::string& file) {
  Recorder& recorder = RecorderOf(kind);
  recorder.SetErrorHandler([this](const std::string& text) { recording_errors_.push_back(text); });
  const std::string error = file.empty() ? recorder.Stop() : recorder.Start(file);
  if (error.empty()) return kCliOk;
  messages_.Error(error);
  return kCliError;
}

bool CliRunner::EndRecordings() {
  for (Recorder* recorder : {static_cast<Recorder*>(sound_recorder_.get()),
                             static_cast<Recorder*>(face_recorder_.get())}) {
    if (recorder == nullptr) continue;
    const std::string error = recorder->Stop();
    if (!error.empty()) recording_errors_.push_back(error);
  }
  for (const std::string& error : recording_errors_) messages_.Error(error);
  const bool ok = recording_errors_.empty();
  recording_errors_.clear();
  return ok;
}

int CliRunner::RunBounded(RunMode mode, int stop_address, double target_ms, int64_t ticks) {
  return Outcome(driver_.RunBounded(mode, stop_address, target_ms, ticks));
}

int CliRunner::Outcome(const RunOutcome& outcome) {
  last_run_ = outcome;
  if (messages_.error_shown()) return kCliError;
  PrintStops(last_run_);
  return last_run_.limit ? kCliLimit : kCliOk;
}

// A watchpoint, a breakpoint and a monitor's stop may end the same run; the
// breakpoints that fired at the check that ended it, in list order.
void CliRunner::PrintStops(const RunOutcome& outcome) {
  if (outcome.watch) std::fprintf(out_, "%s\n", WatchHitText(*outcome.watch).c_str());
  if (outcome.breakpoint) {
    const BreakpointList& list = run().breakpoints();
    for (int i = 0; i < list.size(); ++i) {
      if (list[i].fired) {
        std::fprintf(out_, "break %s at PC=%04X\n", list[i].name.c_str(), state().cpu.regs.pc);
      }
    }
  }
  if (outcome.wristapp_stop) std::fprintf(out_, "wristapp stop at PC=%04X\n", state().cpu.regs.pc);
}

int RunCli(const CliOptions& options, const std::string& program_dir, std::FILE* out,
           HostDevices& devices) {
  CliRunner runner(options, program_dir, out, devices);
  return runner.Run();
}

int RunCli(const CliOptions& options, const std::string& program_dir, std::FILE* out) {
  SteadyClock clock;
  NoAudioOut audio;
  NoHidService hid;
  HostDevices devices{clock, audio, hid};
  return RunCli(options, program_dir, out, devices);
}

}  // namespace orvane
