#include "app/cli_runner.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "app/cli_face.h"
#include "app/cli_messages.h"
#include "core/watch_time.h"
#include "cpu/disassembler.h"
#include "cpu/labels.h"
#include "devices/buzzer/sound_output.h"
#include "devices/display/buttons.h"
#include "link/watch_link.h"
#include "machine/debug/breakpoint_text.h"
#include "machine/debug/debug_text.h"
#include "machine/debug/trace_file.h"
#include "machine/inspect/system_variables.h"
#include "machine/inspect/viewer_pages.h"
#include "machine/machine.h"
#include "machine/run_control.h"
#include "machine/run_host.h"
#include "platform/file_chooser.h"
#include "platform/file_save.h"
#include "platform/file_system.h"
#include "wristapp/current_wristapp.h"
#include "wristapp/disassembly_listing.h"
#include "wristapp/wristapp_manager.h"
#include "wristapp/wristapp_monitor.h"
#include "wristapp/wristapp_report.h"

namespace orvane {

namespace {

constexpr double kDefaultLimitMs = 600000;

// The headless runner names its files on the command line; there is no
// dialog to open.
class NoFileChooser : public FileChooser {
 public:
  std::optional<std::string> ChooseFileToOpen(const OpenFileRequest&) override {
    return std::nullopt;
  }
};

// A file named on the command line, as the open dialog would give it: a
// full path, so that its companions are found beside it.
std::string FullPath(const std::string& file) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(file, error);
  return error ? file : path.lexically_normal().string();
}

// A button going down or up at an emulated time.
struct ButtonEvent {
  double time_ms;
  WatchButton button;
  bool down;
};

class CliRunner {
 public:
  CliRunner(const CliOptions& options, const std::string& program_dir, std::FILE* out,
            HostDevices& devices)
      : options_(options), out_(out), host_(devices.clock) {
    HostFiles files;
    files.program_dir = program_dir;
    files.has_rom_argument = options.has_rom;
    files.rom_argument = options.rom;
    machine_ = std::make_unique<Machine>(messages_, files);
    run_ = std::make_unique<RunControl>(*machine_, host_, messages_);
    run_->SetRealTime(false);
    sound_ = std::make_unique<SoundOutput>(machine_->buzzer(), devices.audio, messages_);
    link_ = std::make_unique<WatchLink>(*machine_, host_, devices.hid, devices.clock);
    wristapps_ = std::make_unique<WristappManager>(*machine_, messages_, disk_, no_chooser_);
    wristapps_->SetRunControl(run_.get());
    monitor_ = std::make_unique<CurrentWristappMonitor>(*machine_, *run_);
    labels_.LoadLabels();  // the headless runner says nothing when there is none
  }

  int Run() {
    if (options_.has_rom && !std::filesystem::is_regular_file(options_.rom)) {
      messages_.Error("Could not read " + options_.rom);
      return kCliError;
    }
    machine_->ValidateInstructionTable();
    machine_->LoadRomImages();
    machine_->ResetMachine();
    if (messages_.error_shown()) return kCliError;
    bool stopped_at_limit = false;
    for (const CliAction& action : options_.actions) {
      // Once a run has stopped at its limit, nothing runs the machine any
      // more, but the user still gets to see where it stopped.
      if (stopped_at_limit && action.role != CliRole::kLooks) continue;
      if (action.role == CliRole::kRuns) limit_end_ms_ = state().time_ms + limit_ms_;
      messages_.SetFile(action.file);
      const int status = Do(action);
      messages_.SetFile("");
      if (messages_.error_shown()) {
        EndTrace();
        return kCliError;
      }
      if (status == kCliLimit) {
        std::fprintf(stderr, "orvane-cli: %s stopped at its limit of %s ms (--limit-ms)\n",
                     action.text.c_str(), MsText(limit_ms_).c_str());
        stopped_at_limit = true;
      } else if (status != kCliOk) {
        EndTrace();
        return status;
      }
    }
    if (!EndTrace()) return kCliError;
    return stopped_at_limit ? kCliLimit : kCliOk;
  }

 private:
  StateBlock& state() { return machine_->state(); }

