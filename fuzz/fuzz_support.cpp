/*
 * Helpers that stop the process on the first failure, so callers need no error paths for scratch
 * files or the demo ROM. The scratch folder and the ROM are built on first use and then shared by
 * later calls. The archive reader first finds the header lines, then cuts names and contents
 * between them.
 */
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace orvane::fuzz {

void Fail(const char* file, int line, const std::string& what) {
  std::fprintf(stderr, "%s:%d: broken promise: %s\n", file, line, what.c_str());
  std::fflush(stderr);
  std::abort();
}

namespace {

class Scratch {
 public:
  Scratch() {
    std::error_code ec;
    const bool shm = std::filesystem::is_directory("/dev/shm", ec);
    std::string pattern =
        (shm ? std::string("/dev/shm") : std::filesystem::temp_directory_path().string()) +
        "/orvane-fuzz-XXXXXX";
    // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
    // afterwards.
    if (!mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    path_ = pattern + "/";
  }
  ~Scratch() {
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

const std::string& ScratchDir() {
  static const Scratch scratch;
  return scratch.path();
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the check below also catches errors that appear only then, such
  // as a full disk.
  out.close();
  if (!out) Fail(__FILE__, __LINE__, "cannot write the scratch file " + path);
}

// A file that cannot be opened gives an empty string, the same as an empty file; DemoRom relies on
// this to detect missing firmware.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::array<uint8_t, kRomSize>& DemoRom() {
  static const std::array<uint8_t, kRomSize> rom = [] {
    std::array<uint8_t, kRomSize> image{};
    const std::string bytes = ReadFile(ORVANE_DEMO_FIRMWARE);
    if (bytes.empty() || bytes.size() > image.size()) {
      Fail(__FILE__, __LINE__, "no demo firmware at " ORVANE_DEMO_FIRMWARE);
    }
    // An image shorter than the ROM leaves the remaining bytes at 0.
    std::copy(bytes.begin(), bytes.end(), image.begin());
    return image;
  }();
  return rom;
}

std::string_view AsText(const uint8_t* data, size_t size) {
  // The view does not own the bytes, so it must not outlive data.
  return {reinterpret_cast<const char*>(data), size};
}

std::array<uint8_t, 65536> AccessFlags(const Bus& bus) {
  std::array<uint8_t, 65536> flags;
  const auto seen = bus.access_flags();
  for (size_t a = 0; a < flags.size(); ++a) flags[a] = seen[a];
  return flags;
}

std::vector<ArchiveFile> ReadArchive(std::string_view input) {
  constexpr std::string_view kHeader = "== ";
  std::vector<ArchiveFile> files;
  // Start of each header line.
  std::vector<size_t> headers;
  for (size_t at = 0; at + kHeader.size() <= input.size(); ++at) {
    if ((at == 0 || input[at - 1] == '\n') && input.substr(at, kHeader.size()) == kHeader) {
      headers.push_back(at);
    }
  }
  for (size_t i = 0; i < headers.size(); ++i) {
    const size_t name_start = headers[i] + kHeader.size();
    size_t name_end = input.find('\n', name_start);
    const size_t next = i + 1 < headers.size() ? headers[i + 1] : input.size();
    // A last header without a line feed takes the rest of the input as its name and gets no
    // contents.
    if (name_end == std::string_view::npos || name_end >= next) name_end = next;
    ArchiveFile file;
    file.name = std::string(input.substr(name_start, name_end - name_start));
    const size_t body = std::min(name_end + 1, next);
    // The line feed before the next header separates; it is not content.
    const size_t end = i + 1 < headers.size() ? next - 1 : next;
    // In "== a\nxy\n== b", body is 5 and end is 7, giving "xy". With "== a\n== b", body is 5 but
    // end is 4, and the unsigned subtraction would wrap without this test.
    if (end > body) file.bytes = std::string(input.substr(body, end - body));
    files.push_back(std::move(file));
  }
  return files;
}

// ReadArchive returns the same files only if no name holds a line feed and no contents have a line
// starting with "== ".
std::string WriteArchive(const std::vector<ArchiveFile>& files) {
  std::string text;
  for (size_t i = 0; i < files.size(); ++i) {
    if (i > 0) text += '\n';
    text += "== " + files[i].name + "\n" + files[i].bytes;
  }
  return text;
}

}  // namespace orvane::fuzz
