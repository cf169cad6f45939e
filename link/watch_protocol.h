// The request-reply protocol of the watch's USB HID link. Every report is 9
// bytes: byte 0 the report ID (0), then eight payload bytes. A request is one
// packet (length, command, ..., checksum) padded with zeros; its reply comes
// in 9 input reports whose payloads make 72 bytes.
#pragma once

#include <array>
#include <cstdint>

#include "platform/hid.h"

namespace orvane {

inline constexpr uint16_t kWatchVendorId = 0x0CC2;
inline constexpr uint16_t kWatchProductId = 0xD700;

using HidReport = std::array<uint8_t, kHidReportSize>;

inline constexpr uint8_t kStartCommand = 0x01;
inline constexpr uint8_t kReadMemoryCommand = 0x0C;

// Memory areas of the read request.
enum WatchArea : uint8_t { kAreaCpu = 0, kAreaEeprom = 1 };

inline constexpr int kReplyReports = 9;
inline constexpr int kReplySize = kReplyReports * (kHidReportSize - 1);  // 72
inline constexpr int kBlockSize = 64;                                    // bytes per read request
inline constexpr int kReplyDataOffset = 3;  // reply bytes 3-66 hold the block

// Two's complement of the sum of the packet's other bytes.
uint8_t PacketChecksum(const uint8_t* bytes, int count);

HidReport StartRequest();
HidReport ReadRequest(uint16_t address, WatchArea area);

}  // namespace orvane