  static std::string MsText(double ms) {
    char text[40];
    std::snprintf(text, sizeof text, "%.3f", ms);
    return text;
  }

  int Do(const CliAction& a) {
    switch (a.kind) {
      case CliAction::kLoadState:
        if (!machine_->LoadState(a.file)) {
          if (!messages_.error_shown()) messages_.Error("Could not read state file " + a.file);
          return kCliError;
        }
        return kCliOk;
      case CliAction::kSaveState:
        return machine_->SaveState(a.file) ? kCliOk : kCliError;
      case CliAction::kRunTicks:
        return RunBounded(RunMode::kUntil, kNoStopAddress, kNoTarget, a.count);
      case CliAction::kRunMs:
        return RunBounded(RunMode::kUntil, kNoStopAddress, state().time_ms + a.ms, kNoTicks);
      case CliAction::kSteps:
        for (int64_t i = 0; i < a.count; ++i) {
          int status = RunBounded(RunMode::kWhile, state().cpu.regs.pc, kNoTarget, kNoTicks);
          // A watchpoint, a breakpoint or a monitor's stop ends the option.
          if (status != kCliOk || watch_stopped_ || stopped_by_monitor_ || stopped_at_break_) {
            return status;
          }
        }
        return kCliOk;
      case CliAction::kUntilPc:
        return RunBounded(RunMode::kUntil, static_cast<int>(a.address), kNoTarget, kNoTicks);
      case CliAction::kPress:
        return SchedulePress(a);
      case CliAction::kRealtime:
        run_->SetRealTime(true);
        return kCliOk;
      case CliAction::kClockByClock:
        run_->SetClockByClock(true);
        return kCliOk;
      case CliAction::kFast:
        run_->SetClockByClock(false);
        return kCliOk;
      case CliAction::kLog:
        run_->SetLogActive(true);
        return kCliOk;
      case CliAction::kStepBack:
        // Step Backwards says "Not enough data to go further" when the
        // history is empty; once is enough.
        for (int64_t i = 0; i < a.count; ++i) {
          const bool last = run_->history().count() == 0;
          run_->StepBackwards();
          if (last) break;
        }
        return kCliOk;
      case CliAction::kRegs:
        PrintRegisters();
        return kCliOk;
      case CliAction::kLcdPng:
        return WritePng(a.file);
      case CliAction::kLcdText:
        std::fputs(FaceTextArt(*machine_).c_str(), out_);
        return kCliOk;
      case CliAction::kSetTime:
        SetWatchTime(state(), a.hour, a.minute, a.second);
        return kCliOk;
      case CliAction::kLimitMs:
        limit_ms_ = a.ms;
        return kCliOk;
      case CliAction::kDump:
        PrintDump(Viewer::kMemory, a);
        return kCliOk;
      case CliAction::kEepromDump:
        PrintDump(Viewer::kEeprom, a);
        return kCliOk;
      case CliAction::kClearAccess:
        machine_->bus().ClearAccessFlags();
        return kCliOk;
      case CliAction::kSaveMemory:
        return SaveRangeToFile(Viewer::kMemory, a);
      case CliAction::kSaveEeprom:
        return SaveRangeToFile(Viewer::kEeprom, a);
      case CliAction::kSystem:
        return PrintSystemVariables(a.file);
      case CliAction::kWatch: {
        // The line was checked before anything ran; only a full list is left.
        const std::string error = machine_->debug().watchpoints().Add(a.watch);
        if (!error.empty()) messages_.Error(a.text + ": " + error);
        return error.empty() ? kCliOk : kCliError;
      }
      case CliAction::kTrace:
        return StartTrace(a.file);
      case CliAction::kStepOut:
        return StepOut();
      case CliAction::kCallStack:
        PrintCallStack();
        return kCliOk;
      case CliAction::kForgetWriters:
        machine_->debug().ClearLastWriters();
        return kCliOk;
      case CliAction::kWhoWrote: {
        const DebugAids& debug = machine_->debug();
        const int address = static_cast<int>(a.address);
        const int writer = a.eeprom ? debug.LastEepromWriter(address) : debug.LastWriter(address);
        std::fprintf(out_, "%s%04X %s\n", a.eeprom ? "E:" : "", address,
                     WrittenByText(writer, labels_).c_str());
        return kCliOk;
      }
      case CliAction::kSound:
        // A missing sound card is only a message; pacing then keeps to the
        // steady clock.
        sound_->OpenSound();
        host_.real_clock().FollowAudio(&machine_->buzzer().sound());
        return kCliOk;
      case CliAction::kGetRom:
      case CliAction::kGetState:
        return GetFromWatch(a.kind == CliAction::kGetRom);
      case CliAction::kAddWristapp:
        return AddWristapp(a.file);
      case CliAction::kPeriodicTask:
        return ChoosePeriodicTask(a.file);
      case CliAction::kLoadWristapps:
        return wristapps_->InstallWristapps() ? kCliOk : kCliError;
      case CliAction::kBreak: {
        BreakpointList& list = run_->breakpoints();
        list.Add(a.breakpoint.name);
        for (const BreakCondition& c : a.breakpoint.conditions) {
          list.AddCondition(list.size() - 1, c);
        }
        return kCliOk;
      }
      case CliAction::kBreakpoints:
        PrintBreakpoints();
        return kCliOk;
      case CliAction::kWatchpoints:
        PrintWatchpoints();
        return kCliOk;
      case CliAction::kWristappLimits: {
        const int result = wristapps_->CheckWristappLimits();
        for (const std::string& line : wristapps_->text()) std::fprintf(out_, "%s\n", line.c_str());
        return result == 0 ? kCliOk : kCliError;
      }
      case CliAction::kWristappStop:
        SetWristappStop(a);
        return kCliOk;
      case CliAction::kWristappGrid:
        PrintWristappGrid();
        return kCliOk;
      case CliAction::kWristappReport:
        PrintLines(WristappReportLines(*machine_));
        return kCliOk;
      case CliAction::kDisassemble: {
        Disassembler disassembler(machine_->bus(), machine_->instruction_table(), labels_);
        DisassemblyRange range;
        range.start = static_cast<int>(a.address);
        range.end = static_cast<int>(a.end_address);
        PrintLines(DisassemblyListing(disassembler, labels_, range));
        return kCliOk;
      }
    }
    return kCliOk;
  }

