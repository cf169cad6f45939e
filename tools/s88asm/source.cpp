/*
 * Builds one flat list of source lines, each tagged with its own file and line number. Loading is
 * recursive: AddFile() reads a file, AddText() splits it, and Include() looks at each line and
 * calls AddFile() again, so the lines of an included file land right after the line that names it.
 * Failures are collected beside the lines, and loading goes on after a refused include.
 */
#include "tools/s88asm/source.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/s88asm/lexer.h"

namespace orvane::s88asm {

namespace {

namespace fs = std::filesystem;

constexpr int kMaxIncludeDepth = 16;

class Loader {
 public:
  explicit Loader(bool includes_allowed) : includes_allowed_(includes_allowed) {}

  void AddText(const std::string& text, const std::string& file) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      source_.lines.push_back({file, number, line, false});
      Include(source_.lines.back());
    }
  }

  // Reads a file and adds its lines; false when it cannot be read.
  bool AddFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(path, ec);
    // A file counts as open only while its lines are being added, so it may be included twice in a
    // row but not from within itself.
    open_files_.push_back(ec ? fs::path(path) : canonical);
    AddText(text.str(), path);
    open_files_.pop_back();
    return true;
  }

  Source Take() { return std::move(source_); }

  void Error(const std::string& file, int line, const std::string& message) {
    source_.errors.push_back({file, line, message});
  }

 private:
  // Splices in the file a `.include "name"` line names, relative to the
  // folder of the file that includes it.
  void Include(SourceLine& at) {
    LexResult lexed = Tokenize(at.text);
    if (!lexed.error.empty() || lexed.tokens.empty() || !IsWord(lexed.tokens[0], ".include")) {
      return;
    }
    at.is_include = true;
    const std::string file = at.file;
    const int line = at.line;  // `at` moves as lines are added
    if (lexed.tokens.size() != 2 || lexed.tokens[1].kind != TokenKind::kString) {
      Error(file, line, "'.include' takes one \"file name\"");
      return;
    }
    if (!includes_allowed_) {
      Error(file, line, "'.include' works only when assembling a file");
      return;
    }
    const std::string& name = lexed.tokens[1].text;
    const fs::path path = fs::path(file).parent_path() / name;
    // The main file counts too: with a limit of 16, it and 15 nested files can be open, and the
    // next is refused.
    if (open_files_.size() >= kMaxIncludeDepth) {
      Error(file, line, "includes nested too deeply at '" + name + "'");
      return;
    }
    std::error_code ec;
    // The canonical form makes `sub/../a.inc` and `a.inc` equal. If it cannot be worked out the
    // test is skipped, and the depth limit ends a loop.
    const fs::path canonical = fs::weakly_canonical(path, ec);
    for (const fs::path& open : open_files_) {
      if (!ec && open == canonical) {
        Error(file, line, "'" + name + "' includes itself");
        return;
      }
    }
    if (!AddFile(path.string())) Error(file, line, "cannot open include file '" + name + "'");
  }

  bool includes_allowed_;
  std::vector<fs::path> open_files_;
  Source source_;
};

}  // namespace

Source LoadText(const std::string& text, const std::string& file_name) {
  Loader loader(false);
  loader.AddText(text, file_name);
  return loader.Take();
}

Source LoadFile(const std::string& path) {
  Loader loader(true);
  if (!loader.AddFile(path)) loader.Error(path, 0, "cannot open file");
  return loader.Take();
}

}  // namespace orvane::s88asm
