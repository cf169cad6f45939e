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

// --trace FILE: each entry as a line of the file, as it is recorded.
class TraceFile : public TraceSink {
 public:
  TraceFile(std::FILE* file, Machine& machine, const Labels& labels, SourceLines& lines)
      : file_(file),
        labels_(labels),
        lines_(lines),
        disassembler_(machine.bus(), machine.instruction_table(), labels) {}
  ~TraceFile() = default;
  void Traced(const TraceEntry& entry) override {
    // The tables of the code running as the entry is recorded.
    const LineLookup lines = lines_.Now();
    std::fputs(TraceLine(entry, disassembler_, labels_, &lines).c_str(), file_);
    std::fputc('\n', file_);
  }
  // Closes the file; false when something could not be written.
  bool Close() {
    const bool ok = std::ferror(file_) == 0;
    return std::fclose(file_) == 0 && ok;
  }

 private:
  std::FILE* file_;
  const Labels& labels_;
  SourceLines& lines_;
  Disassembler disassembler_;
};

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
    if (RunsTheMachine(role)) limit_end_ms_ = state().time_ms + LimitOf(action);
    messages_.SetFile(action.file);
    const int status = action.option->handler(*this, action);
    messages_.SetFile("");
    if (messages_.error_shown()) {
      EndFiles();
      return kCliError;
    }
    if (status == kCliLimit) {
      if (limit_given_) {
        std::fprintf(stderr, "orvane-cli: %s stopped at its limit of %s ms (--limit-ms)\n",
                     action.text.c_str(), MsText(limit_ms_).c_str());
      } else {
        std::fprintf(stderr,
                     "orvane-cli: %s stopped at the default limit of %s ms; give --limit-ms "
                     "MS before it to let it run longer\n",
                     action.text.c_str(), MsText(limit_ms_).c_str());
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

// Without --limit-ms only the runs whose end the program decides are bounded:
// --run-ms and --run-ticks name their own length and run it whole.
double CliRunner::LimitOf(const CliAction& action) const {
  if (limit_given_ || action.option->role == CliRole::kRuns) return limit_ms_;
  return kNoTarget;
}

std::string CliRunner::MsText(double ms) {
  char text[40];
  std::snprintf(text, sizeof text, "%.3f", ms);
  return text;
}

int CliRunner::StartTrace(const std::string& file) {
  if (!EndTrace()) return kCliError;
  if (file.empty()) return kCliOk;
  std::string reason;
  std::FILE* f = OpenStreamForWriting(file, reason);
  if (!f) {
    messages_.Error("Could not write the trace file " + file + ": " + reason);
    return kCliError;
  }
  trace_file_name_ = file;
  trace_file_ = std::make_unique<TraceFile>(f, machine(), labels(), emulator_.source_lines());
  TraceLog& trace = machine().debug().trace();
  trace.SetSink(trace_file_.get());
  trace.SetActive(true);
  return kCliOk;
}

bool CliRunner::EndTrace() {
  if (!trace_file_) return true;
  TraceLog& trace = machine().debug().trace();
  trace.SetActive(false);
  trace.SetSink(nullptr);
  const bool ok = trace_file_->Close();
  trace_file_.reset();
  if (!ok) messages_.Error("Could not write the trace file " + trace_file_name_);
  return ok;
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

void CliRunner::PressButtonAt(WatchButton button, double down_ms, double hold_ms) {
  button_events_.push_back({down_ms, button, true});
  button_events_.push_back({down_ms + hold_ms, button, false});
  std::stable_sort(
      button_events_.begin(), button_events_.end(),
      [](const ButtonEvent& x, const ButtonEvent& y) { return x.time_ms < y.time_ms; });
}

// Button events that are due are applied between runs: a run is cut at the
// next event's time and resumed after it.
void CliRunner::ApplyDueButtonEvents() {
  while (!button_events_.empty() && button_events_.front().time_ms <= state().time_ms) {
    const ButtonEvent& event = button_events_.front();
    if (event.down) {
      PressButton(machine().ports(), event.button);
    } else {
      ReleaseButton(machine().ports(), event.button);
    }
    button_events_.erase(button_events_.begin());
  }
}

// The loaded notice's steps that are due: one per whole second of emulated
// time since the install, applied between runs as the button events are.
void CliRunner::ApplyDueNoticeSteps() {
  LoadedNotice& notice = emulator_.wristapps().notice();
  while (notice.visible() && notice.NextStepMs() <= state().time_ms) notice.Step();
}

double CliRunner::NextNoticeStepMs() {
  LoadedNotice& notice = emulator_.wristapps().notice();
  return notice.visible() ? notice.NextStepMs() : kNoTarget;
}

int CliRunner::RunBounded(RunMode mode, int stop_address, double target_ms, int64_t ticks) {
  const double limit_end = limit_end_ms_;
  int64_t ticks_left = ticks;
  watch_stopped_ = false;
  stopped_by_monitor_ = false;
  stopped_at_break_ = false;
  CurrentWristappMonitor& monitor = emulator_.monitor();
  for (;;) {
    ApplyDueButtonEvents();
    double next_event = button_events_.empty() ? kNoTarget : button_events_.front().time_ms;
    run().SetTimeLimit(std::min({target_ms, limit_end, next_event, NextNoticeStepMs()}));
    run().SetTickLimit(ticks_left);
    const uint64_t before = TicksRun();
    const uint64_t breaks_before = run().breakpoints().stops();
    const uint64_t monitor_stops = monitor.stops();
    run().RunUntil(mode, stop_address);
    // A step falls due only where the run was cut for it, at the first tick
    // at or past its time, even when the run's own end is there too.
    ApplyDueNoticeSteps();
    ticks_left -= static_cast<int64_t>(TicksRun() - before);
    if (messages_.error_shown()) return kCliError;
    // A watchpoint, a breakpoint and a monitor's stop may end the same run.
    const std::optional<WatchHit>& hit = machine().debug().watchpoints().hit();
    if (hit) {
      std::fprintf(out_, "%s\n", WatchHitText(*hit).c_str());
      watch_stopped_ = true;
    }
    if (run().breakpoints().stops() != breaks_before) PrintBreakStop();
    if (monitor.stops() != monitor_stops) {
      std::fprintf(out_, "wristapp stop at PC=%04X\n", state().cpu.regs.pc);
      stopped_by_monitor_ = true;
    }
    // The option ends here; the next one follows.
    if (stopped_by_check()) return kCliOk;
    if (!run().time_limit_reached()) return kCliOk;  // stopped on its own
    const double now = state().time_ms;
    if (now >= target_ms) return kCliOk;
    if (now >= limit_end) return kCliLimit;
  }
}

uint64_t CliRunner::TicksRun() {
  return static_cast<uint64_t>(run().high_speed_ticks()) + run().low_speed_ticks();
}

// The breakpoints that fired at the check that ended the run, in list order.
void CliRunner::PrintBreakStop() {
  stopped_at_break_ = true;
  const BreakpointList& list = run().breakpoints();
  for (int i = 0; i < list.size(); ++i) {
    if (list[i].fired) {
      std::fprintf(out_, "break %s at PC=%04X\n", list[i].name.c_str(), state().cpu.regs.pc);
    }
  }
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
