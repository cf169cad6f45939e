// The USB link to a real watch: finds and claims the watch among the host's
// HID devices, and reads its ROM ("Get ROM") or its EEPROM and RAM ("Get
// State") into the emulator. Transfers run on the caller's thread; every read
// waits at most kReportTimeoutMs for a report, so a watch that goes quiet or
// is unplugged ends the transfer with an error box instead of hanging the
// program. Nothing is changed unless the whole transfer arrived.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/transfer_progress.h"
#include "link/watch_protocol.h"
#include "platform/clock.h"
#include "platform/hid.h"

namespace orvane {

class Machine;
class RunHost;

inline constexpr double kReportTimeoutMs = 2000;
inline constexpr const char* kWatchSilentText =
    "The watch stopped answering; the transfer was stopped and nothing was changed";
inline constexpr const char* kWatchLostText =
    "The connection to the watch was lost; the transfer was stopped and nothing was changed";

inline constexpr int kWatchRomBytes = 49152;
inline constexpr int kWatchEepromBytes = 32768;
inline constexpr int kWatchRamBase = 0xF000;
inline constexpr int kWatchRamBytes = 4096;

class WatchLink {
 public:
  WatchLink(Machine& machine, RunHost& host, HidService& hid, Clock& clock);
  ~WatchLink();
  WatchLink(const WatchLink&) = delete;
  WatchLink& operator=(const WatchLink&) = delete;

  void SetProgress(TransferProgress& progress) { progress_ = &progress; }

  // Releases the claimed device, then claims the first watch found that can
  // be opened. True when one is claimed.
  bool RefreshWatchDevice();
  // A look at the host's HID devices, as often as the caller likes: when any
  // arrived or left since the last look, the claim is refreshed and the
  // answer is true. Does nothing during a transfer.
  bool CheckDevices();
  bool attached() const { return device_ != nullptr; }

  // The "Real Watch" menu. True when the transfer completed; after a failure
  // an error box has been shown and the emulator is as it was.
  bool GetRomFromWatch();
  bool GetStateFromWatch();

 private:
  enum class Outcome { kDone, kSilent, kLost };

  // Runs a transfer's exchanges. When the very first read or write fails,
  // the handle is one from before the watch was unplugged and plugged in
  // again between two looks at the devices: the watch is claimed afresh and
  // the exchanges start again, once.
  Outcome Transfer(const std::function<Outcome()>& exchanges);
  Outcome SendStartRequest();
  Outcome ReadWatchMemory(uint8_t* destination, int base, WatchArea area, int count);
  Outcome Exchange(const HidReport& request, std::array<uint8_t, kReplySize>* reply);
  Outcome DrainStaleInput();
  // Closes the progress window, shows the error and looks for the watch
  // again, so that an unplugged one is noticed at once.
  void EndFailedTransfer(Outcome outcome);
  void StoreRomDump();
  std::vector<std::string> DevicePaths();

  Machine& machine_;
  RunHost& host_;
  HidService& hid_;
  Clock& clock_;
  NoProgress no_progress_;
  TransferProgress* progress_ = &no_progress_;
  std::unique_ptr<HidDevice> device_;
  std::vector<std::string> known_paths_;
  bool busy_ = false;
  bool handle_worked_ = false;  // a read or write of this transfer went through
};

}  // namespace orvane