  // The page as the viewer shows it, under its header, with each colour code
  // in braces.
  void PrintDump(Viewer viewer, const CliAction& a) {
    const int base = static_cast<int>(a.address) & 0xFF00;
    PageBytes page;
    ReadPage(*machine_, viewer, base, page);
    std::fprintf(out_, "%.*s\n", static_cast<int>(kDumpHeader.size()), kDumpHeader.data());
    for (const std::string& line : PageDumpLines(page, base, a.character_set)) {
      std::fprintf(out_, "%s\n", BracedColourCodes(line).c_str());
    }
  }

  int SaveRangeToFile(Viewer viewer, const CliAction& a) {
    const SaveRange range{static_cast<int>(a.address), static_cast<int>(a.end_address)};
    const std::string error = SaveWholeFile(a.file, SaveBytes(*machine_, viewer, range));
    if (error.empty()) return kCliOk;
    messages_.Error(error);
    return kCliError;
  }

  int PrintSystemVariables(const std::string& file) {
    SystemVariables variables;
    if (!variables.Load(file)) {
      messages_.Error(kSystemConfigOpenError);
      return kCliError;
    }
    variables.Refresh(*machine_);
    std::fputs(variables.SaveText().c_str(), out_);
    return kCliOk;
  }

  // --trace FILE starts a file, --trace off (no file) ends it.
  int StartTrace(const std::string& file) {
    if (!EndTrace()) return kCliError;
    if (file.empty()) return kCliOk;
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (!f) {
      messages_.Error("Could not write the trace file " + file);
      return kCliError;
    }
    trace_file_name_ = file;
    trace_file_ =
        std::make_unique<TraceFile>(f, machine_->bus(), machine_->instruction_table(), labels_);
    TraceLog& trace = machine_->debug().trace();
    trace.SetSink(trace_file_.get());
    trace.SetActive(true);
    return kCliOk;
  }

