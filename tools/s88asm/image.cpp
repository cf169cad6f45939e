/*
 * Collects the ROM's bytes in two arrays of equal length, one for the contents and one for the
 * number of the statement that wrote each byte. Place checks a whole block against both the bounds
 * and earlier writers before it stores anything.
 */
#include "tools/s88asm/image.h"

#include <algorithm>
#include <cstdio>

#include "tools/s88asm/expression.h"

namespace orvane::s88asm {

Image::Image() : bytes_(kRomEnd, 0xFF), writer_(kRomEnd, -1) {}

std::string Image::Place(int64_t address, const uint8_t* bytes, int64_t count, int writer,
                         int& writer_of_overlap) {
  writer_of_overlap = -1;
  if (count <= 0) return "";
  if (address < 0 || address + count > kRomEnd) {
    // A block of 4 bytes at 0xBFFE is reported at 0xC000, its first address past the end.
    const int64_t first_outside = address < 0 ? address : std::max<int64_t>(address, kRomEnd);
    return "code at " + AddressText(first_outside) +
           " is outside the ROM (0x0000 to 0xBFFF, 49152 bytes)";
  }
  for (int64_t a = address; a < address + count; ++a) {
    // -1 marks a free byte, so writer numbers must be 0 or higher.
    if (writer_[a] >= 0) {
      writer_of_overlap = writer_[a];
      return "bytes at " + AddressText(a) + " overlap bytes already placed there";
    }
  }
  for (int64_t i = 0; i < count; ++i) {
    bytes_[address + i] = bytes[i];
    writer_[address + i] = writer;
  }
  if (address + count > end_) end_ = address + count;
  return "";
}

std::vector<uint8_t> Image::Bytes() const { return {bytes_.begin(), bytes_.begin() + end_}; }

}  // namespace orvane::s88asm
