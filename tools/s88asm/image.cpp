/*
 * Collects placed bytes in a full 64 KB buffer with the writing statement beside each, then cuts
 * out the span between the lowest and highest byte.
 */
#include "tools/s88asm/image.h"

#include <algorithm>

#include "tools/s88asm/expression.h"

namespace orvane::s88asm {

std::string Image::Place(int64_t address, const uint8_t* bytes, int64_t count, int writer,
                         int& writer_of_overlap) {
  writer_of_overlap = -1;
  if (count <= 0) return "";
  if (address < 0 || address + count > kAddressSpace) {
    // Four bytes at 0xFFFE are reported at 0x10000, the first that does not fit; a negative
    // address is reported itself.
    const int64_t first_outside = address < 0 ? address : std::max<int64_t>(address, kAddressSpace);
    return "code at " + AddressText(first_outside) +
           " is outside the address space (0x0000 to 0xFFFF)";
  }
  if (bytes_.empty()) {
    bytes_.assign(kAddressSpace, 0xFF);
    writer_.assign(kAddressSpace, -1);
  }
  // Checks the whole range before the copy below starts, so an overlap leaves the image unchanged.
  for (int64_t a = address; a < address + count; ++a) {
    if (writer_[a] >= 0) {
      writer_of_overlap = writer_[a];
      return "bytes at " + AddressText(a) + " overlap bytes already placed there";
    }
  }
  for (int64_t i = 0; i < count; ++i) {
    bytes_[address + i] = bytes[i];
    writer_[address + i] = writer;
  }
  begin_ = std::min(begin_, address);
  end_ = std::max(end_, address + count);
  return "";
}

std::vector<uint8_t> Image::Bytes() const {
  if (begin_ >= end_) return {};
  return {bytes_.begin() + begin_, bytes_.begin() + end_};
}

}  // namespace orvane::s88asm
