// ui_monkey: the desktop program driven at random for a while (two minutes
// unless told otherwise) from a seed it prints, on a real X server:
//
//   sh tests/ui/with_xvfb.sh --window-manager build/tests/ui_monkey [--seconds N] [--seed N]
//
// It makes a program directory holding the demo firmware as romdump.bin, a
// few wristapps and an Orvn.cfg with odd values and keys missing, a home, a
// working and a temporary folder of their own, and
// runs itself inside them under strace as the program. It passes when the
// program neither crashed nor froze (a watchdog in the program checks that
// the event loop answers within 2 s), wrote nothing outside its program
// directory, exited by itself once its main window was closed, and left a
// complete Orvn.cfg. Exit status 77 (skipped) without strace.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_system.h"
#include "platform/hid.h"
#include "platform/ini_file.h"
#include "platform/sdl_audio/sdl_audio_out.h"
#include "tests/support/wristapp_fixtures.h"
#include "tests/ui/monkey/monkey.h"
#include "tests/ui/monkey/write_trace.h"
#include "ui/gui.h"
#include "ui/main_window.h"
#include "ui/qt_messages.h"
#include "ui/window_list.h"

namespace orvane::monkey {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kDefaultSeed = 20240518;
constexpr double kDefaultSeconds = 120;
constexpr double kWatchdogMs = 2000;
// Past the session: the ending, the start-up, strace's own slowness.
constexpr double kExitGraceSeconds = 90;

double NowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The program, with the monkey at the keyboard and a watchdog on its event loop.
int Inner(const std::string& program_dir, double seconds, uint64_t seed) {
  int argc = 1;
  char name[] = "orvane";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  QApplication::setApplicationName(kApplicationTitle);

  HostFiles files;
  files.program_dir = program_dir;
  QtMessages messages;
  SteadyClock clock;
  SdlAudioOut audio;
  NoHidService hid;
  auto gui = std::make_unique<Gui>(files, messages, HostDevices{clock, audio, hid});
  Monkey monkey(*gui, program_dir, seed, seconds);

  std::atomic<double> beat{NowMs()};
  QTimer heart;
  QObject::connect(&heart, &QTimer::timeout, [&beat] { beat = NowMs(); });
  heart.start(100);
  std::atomic<bool> done{false};
  std::thread watchdog([&] {
    while (!done) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      const double quiet = NowMs() - beat;
      if (!done && quiet > kWatchdogMs) {
        std::printf("watchdog: the event loop has not answered for %.1f s; last step: %s\n",
                    quiet / 1000, monkey.LastAction().c_str());
        std::fflush(stdout);
        std::abort();
      }
    }
  });

  // The monkey starts first: the start-up may already ask something (a file
  // it cannot read), and its box is answered like any other.
  monkey.Start();
  gui->Show();
  const int status = app.exec();
  done = true;
  watchdog.join();
  std::printf("summary: %d steps:", monkey.steps());
  for (const auto& [kind, count] : monkey.counts()) std::printf(" %s %d,", kind.c_str(), count);
  std::printf(" exit status %d\n", status);
  gui.reset();
  return status;
}

bool InPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// The demo firmware with its System_Read.cfg, its labels where the program
// looks for them, and wristapps and a periodic task for the manager's open
// dialog to find.
void Furnish(const fs::path& program, const fs::path& cwd) {
  fs::copy_file(ORVANE_DEMO_ROM, program / "romdump.bin");
  fs::copy_file(ORVANE_DEMO_SYSTEM_CONFIG, program / "System_Read.cfg");
  fs::copy_file(ORVANE_DEMO_LABELS, cwd / "labels.cfg");
  using orvane::testing::App;
  for (const auto& files : {orvane::testing::AppFiles(App("alarm").Code(0x100).Asd(8)),
                            orvane::testing::AppFiles(App("notes").Code(0x80).Database(0x40)),
                            orvane::testing::AppFiles(App("timer").Code(0x60).Timer(4)),
                            orvane::testing::TaskFiles("beat", 0x40)}) {
    for (const auto& f : files) Write(program / f.name, f.bytes);
  }
}

// An Orvn.cfg as a user's may look after editing by hand: about half the
// keys, with values from the defaults to the extremes and words. It lacks
// Main.RealTime, so a complete file at the end shows the program wrote it.
void WriteOddConfig(const fs::path& program, uint64_t seed) {
  Random random(seed ^ 0x0C0F16);
  const char* integers[] = {"0",          "-1",          "5",           "100",  "3000", "-3000",
                            "2147483647", "-2147483648", "99999999999", "word", ""};
  const std::string strings[] = {"", program.string() + "/", "/nonexistent/folder/", "relative",
                                 program.string() + "/missing.sta"};
  IniFile ini;
  for (int index = 0; index < kSectionCount; ++index) {
    const SectionLayout& layout = SectionAt(index);
    for (const KeyDefault& key : layout.keys) {
      if (std::string(layout.name) == "Main" && std::string(key.key) == "RealTime") continue;
      if (random.Chance(50)) continue;
      std::string value = key.default_text;
      if (random.Chance(60)) {
        switch (key.kind) {
          case KeyKind::kInteger:
            value = integers[random.Below(std::size(integers))];
            break;
          case KeyKind::kBoolean:
            value = random.Chance(50) ? "1" : random.Chance(50) ? "0" : "yes";
            break;
          case KeyKind::kString:
            value = strings[random.Below(std::size(strings))];
            break;
        }
      }
      ini.WriteString(layout.name, key.key, value);
    }
  }
  ini.Save(HostDisk(), (program / kConfigFileName).string());
}

