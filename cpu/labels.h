// The user's names for addresses, read once at start from labels.cfg.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace orvane {

class FileSystem;

class Labels {
 public:
  Labels() : names_(65536) {}

  // Reads name=address lines from a file; false when it cannot be opened or
  // is larger than text files may be (there are then no labels).
  bool LoadLabels(const FileSystem& files, const std::string& file_name = "labels.cfg");
  void Read(std::istream& in);

  // Empty when the address has no label.
  const std::string& At(int address) const { return names_[address & 0xFFFF]; }
  void Set(int address, std::string name) {
    names_[address & 0xFFFF] = std::move(name);
    ++generation_;
  }
  void Clear();
  // Grows at every change of the names, for text kept from them.
  uint64_t generation() const { return generation_; }

 private:
  std::vector<std::string> names_;
  uint64_t generation_ = 0;
};

}  // namespace orvane
