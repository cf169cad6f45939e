// The ROM image being built: which statement wrote each byte, so that
// overlapping regions are caught, and the ROM's bounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvane::s88asm {

inline constexpr int kRomEnd = 0xC000;  // the 48 KB ROM: 0x0000-0xBFFF

class Image {
 public:
  Image();

  // Places bytes written by statement `writer`; returns an error text (empty
  // when placed). `writer_of_overlap` receives the earlier statement's number
  // when the bytes overlap earlier ones. Nothing is placed on error.
  std::string Place(int64_t address, const uint8_t* bytes, int64_t count, int writer,
                    int& writer_of_overlap);

  // Bytes from 0 to the highest byte written; the gaps read 0xFF.
  std::vector<uint8_t> Bytes() const;

 private:
  std::vector<uint8_t> bytes_;
  std::vector<int> writer_;
  int64_t end_ = 0;
};

}  // namespace orvane::s88asm
