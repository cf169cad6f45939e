#include "link/watch_protocol.h"

namespace orvane {

namespace {

// A packet of the given bytes, length first and checksum last, into a report.
template <int N>
HidReport Packet(const std::array<uint8_t, N>& body) {
  HidReport report{};
  const int length = N + 2;  // the length byte and the checksum count too
  report[1] = static_cast<uint8_t>(length);
  for (int i = 0; i < N; ++i) report[2 + i] = body[i];
  report[1 + length - 1] = PacketChecksum(report.data() + 1, length - 1);
  return report;
}

}  // namespace

uint8_t PacketChecksum(const uint8_t* bytes, int count) {
  unsigned sum = 0;
  for (int i = 0; i < count; ++i) sum += bytes[i];
  return static_cast<uint8_t>(-sum);
}

HidReport StartRequest() { return Packet<1>({kStartCommand}); }

HidReport ReadRequest(uint16_t address, WatchArea area) {
  return Packet<5>({kReadMemoryCommand, static_cast<uint8_t>(address),
                    static_cast<uint8_t>(address >> 8), area, kBlockSize});
}

}  // namespace orvane