std::vector<std::string> Tail(const fs::path& log, size_t lines) {
  std::ifstream in(log);
  std::vector<std::string> all;
  std::string line;
  while (std::getline(in, line)) all.push_back(line);
  if (all.size() > lines) all.erase(all.begin(), all.end() - static_cast<long>(lines));
  return all;
}

// Every key of every section.
std::vector<std::string> MissingSettings(const fs::path& config) {
  std::vector<std::string> missing;
  IniFile ini;
  if (!ini.Load(HostDisk(), config.string())) return {"the whole file"};
  for (int index = 0; index < kSectionCount; ++index) {
    const SectionLayout& layout = SectionAt(index);
    for (const KeyDefault& key : layout.keys) {
      if (!ini.Value(layout.name, key.key))
        missing.push_back(std::string(layout.name) + "." + key.key);
    }
  }
  return missing;
}

int Outer(const char* self, double seconds, uint64_t seed) {
  std::printf("ui_monkey: seed %llu, %.0f s (--seed N and --seconds N to change)\n",
              static_cast<unsigned long long>(seed), seconds);
  if (!InPath("strace")) {
    std::printf("strace is not installed: skipped\n");
    return 77;
  }
  char root_template[] = "/tmp/orvane-monkey-XXXXXX";
  if (!mkdtemp(root_template)) return 2;
  const fs::path root = root_template;
  const fs::path program = root / "program", home = root / "home", cwd = root / "cwd",
                 tmp = root / "tmp", runtime = root / "runtime", trace = root / "trace";
  for (const fs::path& dir : {program, home, cwd, tmp, runtime, trace}) fs::create_directory(dir);
  fs::permissions(runtime, fs::perms::owner_all);
  Furnish(program, cwd);
  WriteOddConfig(program, seed);
  const fs::path log = root / "monkey.log";

  std::fflush(stdout);  // or the child would print it again
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    // The program's whole surroundings are fresh folders, so that anything
    // written outside its program directory is seen.
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("TMPDIR", tmp.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (chdir(cwd.c_str()) != 0) _exit(2);
    FILE* out = std::freopen(log.c_str(), "w", stdout);
    if (!out || dup2(fileno(stdout), 2) < 0) _exit(2);
    const std::string prefix = (trace / "t").string();
    const std::string program_dir = program.string() + "/";
    const std::string secs = std::to_string(seconds), seed_text = std::to_string(seed);
    std::vector<const char*> args = {"strace", "-f", "-ff", "-qq", "-y", "-e", "signal=none", "-e"};
    const std::string calls = std::string("trace=") + WriteSyscalls();
    for (const char* a : {calls.c_str(), "-o", prefix.c_str(), self, "--inner", program_dir.c_str(),
                          secs.c_str(), seed_text.c_str()}) {
      args.push_back(a);
    }
    args.push_back(nullptr);
    execvp("strace", const_cast<char* const*>(args.data()));
    _exit(127);
  }

  const double deadline = NowMs() + (seconds + kExitGraceSeconds) * 1000;
  int status = 0;
  bool exited = false;
  while (NowMs() < deadline) {
    if (waitpid(child, &status, WNOHANG) == child) {
      exited = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::vector<std::string> problems;
  if (!exited) {
    kill(-child, SIGKILL);
    waitpid(child, &status, 0);
    problems.push_back("the program did not exit");
  } else if (WIFSIGNALED(status)) {
    problems.push_back(std::string("the program crashed: ") + strsignal(WTERMSIG(status)));
  } else if (WEXITSTATUS(status) != 0) {
    problems.push_back("the program ended with exit status " + std::to_string(WEXITSTATUS(status)));
  }

  const std::vector<std::string> writes = TracedWrites(trace.string(), cwd.string());
  for (const std::string& w : WritesOutside(writes, program.string())) {
    problems.push_back("written outside the program directory: " + w);
  }
  for (const std::string& key : MissingSettings(program / kConfigFileName)) {
    problems.push_back("Orvn.cfg lacks " + key);
  }

  for (const std::string& line : Tail(log, problems.empty() ? 1 : 40)) {
    std::printf("  %s\n", line.c_str());
  }
  std::printf("%zu writes, all inside the program directory: %s\n", writes.size(),
              problems.empty() ? "yes" : "see below");
  for (const std::string& p : problems) std::printf("FAILED: %s\n", p.c_str());
  if (problems.empty()) {
    fs::remove_all(root);
    std::printf("passed\n");
    return 0;
  }
  std::printf("the session's folders are kept in %s\n", root.c_str());
  return 1;
}

int Usage() {
  std::fprintf(stderr, "usage: ui_monkey [--seconds N] [--seed N]\n");
  return 2;
}

}  // namespace
}  // namespace orvane::monkey

int main(int argc, char** argv) {
  using namespace orvane::monkey;
  if (argc == 5 && std::strcmp(argv[1], "--inner") == 0) {
    return Inner(argv[2], std::atof(argv[3]), std::strtoull(argv[4], nullptr, 10));
  }
  double seconds = kDefaultSeconds;
  uint64_t seed = kDefaultSeed;
  for (int i = 1; i < argc; ++i) {
    char* end = nullptr;
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::strtod(argv[++i], &end);
      if (*end != '\0' || seconds <= 0 || seconds > 86400) return Usage();
    } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
      seed = std::strtoull(argv[++i], &end, 10);
      if (*end != '\0') return Usage();
    } else {
      return Usage();
    }
  }
  // The program runs from this very file, found again through /proc.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  return Outer(self.c_str(), seconds, seed);
}
