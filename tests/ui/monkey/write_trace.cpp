/*
 * Turns strace's text logs into a list of changes to the file system, then picks out those outside
 * one folder. TracedWrites reads each log line by line, drops failed calls and opens that only
 * read, and makes one "call path" string for each place touched. WritesOutside splits those
 * strings again at the first space, so both must agree on that form.
 */
#include "tests/ui/monkey/write_trace.h"

#include <filesystem>
#include <fstream>
#include <regex>

namespace orvane::monkey {

namespace {

// open, openat and creat count only when they open for writing.
bool OpensForWriting(const std::string& call, const std::string& args) {
  if (call == "creat") return true;
  // O_CREAT and O_TRUNC count even beside O_RDONLY, since either can change the disk.
  return args.find("O_WRONLY") != std::string::npos || args.find("O_RDWR") != std::string::npos ||
         args.find("O_CREAT") != std::string::npos || args.find("O_TRUNC") != std::string::npos;
}

// Folds "." and ".." by text alone, without asking the disk, so a path removed since the trace
// still resolves.
std::string Absolute(const std::string& path, const std::string& base) {
  if (!path.empty() && path[0] == '/') return std::filesystem::path(path).lexically_normal();
  return (std::filesystem::path(base) / path).lexically_normal();
}

}  // namespace

const char* WriteSyscalls() {
  return "open,openat,openat2,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,"
         "rmdir,truncate,link,linkat,symlink,symlinkat,mknod,mknodat";
}

std::vector<std::string> TracedWrites(const std::string& trace_dir, const std::string& cwd) {
  // call(args) = result, with -y's <path> after descriptors.
  const std::regex line_form(R"re(^(\w+)\((.*)\)\s+=\s+(-?\d+)(?:<([^>]*)>)?.*$)re");
  // A path argument, with the descriptor before it when there is one.
  const std::regex path_form(R"re((?:(?:AT_FDCWD|\d+)<([^>]*)>,\s*)?"((?:[^"\\]|\\.)*)")re");
  std::vector<std::string> writes;
  for (const auto& entry : std::filesystem::directory_iterator(trace_dir)) {
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (!std::regex_match(line, m, line_form)) continue;
      const std::string call = m[1];
      const std::string args = m[2];
      // A call that returned -1 changed nothing.
      if (std::stol(m[3]) < 0) continue;
      const bool opening =
          call == "open" || call == "openat" || call == "openat2" || call == "creat";
      if (opening) {
        if (!OpensForWriting(call, args)) continue;
        // The descriptor's own path, resolved by strace.
        if (m[4].matched) {
          writes.push_back(call + " " + m[4].str());
          continue;
        }
      }
      auto begin = std::sregex_iterator(args.begin(), args.end(), path_form);
      int index = 0;
      for (auto it = begin; it != std::sregex_iterator(); ++it, ++index) {
        // symlink's first argument is the link's contents, not a place.
        if ((call == "symlink" || call == "symlinkat") && index == 0) continue;
        // With mkdirat(5</a/b>, "../c", 0700) the base is /a/b and the entry becomes "mkdirat
        // /a/c". A rename matches twice and gives an entry for both its old and new path.
        const std::string base = (*it)[1].matched ? (*it)[1].str() : cwd;
        writes.push_back(call + " " + Absolute((*it)[2].str(), base));
        if (opening) break;
      }
    }
  }
  return writes;
}

std::vector<std::string> WritesOutside(const std::vector<std::string>& writes,
                                       const std::string& folder) {
  const std::string inside = std::filesystem::path(folder).lexically_normal().string();
  std::vector<std::string> outside;
  for (const std::string& w : writes) {
    const std::string path = w.substr(w.find(' ') + 1);
    auto under = [&path](const std::string& dir) {
      // The closing slash keeps /a/program-old from passing as part of /a/program; the second
      // comparison below accepts the folder itself.
      const std::string d = dir.back() == '/' ? dir : dir + "/";
      return path.compare(0, d.size(), d) == 0 || path + "/" == d;
    };
    if (under(inside) || under("/dev") || under("/proc") || under("/sys")) continue;
    outside.push_back(w);
  }
  return outside;
}

}  // namespace orvane::monkey
