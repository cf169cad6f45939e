// One image being built: which statement wrote each byte, so that
// overlapping regions are caught. An image may hold bytes anywhere in the
// 64 KB address space; it runs from its lowest byte written to its highest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvane::s88asm {

inline constexpr int kAddressSpace = 0x10000;

class Image {
 public:
  // Places bytes written by statement `writer`; returns an error text (empty
  // when placed). `writer_of_overlap` receives the earlier statement's number
  // when the bytes overlap earlier ones. Nothing is placed on error.
  std::string Place(int64_t address, const uint8_t* bytes, int64_t count, int writer,
                    int& writer_of_overlap);

  // The address of the lowest byte written (0 when nothing was).
  int Origin() const { return begin_ < end_ ? static_cast<int>(begin_) : 0; }
  // Bytes from the lowest byte written to the highest; the gaps read 0xFF.
  std::vector<uint8_t> Bytes() const;

 private:
  // Allocated at the first byte placed: the walks that only lay out
  // addresses never need them.
  std::vector<uint8_t> bytes_;
  std::vector<int> writer_;
  int64_t begin_ = kAddressSpace;
  int64_t end_ = 0;
};

}  // namespace orvane::s88asm
