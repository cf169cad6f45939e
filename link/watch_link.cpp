#include "link/watch_link.h"

#include <algorithm>
#include <cmath>

#include "machine/machine.h"
#include "machine/run_host.h"
#include "platform/file_system.h"
#include "platform/messages.h"

namespace orvane {

namespace {

constexpr int kProgressEveryBlocks = 16;

// Marks a transfer as running for as long as it is in scope.
class Busy {
 public:
  explicit Busy(bool& flag) : flag_(flag) { flag_ = true; }
  ~Busy() { flag_ = false; }

 private:
  bool& flag_;
};

}  // namespace

WatchLink::WatchLink(Machine& machine, RunHost& host, HidService& hid, Clock& clock)
    : machine_(machine), host_(host), hid_(hid), clock_(clock) {}

WatchLink::~WatchLink() = default;

std::vector<std::string> WatchLink::DevicePaths() {
  std::vector<std::string> paths;
  for (const HidDeviceInfo& d : hid_.Enumerate()) paths.push_back(d.path);
  std::sort(paths.begin(), paths.end());
  return paths;
}

bool WatchLink::RefreshWatchDevice() {
  device_.reset();
  const std::vector<HidDeviceInfo> devices = hid_.Enumerate();
  known_paths_.clear();
  for (const HidDeviceInfo& d : devices) {
    known_paths_.push_back(d.path);
    // One that cannot be opened (no permission on its node) is not claimed,
    // and the next one may be.
    if (!device_ && d.vendor_id == kWatchVendorId && d.product_id == kWatchProductId) {
      device_ = hid_.Open(d);
    }
  }
  std::sort(known_paths_.begin(), known_paths_.end());
  return attached();
}

bool WatchLink::CheckDevices() {
  if (busy_) return false;
  if (DevicePaths() == known_paths_) return false;
  RefreshWatchDevice();
  return true;
}

WatchLink::Outcome WatchLink::DrainStaleInput() {
  // Reports left over from an earlier exchange would be taken for the next
  // reply and shift every block after it.
  HidReport report;
  const double deadline = clock_.NowMs() + kReportTimeoutMs;
  for (;;) {
    const int n = device_->Read(report, 0);
    if (n < 0) return Outcome::kLost;
    handle_worked_ = true;
    if (n == 0) return Outcome::kDone;
    if (clock_.NowMs() >= deadline) return Outcome::kSilent;  // a device that never stops
  }
}

WatchLink::Outcome WatchLink::Exchange(const HidReport& request,
                                       std::array<uint8_t, kReplySize>* reply) {
  if (Outcome drained = DrainStaleInput(); drained != Outcome::kDone) return drained;
  if (device_->Write(request) != kHidReportSize) return Outcome::kLost;
  handle_worked_ = true;
  HidReport report;
  for (int received = 0; received < kReplyReports;) {
    // Reads that bring nothing are repeated, for at most the timeout since
    // the last report that came.
    const double deadline = clock_.NowMs() + kReportTimeoutMs;
    int n = 0;
    while (n == 0) {
      const double left = deadline - clock_.NowMs();
      if (left <= 0) return Outcome::kSilent;
      n = device_->Read(report, static_cast<int>(std::ceil(left)));
      if (n < 0) return Outcome::kLost;
    }
    if (reply) {
      // A short report leaves zeros; the reply bytes are taken as they come.
      std::fill(report.begin() + n, report.end(), 0);
      std::copy(report.begin() + 1, report.end(), reply->begin() + received * (kHidReportSize - 1));
    }
    ++received;
  }
  return Outcome::kDone;
}

WatchLink::Outcome WatchLink::Transfer(const std::function<Outcome()>& exchanges) {
  handle_worked_ = false;
  Outcome o = exchanges();
  if (o == Outcome::kLost && !handle_worked_ && RefreshWatchDevice()) o = exchanges();
  return o;
}

WatchLink::Outcome WatchLink::SendStartRequest() { return Exchange(StartRequest(), nullptr); }

WatchLink::Outcome WatchLink::ReadWatchMemory(uint8_t* destination, int base, WatchArea area,
                                              int count) {
  const int blocks = count / kBlockSize;
  std::array<uint8_t, kReplySize> reply;
  for (int k = 0; k < blocks; ++k) {
    if (k % kProgressEveryBlocks == 0) progress_->SetPosition(k * kBlockSize * 100 / count);
    const uint16_t address = static_cast<uint16_t>(base + kBlockSize * k);
    if (Outcome o = Exchange(ReadRequest(address, area), &reply); o != Outcome::kDone) return o;
    std::copy_n(reply.begin() + kReplyDataOffset, kBlockSize, destination + kBlockSize * k);
  }
  return Outcome::kDone;
}

void WatchLink::EndFailedTransfer(Outcome outcome) {
  progress_->Close();
  machine_.messages().Error(outcome == Outcome::kSilent ? kWatchSilentText : kWatchLostText);
  busy_ = false;
  RefreshWatchDevice();
}

bool WatchLink::GetRomFromWatch() {
  if (!attached()) return false;
  Busy busy(busy_);
  std::vector<uint8_t> rom(kWatchRomBytes);
  progress_->Start("Reading ROM from watch...");
  const Outcome o = Transfer([&] {
    Outcome done = SendStartRequest();
    if (done == Outcome::kDone)
      done = ReadWatchMemory(rom.data(), 0x0000, kAreaCpu, kWatchRomBytes);
    return done;
  });
  if (o != Outcome::kDone) {
    EndFailedTransfer(o);
    return false;
  }
  progress_->Close();
  std::copy(rom.begin(), rom.end(), machine_.bus().WritableRom().begin());
  StoreRomDump();
  host_.UpdateWindows();
  return true;
}

void WatchLink::StoreRomDump() {
  const std::string path = machine_.files().InProgramDir("romdump.bin");
  const auto& rom = machine_.bus().rom();
  // Through the save path: a failure leaves the old romdump.bin whole, never
  // a short one that the next start would load.
  const FileSaved saved = machine_.files().disk().Save(
      path, std::string_view(reinterpret_cast<const char*>(rom.data()), kWatchRomBytes));
  if (!saved.ok()) {
    machine_.messages().Error("Could not write " + path + ": " + saved.reason);
    return;
  }
  // Our own write is no change behind the program's back.
  machine_.rom_images().NoteFileWritten(path);
}

bool WatchLink::GetStateFromWatch() {
  if (!attached()) return false;
  Busy busy(busy_);
  std::vector<uint8_t> eeprom(kWatchEepromBytes);
  std::vector<uint8_t> ram(kWatchRamBytes);
  progress_->Start("Reading EEPROM from watch...");
  const Outcome o = Transfer([&] {
    Outcome done = SendStartRequest();
    if (done == Outcome::kDone)
      done = ReadWatchMemory(eeprom.data(), 0x0000, kAreaEeprom, kWatchEepromBytes);
    if (done == Outcome::kDone) {
      progress_->Start("Reading RAM from watch...");
      done = ReadWatchMemory(ram.data(), kWatchRamBase, kAreaCpu, kWatchRamBytes);
    }
    return done;
  });
  if (o != Outcome::kDone) {
    EndFailedTransfer(o);
    return false;
  }
  progress_->Close();
  StateBlock& s = machine_.state();
  std::copy(eeprom.begin(), eeprom.end(), s.eeprom);
  machine_.NoteEepromWritten();
  // Through the bus, so that the SFRs take the bytes under their own rules.
  for (int i = 0; i < kWatchRamBytes; ++i) {
    machine_.bus().WriteByte(kWatchRamBase + i, ram[i], kAccessNone);
  }
  host_.UpdateWindows();
  return true;
}

}  // namespace orvane
