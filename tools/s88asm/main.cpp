// s88asm SOURCE -o IMAGE [--labels labels.cfg] [--lines FILE] [--section NAME=FILE]...
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "tools/s88asm/assembler.h"

namespace {

constexpr const char* kUsage =
    "usage: s88asm SOURCE -o IMAGE [--labels FILE] [--lines FILE] [--section NAME=FILE]...\n"
    "Assembles S1C88 source into an image for the emulator.\n"
    "  SOURCE               assembly source; .include paths are relative to it\n"
    "  -o IMAGE             the main image: its bytes from the lowest address written\n"
    "                       to the highest (a ROM image starts at 0 with its vectors)\n"
    "  --labels FILE        also write the main image's labels as name=ADDR lines\n"
    "  --lines FILE         also write the line table: ADDR=FILE:LINE for every\n"
    "                       instruction of the main image\n"
    "  --section NAME=FILE  also write the image of `.section NAME` into FILE\n"
    "  -h, --help           show this text\n"
    "Exit status: 0 on success, 1 on assembly errors (listed on standard error),\n"
    "2 on bad usage.\n";

// Returns the exit status for bad usage, so that main can report a problem and leave in one
// statement.
int Usage(const std::string& problem) {
  std::cerr << "s88asm: " << problem << "\n" << kUsage;
  return 2;
}

// The stream keeps its failure state, so one test at the end covers opening, writing and closing.
// It has to come after close(), which flushes buffered bytes and can itself fail, for instance on
// a full disk.
bool WriteFile(const std::string& path, const char* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
  out.close();
  return static_cast<bool>(out);
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (WriteFile(path, reinterpret_cast<const char*>(bytes.data()), bytes.size())) return true;
  std::cerr << "s88asm: cannot write '" << path << "'\n";
  return false;
}

bool WriteText(const std::string& path, const std::string& text) {
  if (WriteFile(path, text.data(), text.size())) return true;
  std::cerr << "s88asm: cannot write '" << path << "'\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string source, image, labels, lines;
  std::vector<std::pair<std::string, std::string>> sections;  // name, file
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes effect when the loop reaches it: a bad argument further left is reported first, and
    // one further right is never looked at.
    if (arg == "-h" || arg == "--help") {
      std::cout << kUsage;
      return 0;
    }
    // The next argument is taken as the file name whatever it looks like, even with a leading
    // dash. When an option is repeated, the last name wins.
    if (arg == "-o" || arg == "--labels" || arg == "--lines") {
      if (i + 1 >= argc) return Usage(arg + " needs a file name");
      (arg == "-o" ? image : arg == "--labels" ? labels : lines) = argv[++i];
    } else if (arg == "--section") {
      if (i + 1 >= argc) return Usage("--section needs NAME=FILE");
      const std::string spec = argv[++i];
      const size_t equals = spec.find('=');
      // Refuses "=out.bin" (position 0), "boot" (no equals sign) and "boot=" (nothing after it),
      // so both halves are non-empty below.
      if (equals == 0 || equals == std::string::npos || equals + 1 == spec.size()) {
        return Usage("--section needs NAME=FILE, not '" + spec + "'");
      }
      // Splits at the first equals sign: "boot=a=b.bin" gives the name "boot" and the file
      // "a=b.bin".
      sections.emplace_back(spec.substr(0, equals), spec.substr(equals + 1));
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage("unknown option " + arg);
    } else if (source.empty()) {
      source = arg;
    } else {
      return Usage("more than one SOURCE given");
    }
  }
  // Checked after the loop because the source and the options may come in any order.
  if (source.empty()) return Usage("no SOURCE given");
  if (image.empty()) return Usage("no -o IMAGE given");

  const orvane::s88asm::AssemblyResult result = orvane::s88asm::AssembleFile(source);
  for (const auto& error : result.errors) std::cerr << error.Text() << "\n";
  // An image with errors in it would load and run wrongly: write nothing.
  if (!result.ok) return 1;
  // Looks up every requested section before the first file is opened, so a misspelled name leaves
  // no output behind. The write loop below relies on this when it dereferences the result of
  // Section().
  for (const auto& [name, file] : sections) {
    if (!result.Section(name)) {
      std::cerr << "s88asm: " << source << " has no '.section " << name << "'\n";
      return 1;
    }
  }

  // Files are written one after another, and the first failure ends the run with status 1; those
  // already written stay on disk.
  if (!WriteBytes(image, result.image)) return 1;
  for (const auto& [name, file] : sections) {
    if (!WriteBytes(file, result.Section(name)->bytes)) return 1;
  }
  if (!labels.empty() && !WriteText(labels, orvane::s88asm::LabelsCfgText(result))) return 1;
  if (!lines.empty() && !WriteText(lines, orvane::s88asm::LineTableText(result))) return 1;
  return 0;
}