  // False (with the error shown) when the file could not be written whole.
  bool EndTrace() {
    if (!trace_file_) return true;
    TraceLog& trace = machine_->debug().trace();
    trace.SetActive(false);
    trace.SetSink(nullptr);
    const bool ok = trace_file_->Close();
    trace_file_.reset();
    if (!ok) messages_.Error("Could not write the trace file " + trace_file_name_);
    return ok;
  }

  int StepOut() {
    CallStack& calls = machine_->debug().call_stack();
    if (calls.depth() == 0) {
      messages_.Info(kNoFrameToStepOut);
      return kCliOk;
    }
    // The runs RunBounded makes between button events all wait for the frame.
    calls.StopBelowDepth(calls.depth());
    const int status = RunBounded(RunMode::kUntil, kNoStopAddress, kNoTarget, kNoTicks);
    calls.CancelStop();
    return status;
  }

  // Newest frame first, as the CPU window lists them.
  void PrintCallStack() {
    const CallStack& calls = machine_->debug().call_stack();
    for (int i = calls.depth() - 1; i >= 0; --i) {
      std::fprintf(out_, "%s\n", CallFrameText(calls.frame(i), labels_).c_str());
    }
  }

  void PrintLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) std::fprintf(out_, "%s\n", line.c_str());
  }

  void SetWristappStop(const CliAction& a) {
    switch (a.wristapp_stop) {
      case CliAction::kStopState:
        monitor_->SetStateNumber(a.stop_value);
        monitor_->SetStateStop(true);
        break;
      case CliAction::kStopEvent:
        monitor_->SetEventCode(static_cast<uint8_t>(a.stop_value));
        monitor_->SetEventStop(true);
        break;
      case CliAction::kStopBackground:
        monitor_->SetBackgroundStop(true);
        break;
      case CliAction::kStopOff:
        monitor_->UntickAll();
        break;
    }
  }

  // The Current Wristapp window's grid, a row a line.
  void PrintWristappGrid() {
    const auto values = CurrentWristappValues(*machine_);
    for (int row = 0; row < kCurrentWristappRows; ++row) {
      const CurrentWristappRow& texts = kCurrentWristappRowTexts[row];
      std::fprintf(out_, "%s | %s | %s\n", texts.description, texts.type, values[row].c_str());
    }
  }

  // The manager refuses some files without a word, its list showing what was
  // added; a script has no list to look at, so those refusals are errors too.
  int AddWristapp(const std::string& file) {
    // The open dialog only offers files that exist; a name on the command
    // line may not.
    if (!disk_.ReadFile(file)) {
      messages_.Error("Could not read " + file);
      return kCliError;
    }
    if (wristapps_->AddWristappFile(FullPath(file))) return kCliOk;
    if (!messages_.error_shown()) {
      messages_.Error(
          "The wristapp was not added: its .app lacks Name, PAR or CODE, or the check word "
          "of its code (bytes 5-6) is 0");
    }
    return kCliError;
  }

  int ChoosePeriodicTask(const std::string& file) {
    if (!disk_.ReadFile(file)) {
      messages_.Error("Could not read " + file);
      return kCliError;
    }
    wristapps_->ChoosePeriodicTaskFile(FullPath(file));
    if (messages_.error_shown()) return kCliError;
    const TPeriodicTaskInfo& task = wristapps_->task();
    if (task.Name.empty() || task.CodeFile.empty()) {
      messages_.Error("The periodic task was not read: its .tsk lacks Name or CODE");
      return kCliError;
    }
    return kCliOk;
  }

  // The loaded notice's steps that are due: one per whole second of emulated
  // time since the install, applied between runs as the button events are.
  void ApplyDueNoticeSteps() {
    LoadedNotice& notice = wristapps_->notice();
    while (notice.visible() && notice.NextStepMs() <= state().time_ms) notice.Step();
  }

  double NextNoticeStepMs() {
    LoadedNotice& notice = wristapps_->notice();
    return notice.visible() ? notice.NextStepMs() : kNoTarget;
  }

  int SchedulePress(const CliAction& a) {
    if (a.ms < state().time_ms) {
      std::fputs(CliUsageErrorLine(a.text + ": the emulated time is already " +
                                   MsText(state().time_ms) + " ms, past the press")
                     .c_str(),
                 stderr);
      return kCliUsage;
    }
    button_events_.push_back({a.ms, a.button, true});
    button_events_.push_back({a.ms + a.hold_ms, a.button, false});
    std::stable_sort(
        button_events_.begin(), button_events_.end(),
        [](const ButtonEvent& x, const ButtonEvent& y) { return x.time_ms < y.time_ms; });
    return kCliOk;
  }

  // The link's own error boxes say what went wrong during a transfer.
  int GetFromWatch(bool rom) {
    if (!link_->attached() && !link_->RefreshWatchDevice()) {
      messages_.Error(kNoWatchText);
      return kCliError;
    }
    const bool done = rom ? link_->GetRomFromWatch() : link_->GetStateFromWatch();
    return done ? kCliOk : kCliError;
  }

  int WritePng(const std::string& file) {
    if (WriteFacePng(*machine_, file)) return kCliOk;
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
      messages_.Error("Could not write the PNG picture, its folder " + folder.string() +
                      " does not exist: " + file);
    } else {
      messages_.Error("Could not write the PNG picture " + file);
    }
    return kCliError;
  }

  static constexpr double kNoTarget = std::numeric_limits<double>::infinity();
  static constexpr int64_t kNoTicks = std::numeric_limits<int64_t>::max();

  // Button events that are due are applied between runs: a run is cut at the
  // next event's time and resumed after it.
  void ApplyDueButtonEvents() {
    while (!button_events_.empty() && button_events_.front().time_ms <= state().time_ms) {
      const ButtonEvent& event = button_events_.front();
      if (event.down) {
        PressButton(machine_->ports(), event.button);
      } else {
        ReleaseButton(machine_->ports(), event.button);
      }
      button_events_.erase(button_events_.begin());
    }
  }

  // One run of the run loop towards its target, cut at the button events and
  // at the end of the current option's --limit-ms bound (shared by all the
  // runs of one option, the steps of --steps included).
  int RunBounded(RunMode mode, int stop_address, double target_ms, int64_t ticks) {
    const double limit_end = limit_end_ms_;
    int64_t ticks_left = ticks;
    watch_stopped_ = false;
    stopped_by_monitor_ = false;
    stopped_at_break_ = false;
    for (;;) {
      ApplyDueButtonEvents();
      double next_event = button_events_.empty() ? kNoTarget : button_events_.front().time_ms;
      run_->SetTimeLimit(std::min({target_ms, limit_end, next_event, NextNoticeStepMs()}));
      run_->SetTickLimit(ticks_left);
      const uint64_t before = TicksRun();
      const uint64_t breaks_before = run_->breakpoints().stops();
      const uint64_t monitor_stops = monitor_->stops();
      run_->RunUntil(mode, stop_address);
      // A step falls due only where the run was cut for it, at the first tick
      // at or past its time, even when the run's own end is there too.
      ApplyDueNoticeSteps();
      ticks_left -= static_cast<int64_t>(TicksRun() - before);
      if (messages_.error_shown()) return kCliError;
      // A watchpoint, a breakpoint and a monitor's stop may end the same run.
      const std::optional<WatchHit>& hit = machine_->debug().watchpoints().hit();
      if (hit) {
        std::fprintf(out_, "%s\n", WatchHitText(*hit).c_str());
        watch_stopped_ = true;
      }
      if (run_->breakpoints().stops() != breaks_before) PrintBreakStop();
      if (monitor_->stops() != monitor_stops) {
        std::fprintf(out_, "wristapp stop at PC=%04X\n", state().cpu.regs.pc);
        stopped_by_monitor_ = true;
      }
      // The option ends here; the next one follows.
      if (watch_stopped_ || stopped_by_monitor_ || stopped_at_break_) return kCliOk;
      if (!run_->time_limit_reached()) return kCliOk;  // stopped on its own
      const double now = state().time_ms;
      if (now >= target_ms) return kCliOk;
      if (now >= limit_end) return kCliLimit;
    }
  }

  uint64_t TicksRun() const {
    return static_cast<uint64_t>(run_->high_speed_ticks()) + run_->low_speed_ticks();
  }

  // The breakpoints that fired at the check that ended the run, in list order.
  void PrintBreakStop() {
    stopped_at_break_ = true;
    const BreakpointList& list = run_->breakpoints();
    for (int i = 0; i < list.size(); ++i) {
      if (list[i].fired) {
        std::fprintf(out_, "break %s at PC=%04X\n", list[i].name.c_str(), state().cpu.regs.pc);
      }
    }
  }

  // The Breakpoints window's lines: each breakpoint with its check box, and
  // its conditions below it.
  void PrintBreakpoints() {
    const BreakpointList& list = run_->breakpoints();
    for (int i = 0; i < list.size(); ++i) {
      const TBreakpoint& b = list[i];
      std::fprintf(out_, "[%c] %s\n", b.enabled ? 'x' : ' ', BreakpointText(b).c_str());
      for (int k = 0; k < b.condition_count; ++k) {
        std::fprintf(out_, "      [%c] %s\n", b.conditions[k].enabled ? 'x' : ' ',
                     ConditionText(b.conditions[k]).c_str());
      }
    }
  }

  void PrintWatchpoints() {
    const WatchpointList& list = machine_->debug().watchpoints();
    for (int i = 0; i < list.size(); ++i) {
      std::string text = WatchpointText(list.at(i));
      if (i == list.hit_index()) text = "[" + text + "]";
      std::fprintf(out_, "[%c] %s\n", list.at(i).enabled ? 'x' : ' ', text.c_str());
    }
  }

  void PrintRegisters() {
    const CpuState& c = state().cpu;
    const RegisterFile& r = c.regs;
    auto bit = [&r](int n) { return (r.sc >> n) & 1; };
    std::fprintf(out_, "PC=%04X SP=%04X BA=%02X%02X HL=%02X%02X IX=%04X IY=%04X\n", r.pc, r.sp, r.b,
                 r.a, r.h, r.l, r.ix, r.iy);
    std::fprintf(out_, "BR=%02X NB=%02X CB=%02X EP=%02X XP=%02X YP=%02X SC=%02X CC=%X\n", r.br,
                 r.nb, r.cb, r.ep, r.xp, r.yp, r.sc, r.cc & 0x0F);
    std::fprintf(out_, "Z=%d C=%d V=%d N=%d D=%d U=%d I=%d F0=%d F1=%d F2=%d F3=%d\n", bit(0),
                 bit(1), bit(2), bit(3), bit(4), bit(5), r.sc >> 6, r.cc & 1, (r.cc >> 1) & 1,
                 (r.cc >> 2) & 1, (r.cc >> 3) & 1);
    std::fprintf(out_, "halted=%d clocks=%d/%d time=%.6f ms %s\n", c.halted, c.clocks_done,
                 c.clocks_needed, state().time_ms,
                 machine_->HighSpeed() ? "high speed" : "low speed");
    Disassembler disassembler(machine_->bus(), machine_->instruction_table(), labels_);
    std::fprintf(out_, "%s\n", disassembler.DisassembleLine(r.pc).text.c_str());
  }

  const CliOptions& options_;
  std::FILE* out_;
  CliMessages messages_;
  HeadlessRunHost host_;
  Labels labels_;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<RunControl> run_;
  // Closed before the machine goes: the audio thread reads the buzzer's side.
  std::unique_ptr<SoundOutput> sound_;
  std::unique_ptr<WatchLink> link_;
  std::vector<ButtonEvent> button_events_;
  DiskFileSystem disk_;
  NoFileChooser no_chooser_;
  std::unique_ptr<WristappManager> wristapps_;
  std::unique_ptr<CurrentWristappMonitor> monitor_;
  bool stopped_by_monitor_ = false;  // the last run ended at a monitor's stop
  double limit_ms_ = kDefaultLimitMs;
  double limit_end_ms_ = 0;        // where the current option's runs end at the latest
  bool stopped_at_break_ = false;  // the last run ended at a breakpoint
  bool watch_stopped_ = false;     // the last run was stopped by a watchpoint
  std::unique_ptr<TraceFile> trace_file_;
  std::string trace_file_name_;
};

}  // namespace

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
