// The options of orvane-cli, one row each in kOptions below: its name, the
// syntax of its argument, its role, the parser of its argument, the numbers
// it takes, its handler and its help text.
//
// To add an option, add its row to kOptions, where --help is to list it:
//   - role: kRuns for a run whose end the program finds (bounded by
//     --limit-ms, or by its default without one), kRunsFor for a run of a
//     length the option names (bounded only by --limit-ms), kLooks for what
//     only prints or writes out (it still runs after a run stopped at its
//     limit), kSets otherwise;
//   - parser: reuse one of cli_parsers.h (ParseCount, ParseMs, ParseAddress,
//     ParseRange, ParseFile, ...), or write one there on top of
//     core/number_parse.h, with a field of CliAction (cli_options.h) for what it
//     reads if none fits;
//   - handler: write it beside the others; it acts through the CliRunner
//     (cli_runner.h): the emulator, the output, the messages, and RunBounded
//     for anything that runs the machine;
//   - help: everything the option does.
// Then test it through the program in tests/app and add its line to the
// options table of docs/cli.md.
// Everything the parser can check is checked before the first action runs;
// the help text, its ranges and the list of looking options come from here.
#include "app/cli_options.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "app/cli_parsers.h"
#include "app/cli_runner.h"
#include "app/cli_script.h"
#include "core/watch_time.h"
#include "cpu/disassembler.h"
#include "devices/buzzer/sound_output.h"
#include "devices/display/face_output.h"
#include "devices/display/face_text.h"
#include "link/watch_link.h"
#include "machine/debug/breakpoint_text.h"
#include "machine/debug/debug_text.h"
#include "machine/debug/line_table.h"
#include "machine/inspect/system_variables.h"
#include "machine/inspect/viewer_edits.h"
#include "machine/inspect/viewer_pages.h"
#include "platform/file_save.h"
#include "wristapp/current_wristapp.h"
#include "wristapp/disassembly_listing.h"
#include "wristapp/source_lines.h"
#include "wristapp/wristapp_manager.h"
#include "wristapp/wristapp_monitor.h"
#include "wristapp/wristapp_report.h"

