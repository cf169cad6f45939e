// s88asm SOURCE -o IMAGE [--labels labels.cfg]
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/s88asm/assembler.h"

namespace {

constexpr const char* kUsage =
    "usage: s88asm SOURCE -o IMAGE [--labels labels.cfg]\n"
    "Assembles S1C88 source into a ROM image for the emulator.\n"
    "  SOURCE               assembly source; .include paths are relative to it\n"
    "  -o IMAGE             the image: bytes from address 0 to the last one written\n"
    "  --labels FILE        also write the program's labels as name=ADDR lines\n"
    "  -h, --help           show this text\n"
    "Exit status: 0 on success, 1 on assembly errors (listed on standard error),\n"
    "2 on bad usage.\n";

// Returns the exit status so that main can print the problem and leave in one statement.
int Usage(const std::string& problem) {
  std::cerr << "s88asm: " << problem << "\n" << kUsage;
  return 2;
}

bool WriteFile(const std::string& path, const char* data, size_t size) {
  // Binary mode keeps the bytes from being altered by newline translation, and truncation removes
  // the rest of a longer earlier file.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
  // Closing before the test flushes the buffer, so a write that fails only then, for example on a
  // full disk, is still noticed. A failed open shows up in the same test.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::string source, image, labels;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Help ends the run at once, even when SOURCE or -o is absent.
    if (arg == "-h" || arg == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "-o" || arg == "--labels") {
      // The next argument is taken as the file name whatever it looks like, even with a leading
      // dash. A repeated option replaces the earlier name.
      if (i + 1 >= argc) return Usage(arg + " needs a file name");
      (arg == "-o" ? image : labels) = argv[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage("unknown option " + arg);
    } else if (source.empty()) {
      source = arg;
    } else {
      return Usage("more than one SOURCE given");
    }
  }
  if (source.empty()) return Usage("no SOURCE given");
  if (image.empty()) return Usage("no -o IMAGE given");

  const orvane::s88asm::AssemblyResult result = orvane::s88asm::AssembleFile(source);
  // Printed before the status is tested, so the user sees the complete list and not just the first
  // error.
  for (const auto& error : result.errors) std::cerr << error.Text() << "\n";
  // An image with errors in it would load and run wrongly: write nothing.
  if (!result.ok) return 1;

  if (!WriteFile(image, reinterpret_cast<const char*>(result.image.data()), result.image.size())) {
    std::cerr << "s88asm: cannot write '" << image << "'\n";
    return 1;
  }
  // Runs after the image is written, so if this file fails the image is already on disk although
  // the status is 1.
  if (!labels.empty()) {
    const std::string text = orvane::s88asm::LabelsCfgText(result);
    if (!WriteFile(labels, text.data(), text.size())) {
      std::cerr << "s88asm: cannot write '" << labels << "'\n";
      return 1;
    }
  }
  return 0;
}
