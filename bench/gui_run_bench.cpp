// The run loop inside the desktop program, Real Time off, at low speed, with
// every window that follows the machine open and with none open, on Qt's
// offscreen platform. The windows may cost the run at most half its speed:
// compare the two x_real_time figures.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/bench_programs.h"
#include "machine/machine.h"
#include "platform/clock.h"
#include "platform/fake_audio_out.h"
#include "platform/hid.h"
#include "platform/messages.h"
#include "tools/s88asm/assembler.h"
#include "ui/about_box.h"
#include "ui/gui.h"
#include "ui/main_window.h"

namespace orvane::bench {
namespace {

// The windows of the Window menu that show the machine, each open at a
// place of its own, the memory viewer on the RAM page the loop writes (the
// USB window, which keeps no settings, is opened from the menu).
const char* const kEveryWindowOpen =
    "[Display]\nVisible=1\n"
    "[Memory]\nVisible=1\nTop=0\nLeft=300\nBookmark1=192\n"
    "[Eeprom]\nVisible=1\nTop=340\nLeft=300\n"
    "[System]\nVisible=1\nTop=0\nLeft=900\n"
    "[ClockTimer]\nVisible=1\n[StopWatch]\nVisible=1\n[Ports]\nVisible=1\n"
    "[Buzzer]\nVisible=1\n[SVD]\nVisible=1\n[CPU]\nVisible=1\n[Break]\nVisible=1\n"
    "[CurrentWristapp]\nVisible=1\n";

const char* const kNoWindowOpen = "[Display]\nVisible=0\n[CPU]\nVisible=0\n";

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A program directory of its own, removed afterwards.
struct ProgramDir {
  ProgramDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane_bench_XXXXXX").string();
    path = mkdtemp(pattern.data()) ? pattern + "/" : "./";
  }
  ~ProgramDir() {
    std::error_code ec;
    if (path != "./") std::filesystem::remove_all(path, ec);
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path + name, std::ios::binary) << bytes;
  }
  std::string path;
};

// The desktop program over the loop, its windows open as the Orvn.cfg text
// says, Real Time off.
struct BenchGui {
  explicit BenchGui(const char* orvn_cfg) {
    const bool every = orvn_cfg == kEveryWindowOpen;
    const auto program = s88asm::Assemble(kMixedLoop, "bench.s");
    dir.Write("romdump.bin", std::string(program.image.begin(), program.image.end()));
    // The demo's variables, and some of what the loop changes.
    dir.Write("System_Read.cfg", ReadWhole(ORVANE_DEMO_SYSTEM_CONFIG) +
                                     "T=The loop\n"
                                     "0100 I D B F000 00 H=Accumulated\n"
                                     "0101 I D B F105 00 B=Stored through IX\n"
                                     "0102 I D W F7FC 00 H=Stack\n");
    dir.Write("Orvn.cfg", orvn_cfg);
    files.program_dir = dir.path;
    gui = std::make_unique<Gui>(files, messages, HostDevices{clock, audio, hid});
    gui->Show();
    gui->about().hide();  // the splash
    // The USB window keeps no place in Orvn.cfg: it is opened here.
    if (every) gui->main().DoCommand(Command::kOpenWindow, kWindowUsb);
    QApplication::processEvents();
    gui->main().run_control().SetRealTime(false);
  }
  ~BenchGui() { gui->main().close(); }
  // The windows open besides the main window.
  int WindowsOpen() const {
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) open += w->isVisible() && w != &gui->main();
    return open;
  }

  ProgramDir dir;
  HostFiles files;
  RecordingMessages messages;
  SteadyClock clock;
  FakeAudioOut audio;
  NoHidService hid;
  std::unique_ptr<Gui> gui;
};

void RunWithWindows(benchmark::State& st, const char* orvn_cfg) {
  BenchGui b(orvn_cfg);
  TFMain& main = b.gui->main();
  RunControl& run = main.run_control();
  // Runs of some 35 ms of real time: a few refreshes during each, and the
  // one after it.
  const double slice_ms = 200000;
  double emulated_ms = 0;
  double host_seconds = 0;
  for (auto _ : st) {
    const auto host_start = std::chrono::steady_clock::now();
    const double start = b.gui->machine().state().time_ms;
    run.SetTimeLimit(start + slice_ms);
    main.DoCommand(Command::kRun);
    emulated_ms += b.gui->machine().state().time_ms - start;
    host_seconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - host_start).count();
  }
  const double ratio = host_seconds > 0 ? emulated_ms / 1000.0 / host_seconds : 0;
  st.counters["x_real_time"] = ratio;
  st.counters["windows_open"] = b.WindowsOpen();
  char label[32];
  std::snprintf(label, sizeof label, "%.0f x real time", ratio);
  st.SetLabel(label);
}

// One refresh of every open window while nothing has changed: what each
// refresh point of a run costs at the least.
void BM_GuiUpdateWindowsUnchanged(benchmark::State& st) {
  BenchGui b(kEveryWindowOpen);
  for (auto _ : st) b.gui->main().UpdateWindows();
  st.counters["windows_open"] = b.WindowsOpen();
}
BENCHMARK(BM_GuiUpdateWindowsUnchanged)->Unit(benchmark::kMicrosecond);

void BM_GuiRunLowSpeedNoWindow(benchmark::State& st) { RunWithWindows(st, kNoWindowOpen); }
void BM_GuiRunLowSpeedEveryWindow(benchmark::State& st) { RunWithWindows(st, kEveryWindowOpen); }
BENCHMARK(BM_GuiRunLowSpeedNoWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GuiRunLowSpeedEveryWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace orvane::bench

int main(int argc, char** argv) {
  // The windows are drawn off screen unless a platform is asked for.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
