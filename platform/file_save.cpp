#include "platform/file_save.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace orvane {

std::string SaveWholeFile(const std::string& file_name, std::string_view bytes) {
  std::FILE* f = std::fopen(file_name.c_str(), "wb");
  if (!f) return "Could not write " + file_name;
  errno = 0;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fflush(f) == 0 && ok;
  int error = errno;
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok) return "";
  // Only a regular file is taken away: a device such as /dev/full stays.
  std::error_code ec;
  if (std::filesystem::is_regular_file(file_name, ec)) std::filesystem::remove(file_name, ec);
  return error != 0 ? std::strerror(error) : "Input/output error";
}

}  // namespace orvane