namespace orvane {

namespace {

// The handlers, one per row below; each returns a CliStatus.

void PrintLines(CliRunner& runner, const std::vector<std::string>& lines) {
  // Each text gets its newline here, so the lines passed in must come without one. The output goes
  // to the runner's stream rather than straight to stdout, and an empty list prints nothing.
  for (const std::string& line : lines) std::fprintf(runner.out(), "%s\n", line.c_str());
}

// Restores the whole machine from the file. When that fails, an error box already shown is enough
// and is not repeated; otherwise ReadProblem is asked for the reason and the message is made here.
// Either way the status is kCliError, so a failed load is never taken for a success.
int LoadState(CliRunner& runner, const CliAction& a) {
  if (runner.machine().LoadState(a.file)) return kCliOk;
  if (!runner.messages().error_shown()) {
    // The reason may come back empty, for which case the text below ends after the file name
    // instead of with a dangling ": ".
    const std::string reason = runner.ReadProblem(a.file);
    runner.messages().Error("Could not read " + a.file + (reason.empty() ? "" : ": " + reason));
  }
  return kCliError;
}

// Only the status is decided here. No message is written on failure, unlike in LoadState, so a
// change to how SaveState reports its problems shows directly in what the user sees.
int SaveState(CliRunner& runner, const CliAction& a) {
  return runner.machine().SaveState(a.file) ? kCliOk : kCliError;
}

// The tick count is the one end condition given: no stop address and no target time. As the row's
// role is kRunsFor, the default bound of the open-ended runs does not apply, and a run of N ticks
// is cut short only by a stop check or an explicit --limit-ms.
int RunTicks(CliRunner& runner, const CliAction& a) {
  return runner.RunBounded(RunMode::kUntil, kNoStopAddress, CliRunner::kNoTarget, a.count);
}

// RunBounded takes a target on the emulated clock, not a length, so the length is added to the
// time now. With the clock at 1500 ms, --run-ms 250.5 gives the target 1750.5. The sum is made
// when the option is reached, since the runs before it have moved the clock by then.
int RunMs(CliRunner& runner, const CliAction& a) {
  return runner.RunBounded(RunMode::kUntil, kNoStopAddress, runner.state().time_ms + a.ms,
                           CliRunner::kNoTicks);
}

// A Single Step is a run that lasts while PC keeps the value it has at the start of the step. PC
// is therefore read again on each pass; reading it once before the loop would make every later
// step wait on the first address. Each step is a RunBounded call of its own, with neither a target
// time nor a tick count.
int Steps(CliRunner& runner, const CliAction& a) {
  for (int64_t i = 0; i < a.count; ++i) {
    const int status = runner.RunBounded(RunMode::kWhile, runner.state().cpu.regs.pc,
                                         CliRunner::kNoTarget, CliRunner::kNoTicks);
    // A watchpoint, a breakpoint or a monitor's stop ends the option.
    if (status != kCliOk || runner.stopped_by_check()) return status;
  }
  // Reached when all N steps were made. A stop by a check returns from inside the loop, also with
  // kCliOk, because such a stop ends this option but not the command line.
  return kCliOk;
}

// The parser has already limited the address to the range of the row, so the cast to int loses
// nothing. The program decides when this run ends, which is why the row has the role kRuns and
// gets the default bound when no --limit-ms was given.
int UntilPc(CliRunner& runner, const CliAction& a) {
  return runner.RunBounded(RunMode::kUntil, static_cast<int>(a.address), CliRunner::kNoTarget,
                           CliRunner::kNoTicks);
}

// Books a press for the runs that follow; nothing runs here. The time is absolute emulated time,
// as in MODE@2000:50 for a press at 2000 ms held for 50 ms. Whether it has passed cannot be known
// while the line is parsed, because earlier runs and loaded states set the clock, so this one
// usage error can appear after other options have acted.
int Press(CliRunner& runner, const CliAction& a) {
  const double now = runner.state().time_ms;
  // A press at exactly the present time is still accepted: with the clock at 2000 ms, MODE@2000 is
  // booked and MODE@1999 is refused.
  if (a.ms < now) {
    std::fputs(CliUsageErrorLine(a.text + ": the emulated time is already " +
                                 CliRunner::MsText(now) + " ms, past the press")
                   .c_str(),
               stderr);
    // The status is that of bad usage, the same as for a line that failed to parse, though the
    // options before this one have already taken effect.
    return kCliUsage;
  }
  runner.PressButtonAt(a.button, a.ms, a.hold_ms);
  return kCliOk;
}

// This is a setting of the run control, not a run. It holds for the runs after it and does nothing
// for those already made, so its place on the command line matters. The handlers for the log and
// the two run loops work in the same way.
int Realtime(CliRunner& runner, const CliAction&) {
  runner.run().SetRealTime(true);
  return kCliOk;
}

int Log(CliRunner& runner, const CliAction&) {
  runner.run().SetLogActive(true);
  return kCliOk;
}

// This handler and Fast set the same switch to opposite values, so the one that came last before a
// run decides which loop that run uses. Both loops must give the same states, stop ticks and
// times; a change to one that shows in a saved state breaks the comparison the help text promises.
int ClockByClock(CliRunner& runner, const CliAction&) {
  runner.run().SetClockByClock(true);
  return kCliOk;
}

int Fast(CliRunner& runner, const CliAction&) {
  runner.run().SetClockByClock(false);
  return kCliOk;
}

// Takes up to N steps back through the history that --log keeps. Running out of history is not an
// error here: the status is kCliOk in every case, and the options after it go on from wherever the
// steps ended.
int StepBack(CliRunner& runner, const CliAction& a) {
  // Step Backwards says "Not enough data to go further" when the history is
  // empty; once is enough.
  RunControl& run = runner.run();
  for (int64_t i = 0; i < a.count; ++i) {
    // The count is read before the step. A step that uses up the last entry has still succeeded,
    // so only a call that starts with an empty history is the final one. With no history and N =
    // 5, the first call prints the message and the other four are not made.
    const bool last = run.history().count() == 0;
    run.StepBackwards();
    if (last) break;
  }
  return kCliOk;
}

// Prints four lines of registers, flags, CPU state and time, then the instruction at PC. It reads
// the state without running anything, so it can follow a run stopped at its limit and show where
// that happened.
int PrintRegisters(CliRunner& runner, const CliAction&) {
  std::FILE* out = runner.out();
  const CpuState& c = runner.state().cpu;
  const RegisterFile& r = c.regs;
  // Gives one flag of SC as 0 or 1. SC = C5 is 1100 0101 in binary, so bits 0 and 2 print as Z=1
  // and V=1, bits 1, 3, 4 and 5 as 0, and the two top bits, taken by sc >> 6 below, as I=3.
  auto bit = [&r](int n) { return (r.sc >> n) & 1; };
  std::fprintf(out, "PC=%04X SP=%04X BA=%02X%02X HL=%02X%02X IX=%04X IY=%04X\n", r.pc, r.sp, r.b,
               r.a, r.h, r.l, r.ix, r.iy);
  // CC is masked to its low four bits, the ones the next line prints singly as F0 to F3, so its
  // one hexadecimal digit and those four flags agree: CC=A goes with F0=0 F1=1 F2=0 F3=1.
  std::fprintf(out, "BR=%02X NB=%02X CB=%02X EP=%02X XP=%02X YP=%02X SC=%02X CC=%X\n", r.br, r.nb,
               r.cb, r.ep, r.xp, r.yp, r.sc, r.cc & 0x0F);
  std::fprintf(out, "Z=%d C=%d V=%d N=%d D=%d U=%d I=%d F0=%d F1=%d F2=%d F3=%d\n", bit(0), bit(1),
               bit(2), bit(3), bit(4), bit(5), r.sc >> 6, r.cc & 1, (r.cc >> 1) & 1,
               (r.cc >> 2) & 1, (r.cc >> 3) & 1);
  std::fprintf(out, "halted=%d clocks=%d/%d time=%.6f ms %s\n", c.halted, c.clocks_done,
               c.clocks_needed, runner.state().time_ms,
               runner.machine().HighSpeed() ? "high speed" : "low speed");
  // The instruction is decoded from the bus as it stands now, so bytes changed by --poke or by the
  // program show in the listing. The labels come from the runner, which gives the same names here
  // as in --call-stack and --disassemble.
  Disassembler disassembler(runner.machine().bus(), runner.machine().instruction_table(),
                            runner.labels());
  // The lookup is taken at the moment of printing and not kept, because a table with a code image
  // beside it names lines only while that image runs. An older lookup could name the source of a
  // wristapp that is no longer there.
  const LineLookup lines = runner.emulator().source_lines().Now();
  std::fprintf(out, "%s%s\n", disassembler.DisassembleLine(r.pc).text.c_str(),
               SourceLineComment(r.pc, &lines).c_str());
  return kCliOk;
}

// The picture is made in full before the disk is touched. The save hands back its reason for
// failing instead of showing it, so the message with the file's name has to be made here.
int LcdPng(CliRunner& runner, const CliAction& a) {
  const FileSaved saved = runner.disk().Save(a.file, FacePng(runner.machine()));
  if (saved.ok()) return kCliOk;
  runner.messages().Error("Could not write the PNG picture " + a.file + ": " + saved.reason);
  return kCliError;
}

int LcdText(CliRunner& runner, const CliAction&) {
  std::fputs(FaceTextArt(runner.machine().lcd()).c_str(), runner.out());
  return kCliOk;
}

// The hour, minute and second come from ParseTime, which has checked the argument before the first
// action runs, so no range is tested here. The time is written into the machine's state at once;
// no run is needed for it to take effect.
int SetTime(CliRunner& runner, const CliAction& a) {
  SetWatchTime(runner.state(), a.hour, a.minute, a.second);
  return kCliOk;
}

// Sets the bound for the runs after it and does not touch the emulated clock. The bound belongs to
// each run and is not shared among them: with --limit-ms 1000, two later runs may take up to 1000
// ms each.
int LimitMs(CliRunner& runner, const CliAction& a) {
  runner.SetLimit(a.ms);
  return kCliOk;
}

// The page as the viewer shows it, under its header, with each colour code
// in braces.
int PrintDump(CliRunner& runner, Viewer viewer, const CliAction& a) {
  // Clearing the low eight bits gives the start of the 256-byte page that holds the address: F0A5
  // becomes F000. The page is read and its lines are numbered from this same base, so the two must
  // not be computed apart.
  const int base = static_cast<int>(a.address) & 0xFF00;
  PageBytes page;
  ReadPage(runner.machine(), viewer, base, page);
  // The precision is passed along with the pointer because the header is printed by its size and
  // need not end in a zero byte.
  std::fprintf(runner.out(), "%.*s\n", static_cast<int>(kDumpHeader.size()), kDumpHeader.data());
  for (const std::string& line : PageDumpLines(page, base, a.character_set)) {
    std::fprintf(runner.out(), "%s\n", BracedColourCodes(line).c_str());
  }
  return kCliOk;
}

int Dump(CliRunner& runner, const CliAction& a) { return PrintDump(runner, Viewer::kMemory, a); }

int EepromDump(CliRunner& runner, const CliAction& a) {
  return PrintDump(runner, Viewer::kEeprom, a);
}

// The flags gather over all the runs since the last clearing. With this option between two runs, a
// --dump after the second shows what that run touched, without the marks of the first.
int ClearAccess(CliRunner& runner, const CliAction&) {
  runner.machine().bus().ClearAccessFlags();
  return kCliOk;
}

// The shared body of --save-memory and --save-eeprom, which differ only in the viewer whose bytes
// are read. Both ends of the range are included: F000..F0FF writes 256 bytes. SaveWholeFile
// returns its error as text, and an empty text means the file was written.
int SaveRangeToFile(CliRunner& runner, Viewer viewer, const CliAction& a) {
  const SaveRange range{static_cast<int>(a.address), static_cast<int>(a.end_address)};
  const std::string error =
      SaveWholeFile(runner.disk(), a.file, SaveBytes(runner.machine(), viewer, range));
  if (error.empty()) return kCliOk;
  runner.messages().Error(error);
  return kCliError;
}

int SaveMemory(CliRunner& runner, const CliAction& a) {
  return SaveRangeToFile(runner, Viewer::kMemory, a);
}

int SaveEeprom(CliRunner& runner, const CliAction& a) {
  return SaveRangeToFile(runner, Viewer::kEeprom, a);
}

// Serves both --poke and --eeprom-poke; the parser of the row has set a.eeprom, which picks the
// memory written to. Changing what one option does here changes the other as well.
int Poke(CliRunner& runner, const CliAction& a) {
  // The line was checked before anything ran: every byte lands.
  const Viewer viewer = a.eeprom ? Viewer::kEeprom : Viewer::kMemory;
  // The bytes go to consecutive addresses in the order typed, so F015=30,45 writes 30 to F015 and
  // then 45 to F016. The order counts where a register has a side effect when written.
  for (size_t i = 0; i < a.bytes.size(); ++i) {
    WriteTypedByte(runner.machine(), viewer, static_cast<int>(a.address + static_cast<int64_t>(i)),
                   a.bytes[i]);
  }
  return kCliOk;
}

// The variables live in a local object, so each use of the option reads its configuration file
// afresh. The order matters: Load brings the descriptions, Refresh fills in the values from the
// machine, and only then does SaveText have something current to print.
int PrintSystemVariables(CliRunner& runner, const CliAction& a) {
  SystemVariables variables;
  if (!variables.Load(runner.disk(), a.file)) {
    // The same size limit as for text files is given to ReadProblem, so that a file refused for
    // its length can be told apart from one that cannot be opened. LoadLines asks in the same way.
    const std::string reason = runner.ReadProblem(a.file, kTextFileLimit);
    runner.messages().Error(std::string(kSystemConfigOpenError) + ": " + a.file +
                            (reason.empty() ? "" : ": " + reason));
    return kCliError;
  }
  variables.Refresh(runner.machine());
  std::fputs(variables.SaveText().c_str(), runner.out());
  return kCliOk;
}

int AddWatchpoint(CliRunner& runner, const CliAction& a) {
  // The line was checked before anything ran; only a full list is left.
  const std::string error = runner.machine().debug().watchpoints().Add(a.watch);
  // a.text is the option with its argument as typed, such as "--watch w:F040", so the message
  // shows which of several watchpoints did not fit.
  if (!error.empty()) runner.messages().Error(a.text + ": " + error);
  return error.empty() ? kCliOk : kCliError;
}

// Lists the watchpoints in list order. The box in front and the brackets around the text are
// independent: the box shows whether the entry is enabled, the brackets mark the entry that
// stopped the last run. When no index equals hit_index, no line gets brackets.
int PrintWatchpoints(CliRunner& runner, const CliAction&) {
  const WatchpointList& list = runner.machine().debug().watchpoints();
  for (int i = 0; i < list.size(); ++i) {
    std::string text = WatchpointText(list.at(i));
    if (i == list.hit_index()) text = "[" + text + "]";
    std::fprintf(runner.out(), "[%c] %s\n", list.at(i).enabled ? 'x' : ' ', text.c_str());
  }
  return kCliOk;
}

// --trace FILE starts a file, --trace off (no file) ends it.
int Trace(CliRunner& runner, const CliAction& a) { return runner.StartTrace(a.file); }

// --record-wav and --record-gif FILE start a recording, off ends it.
int RecordWav(CliRunner& runner, const CliAction& a) {
  // An empty file name stands for "off", as with --trace, so the same call both starts and ends a
  // recording. The kind passed here is all that separates this option from --record-gif; the
  // errors and the status come from StartRecording.
  return runner.StartRecording(CliRecording::kSound, a.file);
}

int RecordGif(CliRunner& runner, const CliAction& a) {
  return runner.StartRecording(CliRecording::kFace, a.file);
}

// Unlike the other run options this one goes through the driver, which must first find a frame to
// leave. Having none is a normal answer, not a failure: the text is shown as information, nothing
// runs, and the status stays kCliOk.
int StepOut(CliRunner& runner, const CliAction&) {
  RunOutcome outcome;
  if (!runner.driver().StepOut(outcome)) {
    runner.messages().Info(kNoFrameToStepOut);
    return kCliOk;
  }
  // The driver's outcome is turned into a status by the runner. The outcome must not be read when
  // StepOut returned false, since no run was made to fill it in.
  return runner.Outcome(outcome);
}

// Newest frame first, as the CPU window lists them.
int PrintCallStack(CliRunner& runner, const CliAction&) {
  const CallStack& calls = runner.machine().debug().call_stack();
  const LineLookup lines = runner.emulator().source_lines().Now();
  // Frame 0 is the oldest, so counting down from depth - 1 puts the newest on top. With a depth of
  // 3 the frames print in the order 2, 1, 0, and with a depth of 0 the loop is not entered and
  // nothing is printed.
  for (int i = calls.depth() - 1; i >= 0; --i) {
    std::fprintf(runner.out(), "%s\n",
                 CallFrameText(calls.frame(i), runner.labels(), &lines).c_str());
  }
  return kCliOk;
}

// Adds the table to those already loaded, which is why the option may be repeated. A failure is
// reported with the file's name and, when ReadProblem knows one, the reason.
int LoadLines(CliRunner& runner, const CliAction& a) {
  if (runner.emulator().source_lines().Add(a.file)) return kCliOk;
  const std::string reason = runner.ReadProblem(a.file, kTextFileLimit);
  runner.messages().Error("Could not read the line table " + a.file +
                          (reason.empty() ? "" : ": " + reason));
  return kCliError;
}

// One handler for both --who-wrote options. The parser's a.eeprom chooses the record that is asked
// and the "E:" before the address, so EEPROM byte 0123 prints as "E:0123" and cannot be mistaken
// for CPU address 0123.
int WhoWrote(CliRunner& runner, const CliAction& a) {
  const DebugAids& debug = runner.machine().debug();
  const int address = static_cast<int>(a.address);
  const int writer = a.eeprom ? debug.LastEepromWriter(address) : debug.LastWriter(address);
  std::fprintf(runner.out(), "%s%04X %s\n", a.eeprom ? "E:" : "", address,
               WrittenByText(writer, runner.labels()).c_str());
  return kCliOk;
}

// The records are of the debugging aids, not of the machine: forgetting them changes no byte of
// memory. It makes a later --who-wrote answer for the runs made since this point.
int ForgetWriters(CliRunner& runner, const CliAction&) {
  runner.machine().debug().ClearLastWriters();
  return kCliOk;
}

int Sound(CliRunner& runner, const CliAction&) {
  // A missing sound card is only a message; pacing then keeps to the steady
  // clock. Once open, the sound played paces --realtime.
  runner.emulator().sound().OpenSound();
  return kCliOk;
}

// The link's own error boxes say what went wrong during a transfer.
int GetFromWatch(CliRunner& runner, bool rom) {
  // The shared body of --get-rom and --get-state. A watch already attached is used as it is;
  // otherwise one search is made, and only if that finds none does the option fail, before any
  // transfer has begun.
  WatchLink& link = runner.emulator().watch_link();
  if (!link.attached() && !link.RefreshWatchDevice()) {
    runner.messages().Error(kNoWatchText);
    return kCliError;
  }
  const bool done = rom ? link.GetRomFromWatch() : link.GetStateFromWatch();
  // The runner is told of a new ROM only after a complete transfer, because this is what lets a
  // line that started without a ROM image go on to options that need one. Fetching the state does
  // not count as getting a ROM.
  if (done && rom) runner.RomGot();
  return done ? kCliOk : kCliError;
}

int GetRom(CliRunner& runner, const CliAction&) { return GetFromWatch(runner, true); }

int GetState(CliRunner& runner, const CliAction&) { return GetFromWatch(runner, false); }

// The manager's own error boxes say what went wrong with a file; the
// driver's text covers the refusals it makes without a word.
int AddWristapp(CliRunner& runner, const CliAction& a) {
  // The driver returns an empty text on success. A refusal may already have been shown by the
  // manager's own box, so the returned text is printed only when no error has been, which keeps
  // one failure from giving two messages.
  const std::string error = runner.driver().AddWristapp(a.file);
  if (error.empty()) return kCliOk;
  if (!runner.messages().error_shown()) runner.messages().Error(error);
  return kCliError;
}

// Here a shown error decides before the returned text does: even with an empty text, an error box
// means the status kCliError. The text itself is printed only in the case where no box has
// appeared.
int ChoosePeriodicTask(CliRunner& runner, const CliAction& a) {
  const std::string error = runner.driver().ChoosePeriodicTask(a.file);
  if (runner.messages().error_shown()) return kCliError;
  if (error.empty()) return kCliOk;
  runner.messages().Error(error);
  return kCliError;
}

// Only the status is made here: a failed installation gives kCliError without a message of this
// handler's own. The later steps of the loaded notice need emulated time, so they happen during
// the runs that follow and not in this call.
int LoadWristapps(CliRunner& runner, const CliAction&) {
  return runner.emulator().wristapps().InstallWristapps() ? kCliOk : kCliError;
}

// Handles both --wristapp-limits and its short form --limits. The check has to come first, as it
// makes the text printed after it. The text is printed whatever the result, so a line that fails
// with kCliError still shows which limit was passed.
int WristappLimits(CliRunner& runner, const CliAction&) {
  WristappManager& wristapps = runner.emulator().wristapps();
  const int result = wristapps.CheckWristappLimits();
  PrintLines(runner, wristapps.text());
  return result == 0 ? kCliOk : kCliError;
}

// Ticks one box of the monitor, or unticks all. For a state or an event the number is set before
// the box is ticked, so the stop is not switched on while it still holds an earlier number. Other
// boxes are left alone, so repeating the option with different kinds adds stops together.
int WristappStop(CliRunner& runner, const CliAction& a) {
  CurrentWristappMonitor& monitor = runner.emulator().monitor();
  switch (a.wristapp_stop) {
    case CliAction::kStopState:
      monitor.SetStateNumber(a.stop_value);
      monitor.SetStateStop(true);
      break;
    case CliAction::kStopEvent:
      // The value was parsed from the event list and is a single byte, which makes the narrowing
      // harmless. A code wider than eight bits would be cut here without a word.
      monitor.SetEventCode(static_cast<uint8_t>(a.stop_value));
      monitor.SetEventStop(true);
      break;
    case CliAction::kStopBackground:
      monitor.SetBackgroundStop(true);
      break;
    case CliAction::kStopOff:
      monitor.UntickAll();
      break;
  }
  return kCliOk;
}

// The Current Wristapp window's grid, a row a line.
int PrintWristappGrid(CliRunner& runner, const CliAction&) {
  // The values are computed once, before the loop, and matched with the descriptions by row
  // number. The two arrays must therefore keep the same order and the same number of rows; a row
  // added to one alone would put values beside the wrong names.
  const auto values = CurrentWristappValues(runner.machine());
  for (int row = 0; row < kCurrentWristappRows; ++row) {
    const CurrentWristappRow& texts = kCurrentWristappRowTexts[row];
    std::fprintf(runner.out(), "%s | %s | %s\n", texts.description, texts.type,
                 values[row].c_str());
  }
  return kCliOk;
}

int WristappReport(CliRunner& runner, const CliAction&) {
  PrintLines(runner, WristappReportLines(runner.machine()));
  return kCliOk;
}

// The labels are given twice: to the disassembler for the names inside the instructions, and to
// the listing for the label lines between them. The end address is included, so an instruction
// that starts exactly at END is still listed.
int Disassemble(CliRunner& runner, const CliAction& a) {
  Disassembler disassembler(runner.machine().bus(), runner.machine().instruction_table(),
                            runner.labels());
  DisassemblyRange range;
  range.start = static_cast<int>(a.address);
  range.end = static_cast<int>(a.end_address);
  PrintLines(runner, DisassemblyListing(disassembler, runner.labels(), range));
  return kCliOk;
}

int AddBreakpoint(CliRunner& runner, const CliAction& a) {
  BreakpointList& list = runner.run().breakpoints();
  list.Add(a.breakpoint.name);
  // The conditions go to the last entry, the one just added, so nothing may be added to the list
  // between the two steps. ParseCliOptions refuses a line with more --break options than the list
  // can hold, which is why no room is checked for here.
  for (const BreakCondition& c : a.breakpoint.conditions) list.AddCondition(list.size() - 1, c);
  return kCliOk;
}

// The arguments after "--" belong to the command line and not to one script, so every --script of
// the line receives the same ones. The script's result is returned as the status of this option.
int Script(CliRunner& runner, const CliAction& a) {
  return RunCliScript(runner, a.file, runner.script_args());
}

// The Breakpoints window's lines: each breakpoint with its check box, and its
// conditions below it.
int PrintBreakpoints(CliRunner& runner, const CliAction&) {
  // The list is that of the run control, the same one AddBreakpoint fills, so breakpoints added
  // earlier on the line appear here in the order they were given.
  const BreakpointList& list = runner.run().breakpoints();
  for (int i = 0; i < list.size(); ++i) {
    const TBreakpoint& b = list[i];
    std::fprintf(runner.out(), "[%c] %s\n", b.enabled ? 'x' : ' ', BreakpointText(b).c_str());
    // The loop ends at the number of conditions in use, not at the size of the array, whose
    // remaining entries hold nothing to show. A condition has a check box of its own, which can be
    // empty while its breakpoint is enabled.
    for (int k = 0; k < b.condition_count; ++k) {
      std::fprintf(runner.out(), "      [%c] %s\n", b.conditions[k].enabled ? 'x' : ' ',
                   ConditionText(b.conditions[k]).c_str());
    }
  }
  return kCliOk;
}

// The columns are name, argument, role, parser, number range, handler, help text and, on the two
// rows that save a range, true for a file name that follows as a second word. A row without an
// argument has nullptr for both its argument and its parser. The parser, the help text and the
// handlers all work from this table, so a changed range or role takes effect in each of them.
constexpr CliOption kOptions[] = {
    {"--load-state", "FILE", CliRole::kSets, ParseFile, kNoNumbers, LoadState,
     "load a state file (the whole machine, 35,872 bytes); a file that cannot be read, or "
     "a shorter one, is an error"},
    {"--save-state", "FILE", CliRole::kLooks, ParseFile, kNoNumbers, SaveState,
     "write the whole machine into a state file (35,872 bytes)"},
    {"--run-ticks", "N", CliRole::kRunsFor, ParseCount, kCounts, RunTicks,
     "run N scheduler ticks (32,768 to an emulated second) with the run loop, stop checks "
     "on: fewer only when a stop check ends the run; only an explicit --limit-ms bounds it"},
    {"--run-ms", "MS", CliRole::kRunsFor, ParseMs, kMilliseconds, RunMs,
     "run until MS more milliseconds of emulated time have passed (a fraction allowed); the "
     "run stops at the first tick boundary at or past that time. It runs its whole length "
     "unless a --limit-ms before it is shorter"},
    {"--steps", "N", CliRole::kRuns, ParseCount, kCounts, Steps,
     "N Single Steps: each runs until PC changes, so a HALT waits for its interrupt"},
    {"--until-pc", "HEX", CliRole::kRuns, ParseAddress, kAddresses, UntilPc,
     "run until PC equals the address HEX (hexadecimal, 0x allowed)"},
    {"--press", "NAME@MS[:HOLD]", CliRole::kSets, ParsePress, kMilliseconds, Press,
     "hold button NAME (MODE SET HOME L STOP START CW CCW, in any case) down from emulated "
     "time MS for HOLD ms (default 100). MS counts from the last reset, as the status bar "
     "shows it (a loaded state carries its own time); the runs after the option press and "
     "release the button at those times. A time that has already passed when the option "
     "is reached is a usage error"},
    {"--realtime", nullptr, CliRole::kSets, nullptr, kNoNumbers, Realtime,
     "pace the runs after it to real time (off by default in orvane-cli)"},
    {"--log", nullptr, CliRole::kSets, nullptr, kNoNumbers, Log,
     "Log Active on: the runs after it keep the step-back history (the last 512 "
     "instructions)"},
    {"--clock-by-clock", nullptr, CliRole::kSets, nullptr, kNoNumbers, ClockByClock,
     "the runs after it use the reference run loop, every tick through the clock scheduler "
     "one by one (as Clock Step does), instead of the fast path; both give the same states, "
     "stop ticks and times, so --save-state after each can be compared byte for byte"},
    {"--fast", nullptr, CliRole::kSets, nullptr, kNoNumbers, Fast,
     "the runs after it use the fast path again (the default): whole instructions at their "
     "completing clock, the devices brought along in one step, a halted watch carried to its "
     "next wake-up"},
    {"--step-back", "N", CliRole::kSets, ParseCount, kCounts, StepBack,
     "N Step Backwards through the history --log keeps; at the first step that cannot be "
     "taken it prints \"Not enough data to go further\" once and goes on with the next "
     "option (not an error)"},
    {"--regs", nullptr, CliRole::kLooks, nullptr, kNoNumbers, PrintRegisters,
     "print the registers (PC SP BA HL IX IY, then BR NB CB EP XP YP SC CC), the flags (Z C "
     "V N D U, the interrupt level I, F0-F3), whether the CPU is halted, the clocks done and "
     "needed of its current instruction, the emulated time, the CPU's speed, and the "
     "instruction at PC as the CPU window lists it (with the names of labels.cfg in the "
     "current directory), followed by \" ; FILE:LINE\", its source line, when a line table "
     "loaded with --lines names it"},
    {"--lcd-png", "FILE", CliRole::kLooks, ParseFile, kNoNumbers, LcdPng,
     "write the watch face as a 297 x 173 PNG picture, as the Main Display shows it (no "
     "display needed)"},
    {"--lcd-text", nullptr, CliRole::kLooks, nullptr, kNoNumbers, LcdText,
     "print the watch face as text: the upper matrix beside the six digits, the main matrix "
     "('#' lit, '.' unlit), and a line naming the indicators shown (L, A, P, looped arrow, "
     "crescent moon, hourglass, small triangle, stopwatch, alarm clock, musical note) and "
     "the lamp"},
    {"--set-time", "HH:MM:SS", CliRole::kSets, ParseTime, kNoNumbers, SetTime,
     "set the watch's time of day (00:00:00 to 23:59:59), as the Options dialog's Set Time "
     "does"},
    {"--limit-ms", "MS", CliRole::kSets, ParseMs, kMilliseconds, LimitMs,
     "bound of each later option that runs the machine, in emulated time, so no run can "
     "hang a script: a run that reaches it stops there, the options that look still run, "
     "the others are skipped, and the exit status is 3. Without it --until-pc, --steps and "
     "--step-out, whose end the program decides, are bounded at 600000 ms, and --run-ms and "
     "--run-ticks run their whole length"},
    {"--dump", "HEX[:big|:segment]", CliRole::kLooks, ParseMemoryPage, kAddresses, Dump,
     "print the 256-byte page holding address HEX as the Memory viewer shows it: its header "
     "and 16 lines, the characters in the small dot-matrix set (:big and :segment for the "
     "others), each cell after the colour code in braces of how the CPU touched it since "
     "the start or the last --clear-access ({15}86: 15 grey, never touched; 10 green, read; "
     "9 navy, fetched; 12 maroon, written; 11 teal, 14 olive, 13 purple and 8 black their "
     "mixtures). \"--\" and \"-\" stand where there is no byte. The "
     "pages are 0000-BF00, F000-FD00 and FF00"},
    {"--eeprom-dump", "HEX[:big|:segment]", CliRole::kLooks, ParseEepromPage, kEepromAddresses,
     EepromDump,
     "print the 256-byte EEPROM page holding address HEX as the EEPROM viewer shows it, as "
     "--dump does (every cell grey)"},
    {"--clear-access", nullptr, CliRole::kSets, nullptr, kNoNumbers, ClearAccess,
     "clear the access flags that --dump colours the cells by, as the Memory viewer does "
     "before each run or step while it is open"},
    {"--save-memory", "START..END FILE", CliRole::kLooks, ParseRange, kAddresses, SaveMemory,
     "write the bytes of CPU addresses START to END (both included, hexadecimal) into FILE, "
     "as the Memory viewer's Save does: unreadable addresses (C000-EFFF, FE00-FEFF, LCD RAM "
     "columns past 42, unimplemented SFR bits) give 0",
     true},
    {"--save-eeprom", "START..END FILE", CliRole::kLooks, ParseRange, kEepromAddresses, SaveEeprom,
     "write the EEPROM bytes START to END (both included, hexadecimal) into FILE, as the "
     "EEPROM viewer's Save does",
     true},
    {"--poke", "ADDR=BYTES", CliRole::kSets, ParseCpuPoke, kAddresses, Poke,
     "write BYTES (hexadecimal, separated by commas: F015=30,45) from the CPU address ADDR on, "
     "as typing them over in the Memory window does: each through the bus as the windows "
     "write (the registers' masks and side effects apply, LCD RAM shows on the face), none "
     "seen as an access of the program; who wrote them then answers \"typed over by hand\". "
     "Bytes in the ROM (0000-BFFF), where no memory is (C000-EFFF, FE00-FEFF), where --dump "
     "shows \"--\", or past FFFF are bad usage"},
    {"--eeprom-poke", "ADDR=BYTES", CliRole::kSets, ParseEepromPoke, kEepromAddresses, Poke,
     "the same into the EEPROM's contents, as typing them over in the EEPROM window does; "
     "past 7FFF is bad usage"},
    {"--system", "CFG", CliRole::kLooks, ParseFile, kNoNumbers, PrintSystemVariables,
     "print the variables that the System_Read.cfg file CFG describes with their values now, "
     "as the System window's \"Save to disk\" writes them: a line \"address,description,type,"
     "value\" for each variable, \"#\" and the title for each title"},
    {"--watch", "SPEC", CliRole::kSets, ParseCpuWatch, kAddresses, AddWatchpoint,
     "add a watchpoint on the CPU's addresses; SPEC is [r][w][x]:START[..END][=LO[..HI]] in "
     "hexadecimal (r read, w write, x instruction fetch; for example w:F040..F04F=10..1F): an "
     "access of those kinds to an address in the range, with a value in LO..HI if given, "
     "stops the run option in progress after that tick, prints \"watch r|w|x ADDR=VALUE at "
     "PC=XXXX\" (the access and the instruction that made it) and goes on with the next "
     "option; the exit status stays 0"},
    {"--watch-eeprom", "SPEC", CliRole::kSets, ParseEepromWatch, kEepromAddresses, AddWatchpoint,
     "the same over the EEPROM's addresses (r and w only): a byte the chip stores (at the "
     "STOP or START that commits a write) or loads to send; the stop prints the address as "
     "E:ADDR"},
    {"--watchpoints", nullptr, CliRole::kLooks, nullptr, kNoNumbers, PrintWatchpoints,
     "print the watchpoints as the Breakpoints window lists them, in list order: [x] or [ ] "
     "for enabled, then the watchpoint, in brackets for the one that stopped the last run"},
    {"--trace", "FILE|off", CliRole::kSets, ParseTrace, kNoNumbers, Trace,
     "write one line per instruction, and per interrupt taken, that the run options after it "
     "execute into FILE, as the Trace window shows them (address, bytes, text with the labels "
     "of labels.cfg, the registers before it, the label of its address and, when a line "
     "table loaded with --lines names it, its source line FILE:LINE), until --trace off "
     "(a file named off is written as ./off); a new --trace FILE ends the file before it"},
    {"--record-wav", "FILE|off", CliRole::kSets, ParseTrace, kNoNumbers, RecordWav,
     "record the watch's sound into FILE as a WAV file (44,100 Hz, unsigned 8-bit mono) from "
     "here to the end of the command line or to --record-wav off: 44.1 samples per ms of "
     "emulated time, made from the buzzer as the sound output makes its samples, with no sound "
     "card needed (no --sound) and all of an unpaced run's time recorded. The file appears "
     "whole when the recording ends; a new --record-wav FILE ends the one before. \"Could not "
     "write FILE: ...\" when libsndfile cannot be loaded or the file cannot be made (status 1 "
     "at once), or when writing fails during a run (the recording stops, the runs go on, the "
     "error shows at the end and the status is 1)"},
    {"--record-gif", "FILE|off", CliRole::kSets, ParseTrace, kNoNumbers, RecordGif,
     "record the watch face into FILE as an animated GIF that loops, from here to the end of "
     "the command line or to --record-gif off: the face as --lcd-png paints it, at the start, "
     "at every refresh point of the run loop (every 37.853 ms of emulated time or a little "
     "more) where it differs from the frame before, and at the end; each frame's delay is the "
     "emulated time it shows, in hundredths of a second with the remainder carried to the "
     "next. Files and errors as for --record-wav (giflib instead of libsndfile)"},
    {"--step-out", nullptr, CliRole::kRuns, nullptr, kNoNumbers, StepOut,
     "Step Out: run until the current frame of the call stack (a call, an INT or an "
     "interrupt) has returned, or the program has left it by moving SP above it; without "
     "one it prints \"Not inside a call or an interrupt\" and runs nothing"},
    {"--call-stack", nullptr, CliRole::kLooks, nullptr, kNoNumbers, PrintCallStack,
     "print the call stack as the CPU window lists it, newest frame first, one line each: "
     "the return address, the routine (its label or address; \"Vector NN\" or \"INT NN\" "
     "before it for an interrupt or an INT) and \"from\" the caller's address, followed by "
     "the caller's source line FILE:LINE when a line table loaded with --lines names it; "
     "nothing when no call is open"},
    {"--lines", "FILE", CliRole::kSets, ParseFile, kNoNumbers, LoadLines,
     "read a line table as s88asm --lines writes it (ADDR=FILE:LINE a line; repeat the "
     "option for more tables), so that --regs, --call-stack and --trace name the source "
     "line FILE:LINE of an address (the file's name without its folder). A table with its "
     "wristapp's or task's code image beside it (NAME.lines and NAME.bin) names lines only "
     "while that image runs: while the running mode's code block in the EEPROM (at its "
     "ACB+12) or the periodic task's holds the image's bytes, since every wristapp runs "
     "at the same addresses; any other table (the demo firmware's lines.cfg) names them "
     "whatever runs. A table that cannot be read is an error"},
    {"--who-wrote", "ADDR", CliRole::kLooks, ParseAddress, kAddresses, WhoWrote,
     "print which instruction last wrote the byte at the CPU address ADDR since the last "
     "reset or state load: \"ADDR written by PC LABEL\", or \"ADDR not written\""},
    {"--who-wrote-eeprom", "ADDR", CliRole::kLooks, ParseEepromAddress, kEepromAddresses, WhoWrote,
     "the same for the EEPROM byte at ADDR (the instruction whose STOP or START stored it), "
     "printed as \"E:ADDR ...\""},
    {"--forget-who-wrote", nullptr, CliRole::kSets, nullptr, kNoNumbers, ForgetWriters,
     "forget every last writer, of the CPU's addresses and of the EEPROM, as Debug > Forget "
     "Who Wrote does (a reset and a state load forget them too)"},
    {"--sound", nullptr, CliRole::kSets, nullptr, kNoNumbers, Sound,
     "open the sound output (SDL2; off by default in orvane-cli) for the runs after it: the "
     "buzzer plays, and with --realtime the runs are paced by the sound played. Without a "
     "sound output it prints \"Could not open sound card\" and goes on (not an error). "
     "SDL_AUDIODRIVER=disk writes the samples to a file (SDL_DISKAUDIOFILE)"},
    {"--get-rom", nullptr, CliRole::kSets, nullptr, kNoNumbers, GetRom,
     "read the ROM of a real watch attached over USB into the ROM image and into romdump.bin "
     "in the program directory, as Real Watch > Get ROM does; without a watch it is the "
     "error \"no watch attached\". It works without a ROM image, to get a first one"},
    {"--get-state", nullptr, CliRole::kSets, nullptr, kNoNumbers, GetState,
     "read the EEPROM and the RAM and registers 0xF000-0xFFFF of a real watch attached over "
     "USB into the machine, as Real Watch > Get State does; without a watch it is the error "
     "\"no watch attached\""},
    {"--add-wristapp", "FILE.app", CliRole::kSets, ParseFile, kNoNumbers, AddWristapp,
     "add a wristapp to the end of the manager's list (at most 14; the first is mode 2), as "
     "the Wristapp manager's Add does: its PAR, code and database files are read from the "
     ".app's folder and the limits check runs. A wristapp refused by the check, or one whose "
     "files cannot be read, whose .app lacks Name, PAR or CODE or whose code's check word "
     "(bytes 5-6) is 0, is an error"},
    {"--periodic-task", "FILE.tsk", CliRole::kSets, ParseFile, kNoNumbers, ChoosePeriodicTask,
     "choose the periodic task, as the manager's task button does (no limits check); a .tsk "
     "without Name or CODE, or whose code cannot be read, is an error"},
    {"--load-wristapps", nullptr, CliRole::kSets, nullptr, kNoNumbers, LoadWristapps,
     "install the list and the task, as the manager's Load does: every file is read again and "
     "the limits checked first, and on any failure nothing is written (an error). Then the "
     "EEPROM's user area and the mode tables are written and the USB request raised; the "
     "loaded notice's four one-second steps follow as the later options run the machine, each "
     "at the first tick at or past the next whole second of emulated time since the load "
     "(the second writes 9 into 0xF2C0, the fourth withdraws the USB request)"},
    {"--wristapp-limits", nullptr, CliRole::kLooks, nullptr, kNoNumbers, WristappLimits,
     "print the limits check of the list as the manager's text area shows it: the six "
     "resource lines, the code, database and total sizes, and the RAM for the wristapps' "
     "data; a limit passed is an error"},
    {"--limits", nullptr, CliRole::kLooks, nullptr, kNoNumbers, WristappLimits,
     "the same as --wristapp-limits"},
    {"--wristapp-stop", "state:N|event:HH|background|off", CliRole::kSets, ParseWristappStop,
     kNoNumbers, WristappStop,
     "tick a box of the Current Wristapp window for the runs after it (repeat it for more): "
     "state:N stops where the running mode's state manager begins while the mode is N (0-15), "
     "event:HH where it begins while the event being handled is HH (one of the window's "
     "event list, hexadecimal), background where the running mode's refresh handler begins; "
     "off unticks them all. A run stopped there prints \"wristapp stop at PC=XXXX\" and the "
     "next option follows (exit status 0). A stop comes when its condition becomes true, "
     "not again while it stays true"},
    {"--wristapp-grid", nullptr, CliRole::kLooks, nullptr, kNoNumbers, PrintWristappGrid,
     "print the 18 rows of the Current Wristapp window as \"Description | Type | Value\" "
     "lines: the running mode, state and event, and that mode's ACB and ACD"},
    {"--wristapp-report", nullptr, CliRole::kLooks, nullptr, kNoNumbers, WristappReport,
     "print the wristapp report, the text the Report window's \"Wristapp\" button appends: "
     "the mode tables of the 16 modes, the allocation tables and the dump of the EEPROM's "
     "banner area"},
    {"--disassemble", "START..END", CliRole::kLooks, ParseRange, kAddresses, Disassemble,
     "print the disassembly listing of START to END (hexadecimal) that the Report window's "
     "\"Disassembler\" button appends for that range: an instruction line from START for as "
     "long as the next instruction's address is not past END, each labelled one (labels.cfg "
     "in the current directory) after a line of its label and \":\""},
    {"--break", "SPEC", CliRole::kSets, ParseBreak, kNoNumbers, AddBreakpoint,
     "add a breakpoint for the runs after it, as the Breakpoints window does: SPEC is "
     "NAME:COND[,COND...] with up to 8 conditions, each [!]REG[&MASK]=LO[..HI] in "
     "hexadecimal, REG one of A B L H XP YP low(IX) high(IX) low(IY) high(IY) low(PC) "
     "high(PC) low(SP) high(SP) BR NB CB EP SC CC (a byte) or BA HL IP IX IY PC SP (a word), "
     "MASK all ones of its size unless given, \"!\" for a condition added disabled. The "
     "breakpoint stops a run when all its enabled conditions come to hold (not again while "
     "they stay true); the run then prints \"break NAME at PC=XXXX\" and the next option "
     "goes on (the exit status stays 0). The list holds 256 breakpoints"},
    {"--script", "FILE", CliRole::kRuns, ParseFile, kNoNumbers, Script,
     "run the Lua 5.4 script FILE (docs/scripting.md: the table orvane, its runs bounded as "
     "the options' are) after the options before it, which apply first; those after it run "
     "once it ends. Its arg table holds FILE at 0 and every argument after \"--\" from 1 "
     "(\"--\" ends the options). print writes to standard output; an error in the script "
     "prints FILE:LINE: message (exit 1); os.exit(n) ends the script and the line with status "
     "n. Needs liblua5.4 (an error without it)"},
    {"--breakpoints", nullptr, CliRole::kLooks, nullptr, kNoNumbers, PrintBreakpoints,
     "print the breakpoints in list order as the Breakpoints window shows them, each with "
     "its check box ([x] or [ ]) and, indented below it, its conditions: a name or a "
     "condition in square brackets held at the last check"},
};

// Every row has a handler, a parser exactly when it takes an argument, and a
// name of its own.
constexpr bool RowsAreWhole() {
  // Every row is compared with the whole table while compiling, which is affordable for a table
  // this small. The first broken rule ends the check with false.
  for (const CliOption& option : kOptions) {
    if (option.handler == nullptr) return false;
    // Both pointers are null or neither is. ParseCliOptions tests only the argument before it
    // calls the parser, so a row with an argument and no parser would be a call through a null
    // pointer.
    if ((option.parse == nullptr) != (option.argument == nullptr)) return false;
    // The second word is read only inside the branch for options with an argument, so a row that
    // set this without one would have its file name taken for a stray word of the command line.
    if (option.file_follows && option.argument == nullptr) return false;
    int same_name = 0;
    for (const CliOption& other : kOptions) {
      // Making one side a string_view compares the characters; two plain char pointers would
      // compare addresses. Each row also meets itself in this loop, so a name used once gives a
      // count of 1.
      if (std::string_view(option.name) == other.name) ++same_name;
    }
    if (same_name != 1) return false;
  }
  return true;
}
// A row that breaks these rules stops the build, so the functions below can use the table without
// checking it again.
static_assert(RowsAreWhole());

// Names must match in full and in the same case; no abbreviation is accepted. The result points
// into the constant table, so an action can keep it for as long as the program runs. "--" and
// "--help" have no rows and must be handled before this is called.
const CliOption* FindOption(const std::string& name) {
  for (const CliOption& option : kOptions) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

// With the text starting at column 26, a line has 79 - 26 = 53 characters for it.
constexpr size_t kHelpWidth = 79;
constexpr size_t kHelpIndent = 26;

// "  NAME ARG   text", the text wrapped at kHelpWidth under its first line.
void AppendEntry(std::string& help, const std::string& left, const std::string& text) {
  std::string line = "  " + left;
  // Two spaces must fit between the name and the text, so a left part of up to 22 characters
  // shares its line: 2 + 22 + 2 = 26. "--run-ticks N" has 13 and fits, while "--dump
  // HEX[:big|:segment]" has 25 and gets a line to itself, with the text starting on the next.
  if (line.size() + 2 > kHelpIndent) {
    help += line + '\n';
    line.clear();
  }
  line.resize(kHelpIndent, ' ');
  size_t start = 0;
  bool first_word = true;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    // The last word has no space after it, so it ends where the text does. The start then becomes
    // one past the size, which ends the loop.
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // The 1 is for the space before the word. The first word of a line is never moved on, so a
    // word longer than the 53 characters stands on a line of its own and runs over the width;
    // without that exception it would leave a line of blanks above it.
    if (!first_word && line.size() + 1 + word.size() > kHelpWidth) {
      help += line + '\n';
      line.assign(kHelpIndent, ' ');
      first_word = true;
    }
    line += (first_word ? "" : " ") + word;
    first_word = false;
    start = end + 1;
  }
  help += line + '\n';
}

}  // namespace

// Builds the whole help text from the table, in the order of its rows, with the ROM entry in front
// and --help and the exit statuses behind. An option added to the table appears here without any
// change to this function.
std::string CliHelp() {
  std::string help =
      "usage: orvane-cli [ROM] [options] [-- ARGS...]\n"
      "The options run in the order given; the whole command line is checked first.\n";
  AppendEntry(help, "ROM",
              "ROM image of at most 49,152 bytes loaded at address 0; without it the default "
              "image files of the program directory are used (romdump.bin, or romdump_p1.bin "
              "and romdump_p2.bin). A ROM that cannot be read is an error (exit 1); so is "
              "having none, once an option that runs or looks at the machine comes before a "
              "--get-rom, or at the end of a line without one");
  for (const CliOption& option : kOptions) {
    std::string left = option.name;
    if (option.argument) left += std::string(" ") + option.argument;
    std::string text = option.help;
    // A range holding no more than one value says nothing to the user and is left out, which
    // covers the rows that take no number.
    if (option.range.max > option.range.min) {
      text += ". Range: " + RangeText(option.range);
    }
    AppendEntry(help, left, text);
  }
  AppendEntry(help, "--help", "this text");
  // The list of looking options is gathered from the roles, so the text on the exit status names
  // the options that still run after a run has reached its limit, and a changed role changes it
  // too.
  std::string looks;
  for (const CliOption& option : kOptions) {
    if (option.role == CliRole::kLooks)
      looks += std::string(looks.empty() ? "" : " ") + option.name;
  }
  AppendEntry(help, "exit status",
              "0 success; 1 the emulation raised an error, an error box was shown or a file "
              "could not be written (the message on standard error, after \"orvane-cli: \"); "
              "2 bad usage; 3 a run stopped at its --limit-ms bound. The options that look: " +
                  looks);
  return help;
}

// The one form for usage errors, used both for a line that does not parse and for a press that
// comes too late: "unknown option --foo" becomes "orvane-cli: unknown option --foo; see orvane-cli
// --help". The newline is included, so callers write it out as it is.
std::string CliUsageErrorLine(const std::string& error) {
  return "orvane-cli: " + error + "; see orvane-cli --help\n";
}

// Turns the words into a list of actions and runs none of them. It returns at the first problem
// with the text in error, and the actions read up to then stay in the result, so a caller must
// look at help and error before using them. An error earlier on the line is returned before a
// later --help is seen.
CliOptions ParseCliOptions(const std::vector<std::string>& args) {
  CliOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      // The rest is the scripts' arguments, whatever they look like.
      o.script_args.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      // The script is recognised by its handler and not by its name. It must stand before the
      // "--", since everything after that is passed on unread.
      const bool script = std::any_of(o.actions.begin(), o.actions.end(),
                                      [](const CliAction& a) { return a.option->handler == Script; });
      if (!script) {
        o.error = "\"--\" ends the options of a --script, and there is none before it";
        return o;
      }
      break;
    }
    // This is tested only where an option may stand: a --help right after an option that needs an
    // argument is handed to that option's parser as its argument.
    if (arg == "--help" || arg == "-h") {
      o.help = true;
      return o;
    }
    // A lone "-" is too short to be an option and falls through to the branch for the ROM.
    if (arg.size() > 1 && arg[0] == '-') {
      const CliOption* option = FindOption(arg);
      if (!option) {
        o.error = "unknown option " + arg;
        return o;
      }
      CliAction action;
      action.option = option;
      // The text is kept as typed for the messages of the handlers, and grows below by the
      // argument and the file name.
      action.text = arg;
      if (option->argument) {
        if (i + 1 >= args.size()) {
          o.error = arg + " needs its " + option->argument;
          return o;
        }
        // The index moves on with the argument, so the loop does not meet that word again. It is
        // taken whatever it begins with, and judging it is left to the row's parser, which gets
        // the row's range and writes what it reads into the action.
        const std::string& argument = args[++i];
        action.text += " " + argument;
        std::string error = option->parse(argument, option->range, action);
        if (!error.empty()) {
          o.error = arg + ": " + error;
          return o;
        }
        // For options of two words, as in "--save-memory F000..F0FF ram.bin": the parser has had
        // the range, and the file name is taken here. It goes through no parser, which is why an
        // empty name is refused in this place.
        if (option->file_follows) {
          if (i + 1 >= args.size()) {
            o.error = arg + " needs its " + option->argument;
            return o;
          }
          action.file = args[++i];
          action.text += " " + action.file;
          if (action.file.empty()) {
            o.error = arg + ": the file name is empty";
            return o;
          }
        }
      }
      o.actions.push_back(action);
    } else if (!o.has_rom && o.actions.empty()) {
      o.has_rom = true;
      o.rom = arg;
    } else {
      o.error = "unexpected argument '" + arg + "'";
      return o;
    }
  }
  // Counted over the whole line once it is read, so that a line with too many breakpoints is
  // refused before anything runs instead of failing halfway through its actions.
  const auto breaks = std::count_if(o.actions.begin(), o.actions.end(), [](const CliAction& a) {
    return a.option->handler == AddBreakpoint;
  });
  // A line that fills the list exactly is accepted; with room for 256, the 257th --break is the
  // one that makes it an error.
  if (breaks > kMaxBreakpoints) {
    o.error = "--break: the list holds at most " + std::to_string(kMaxBreakpoints) +
              " breakpoints, and the line adds " + std::to_string(breaks);
  }
  return o;
}

}  // namespace orvane
