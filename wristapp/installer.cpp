/*
 * Installs in two phases that meet in a PreparedInstall. PrepareInstall reads the files into the
 * plan and leaves the machine alone; WriteInstall reads no file and puts the plan's bytes and
 * addresses straight into the state block. The code, database and data addresses must be set in
 * the plan between the two calls. Records hands out copies, so addresses assigned to those count
 * only once they are back in plan.apps.
 */
#include "wristapp/installer.h"

#include "core/emulation_error.h"
#include "devices/usb/usb_request.h"
#include "machine/machine.h"
#include "platform/file_system.h"
#include "platform/messages.h"
#include "wristapp/limits.h"
#include "wristapp/mode_tables.h"

namespace orvane {

namespace {

// Reads a little-endian word: bytes 0x34 then 0x12 give 0x1234. Both at and at + 1 must lie inside
// the record.
uint16_t ParWord(const ParRecord& par, int at) {
  return static_cast<uint16_t>(par[at] | par[at + 1] << 8);
}

// Every image lands inside the user area; the layout has made sure of it,
// and this keeps it so should the two ever disagree.
void CopyToUserArea(StateBlock& state, int address, const std::string& bytes) {
  // The end is exclusive: 31,424 bytes at 0x0440 end exactly at 0x7F00 and pass, one more throws.
  // The test precedes the first byte copied, so a refused image is never half written.
  if (address < kUserAreaStart || address + static_cast<int64_t>(bytes.size()) > kUserAreaEnd) {
    throw EmulationError("An image does not fit the EEPROM's user area");
  }
  for (size_t i = 0; i < bytes.size(); ++i) {
    state.eeprom[address + i] = static_cast<uint8_t>(bytes[i]);
  }
}

}  // namespace

std::vector<TWristapp> PreparedInstall::Records() const {
  std::vector<TWristapp> records;
  for (const PreparedWristapp& app : apps) records.push_back(app.record);
  return records;
}

// On false the plan may already hold the entries read before the failure, so it is fit for use
// only after true.
bool PrepareInstall(const FileSystem& files, Messages& messages, std::span<const TWristapp> list,
                    const TPeriodicTaskInfo& task, PreparedInstall& plan) {
  plan = PreparedInstall{};
  for (const TWristapp& entry : list) {
    WristappFiles read = ReadWristappFiles(files, messages, entry.AppFile);
    if (read.status == WristappFiles::kUnreadable ||
        read.status == WristappFiles::kUnreadableDescription) {
      return false;  // its box is shown
    }
    if (read.status == WristappFiles::kMissingKeys) {
      messages.Error(kCannotReadWristapp);
      return false;
    }
    PreparedWristapp app;
    app.record = std::move(read.record);
    app.par = read.par;
    app.code = std::move(read.code);
    app.database = std::move(read.database);
    app.code_path = *CompanionPath(FolderOf(entry.AppFile), app.record.CodeFile);
    app.code_time = files.FileTime(app.code_path);
    plan.apps.push_back(std::move(app));
  }

  plan.task = task;
  if (task.Chosen() && !task.CodeFile.empty()) {
    std::string path;
    std::optional<std::string> code = ReadPeriodicTaskCode(files, messages, task, path);
    if (!code) return false;  // its box is shown
    plan.install_task = true;
    plan.task_code = std::move(*code);
    plan.task_code_path = path;
    plan.task_code_time = files.FileTime(path);
    // The layout subtracts CodeSize from 0x7F00, so it must match the bytes just read: 0x100 bytes
    // put the code at 0x7E00.
    plan.task.CodeSize = static_cast<uint32_t>(plan.task_code.size());
  }
  return true;
}

void WriteInstall(Machine& machine, const PreparedInstall& plan) {
  StateBlock& state = machine.state();
  for (int a = kUserAreaStart; a < kUserAreaEnd; ++a) state.eeprom[a] = 0xFF;
  // Resetting these modes first keeps entries of an earlier, longer list from pointing into the
  // erased area.
  for (int mode = kFirstWristappMode; mode < kModeCount; ++mode) {
    ModelistEntry(state, mode) = kNoApplication;
    AcdEntry(state, mode) = 0;
    WriteAcb(state, mode, Acb{});
  }

  SetCommunicationRequest(machine, true);

  uint8_t task_type = 0;
  uint16_t task_address = 0;
  if (plan.install_task) {
    CopyToUserArea(state, plan.task.CodeAddress, plan.task_code);
    // A code image too short to reach the type byte leaves the type 0.
    if (plan.task_code.size() > kTaskTypeOffset) {
      task_type = static_cast<uint8_t>(plan.task_code[kTaskTypeOffset]);
    }
    task_address = plan.task.CodeAddress;
  }
  // Without a task these are cleared, so nothing points at erased bytes.
  RamByte(state, kTaskTypeAddress) = task_type;
  RamByte(state, kTaskCodeAddress) = static_cast<uint8_t>(task_address);
  RamByte(state, kTaskCodeAddress + 1) = static_cast<uint8_t>(task_address >> 8);

  // Modes follow list order without gaps, so the list must hold no more than kModeCount -
  // kFirstWristappMode entries for the tables to have room.
  int mode = kFirstWristappMode;
  for (const PreparedWristapp& app : plan.apps) {
    const TWristapp& r = app.record;
    CopyToUserArea(state, r.CodeAddress, app.code);
    if (r.HasDatabase) CopyToUserArea(state, r.DatabaseAddress, app.database);
    Acb acb;
    acb.type = app.par[kParAcbValues];
    acb.instance = app.par[kParAcbValues + 1];
    acb.asd_address = r.AsdAddress;
    acb.database_address = r.DatabaseAddress;
    acb.state_manager = ParWord(app.par, kParStateManager);
    acb.refresh_handler = ParWord(app.par, kParRefreshHandler);
    acb.banner_message = ParWord(app.par, kParBannerMessage);
    acb.code_address = r.CodeAddress;
    WriteAcb(state, mode, acb);
    ModelistEntry(state, mode) = static_cast<uint8_t>(mode);
    // Gives 0x07 with a database and 0x03 without.
    AcdEntry(state, mode) = r.HasDatabase ? kAcdReserved | kAcdCodeInEeprom | kAcdDatabaseInEeprom
                                          : kAcdReserved | kAcdCodeInEeprom;
    ++mode;
  }

  ModelistEntry(state, 0) = 0;
  ModelistEntry(state, 1) = 1;
  RamByte(state, kInstallDoneFlag) = 0xFF;
  RamByte(state, kInstallDoneClear) = 0x00;
  // The EEPROM bytes were stored directly in the state block, so the machine is told once, after
  // the last of them.
  machine.NoteEepromWritten();
}

}  // namespace orvane
