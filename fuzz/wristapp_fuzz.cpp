// Wristapp and periodic-task files, read from a set of files held in memory,
// through the manager's list with its limits check and into a machine: a
// refused or failed install changes nothing; a done one writes only the
// EEPROM's user area and the RAM the install names, every image lies whole in
// an area of its own, and each area holds the bytes of its file.
#include <algorithm>
#include <cstring>
#include <utility>

#include "fuzz/fuzz_support.h"
#include "machine/machine.h"
#include "platform/file_chooser.h"
#include "platform/file_system.h"
#include "platform/messages.h"
#include "wristapp/installer.h"
#include "wristapp/limits.h"
#include "wristapp/mode_tables.h"
#include "wristapp/wristapp_files.h"
#include "wristapp/wristapp_manager.h"

namespace orvane::fuzz {
namespace {

constexpr const char* kFolder = "/apps/";
constexpr size_t kMaxOps = 64;

struct Fixture {
  Fixture() {
    machine.ValidateInstructionTable();
    machine.bus().WritableRom() = DemoRom();
  }
  RecordingMessages messages;
  Machine machine{messages, HostFiles{ScratchDir(), "", false}};
};

// RAM the install may write: the end-of-install bytes, the mode tables, the
// periodic task's type and code address.
bool InstallMayWrite(int address) {
  return address == kInstallDoneFlag || address == kInstallDoneClear ||
         (address >= kModelistAddress && address < kAcbTableAddress + kModeCount * kAcbSize) ||
         (address >= kTaskTypeAddress && address < kTaskCodeAddress + 2);
}

bool HasSuffix(const std::string& name, const char* suffix) {
  const size_t n = std::strlen(suffix);
  return name.size() >= n && name.compare(name.size() - n, n, suffix) == 0;
}

class Run {
 public:
  Run(Fixture& f, std::vector<ArchiveFile> archive)
      : f_(f), archive_(std::move(archive)), manager_(f.machine, messages_, files_, chooser_) {
    for (const ArchiveFile& file : archive_) {
      files_.Put(kFolder + file.name, file.bytes);
      if (HasSuffix(file.name, ".app")) apps_.push_back(kFolder + file.name);
      if (HasSuffix(file.name, ".tsk")) tasks_.push_back(kFolder + file.name);
      if (file.name == "ops") ops_ = file.bytes;
    }
  }

  void Go() {
    if (ops_.empty()) {
      for (const std::string& app : apps_) manager_.AddWristappFile(app);
      for (const std::string& task : tasks_) manager_.ChoosePeriodicTaskFile(task);
      Install();
      return;
    }
    // A user's session at the manager, not an endless one: each install
    // copies the whole block for the checks.
    for (size_t i = 0; i < ops_.size() && i < kMaxOps; ++i) Op(static_cast<uint8_t>(ops_[i]));
  }

 private:
  void Op(uint8_t op) {
    const int arg = op >> 3;
    const int count = manager_.count();
    switch (op & 7) {
      case 0:
        if (!apps_.empty()) manager_.AddWristappFile(apps_[arg % apps_.size()]);
        break;
      case 1:
        manager_.RemoveWristapp(arg % (count + 1) - 1);
        break;
      case 2:
        manager_.MoveUp(arg % (count + 1));
        break;
      case 3:
        manager_.MoveDown(arg % (count + 1));
        break;
      case 4:
        if (!tasks_.empty()) manager_.ChoosePeriodicTaskFile(tasks_[arg % tasks_.size()]);
        break;
      case 5:
        manager_.ForgetPeriodicTask();
        break;
      case 6:
        Install();
        break;
      case 7: {
        // A file changed on disk: touched, or given another file's bytes
        // (grown, shrunk, emptied); then the checks of an activated program,
        // answered Yes or No.
        if (archive_.empty()) break;
        const ArchiveFile& file = archive_[(arg & 7) % archive_.size()];
        if (arg & 8) {
          files_.Put(kFolder + file.name, archive_[(arg >> 1) % archive_.size()].bytes);
        } else {
          files_.Touch(kFolder + file.name);
        }
        // The reload a Yes starts is not looked at here; an install of its
        // own afterwards is.
        messages_.answer = (arg & 16) != 0;
        manager_.CheckWristappFilesChanged();
        manager_.CheckPeriodicTaskFileChanged();
        if (messages_.answer) Install();
        break;
      }
    }
  }

  void Install() {
    StateBlock& state = f_.machine.state();
    const StateBlock before = state;
    const size_t errors = messages_.errors.size();
    const bool done = manager_.InstallWristapps();
    if (!done) {
      FUZZ_CHECK(std::memcmp(&before, &state, sizeof state) == 0, "a refused install wrote");
      FUZZ_CHECK(messages_.errors.size() > errors, "a refused install said nothing");
      return;
    }
    for (int a = 0; a < kEepromSize; ++a) {
      if (a >= kUserAreaStart && a < kUserAreaEnd) continue;
      FUZZ_CHECK(state.eeprom[a] == before.eeprom[a], "an install wrote outside the user area");
    }
    for (int a = 0xF000; a < 0xF800; ++a) {
      if (InstallMayWrite(a)) continue;
      FUZZ_CHECK(RamByte(state, a) == RamByte(before, a), "an install wrote RAM it does not own");
    }

    // Every image whole in its own area, holding its file's bytes.
    std::vector<std::pair<int64_t, int64_t>> areas;
    auto holds = [&](int64_t address, const std::string& bytes, const char* what) {
      FUZZ_CHECK(
          address >= kUserAreaStart && address + static_cast<int64_t>(bytes.size()) <= kUserAreaEnd,
          std::string(what) + " outside the user area");
      FUZZ_CHECK(std::memcmp(state.eeprom + address, bytes.data(), bytes.size()) == 0,
                 std::string(what) + " does not hold its file's bytes");
      if (!bytes.empty()) areas.emplace_back(address, address + bytes.size());
    };
    const TPeriodicTaskInfo& task = manager_.task();
    if (task.Chosen() && !task.CodeFilePath.empty() && files_.Contents(task.CodeFilePath)) {
      if (const auto path = PeriodicTaskCodePath(task); path && *path == task.CodeFilePath) {
        holds(task.CodeAddress, *files_.Contents(task.CodeFilePath), "the task's code");
      }
    }
    for (const TWristapp& app : manager_.list()) {
      holds(app.CodeAddress, files_.Contents(app.CodeFile).value_or(""), "a wristapp's code");
      if (app.HasDatabase) {
        WristappFiles read = ReadWristappFiles(files_, messages_, app.AppFile);
        holds(app.DatabaseAddress, read.database, "a wristapp's database");
      }
    }
    std::sort(areas.begin(), areas.end());
    for (size_t i = 1; i < areas.size(); ++i) {
      FUZZ_CHECK(areas[i - 1].second <= areas[i].first, "two images share bytes");
    }
  }

  Fixture& f_;
  std::vector<ArchiveFile> archive_;
  MemoryFileSystem files_;
  RecordingMessages messages_;
  ScriptedFileChooser chooser_;
  WristappManager manager_;
  std::vector<std::string> apps_, tasks_;
  std::string ops_;
};

}  // namespace
}  // namespace orvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  using namespace orvane::fuzz;
  static Fixture f;
  f.machine.ResetMachine();
  // Bytes that tell where an install wrote.
  for (int a = 0; a < kEepromSize; ++a) f.machine.state().eeprom[a] = static_cast<uint8_t>(a * 7);
  f.machine.NoteEepromWritten();
  Run run(f, ReadArchive(AsText(data, size)));
  run.Go();
  return 0;
}
