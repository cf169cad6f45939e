// Every relative link of README.md and docs/*.md leads to a file that exists
// and, with an #anchor, to a heading of that file, so a page moved or a
// heading renamed cannot leave the manual pointing nowhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Link {
  int line;
  std::string target;  // as written: a path, "#anchor" or "path#anchor"
};

// The anchor a heading gets where the manual is read (GitHub's rule): lower
// case, every character but letters, digits, blanks, '-' and '_' dropped,
// blanks made '-'. Bytes of non-ASCII characters are kept as they are.
std::string Slug(const std::string& heading) {
  std::string slug;
  for (const char c : heading) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80 || std::isalnum(u) || c == '-' || c == '_') {
      slug += static_cast<char>(std::tolower(u));
    } else if (c == ' ') {
      slug += '-';
    }
  }
  return slug;
}

bool IsFence(const std::string& line) {
  const size_t start = line.find_first_not_of(' ');
  return start != std::string::npos && line.compare(start, 3, "```") == 0;
}

// The anchors of a page's headings; a repeated heading's get -1, -2, ...
std::set<std::string> Anchors(const std::string& text) {
  std::set<std::string> anchors;
  std::map<std::string, int> seen;
  std::istringstream in(text);
  bool fenced = false;
  for (std::string line; std::getline(in, line);) {
    if (IsFence(line)) fenced = !fenced;
    if (fenced || line.empty() || line[0] != '#') continue;
    const size_t text_start = line.find_first_not_of('#');
    if (text_start == std::string::npos || line[text_start] != ' ') continue;
    std::string slug = Slug(line.substr(text_start + 1));
    const int n = seen[slug]++;
    if (n > 0) slug.append("-").append(std::to_string(n));
    anchors.insert(slug);
  }
  return anchors;
}

// The targets of the inline links and pictures, [text](target) and
// ![text](target), outside code blocks and code spans; a link that names a
// scheme (https:, mailto:) is not the manual's own.
std::vector<Link> RelativeLinks(const std::string& text) {
  std::vector<Link> links;
  std::istringstream in(text);
  bool fenced = false;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (IsFence(line)) fenced = !fenced;
    if (fenced) continue;
    bool in_code = false;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '`') in_code = !in_code;
      if (in_code || line.compare(i, 2, "](") != 0) continue;
      const size_t end = line.find(')', i + 2);
      if (end == std::string::npos) break;
      std::string target = line.substr(i + 2, end - i - 2);
      const size_t title = target.find(' ');  // [text](path "title")
      if (title != std::string::npos) target.resize(title);
      const size_t colon = target.find(':');
      const bool scheme = colon != std::string::npos && target.find('/') > colon;
      if (!target.empty() && !scheme) links.push_back({number, target});
      i = end;
    }
  }
  return links;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What is wrong with the links of a page, one line each.
std::vector<std::string> BrokenLinks(const fs::path& page) {
  std::vector<std::string> broken;
  const std::string text = ReadFile(page);
  for (const Link& link : RelativeLinks(text)) {
    const size_t hash = link.target.find('#');
    const std::string file = link.target.substr(0, hash);
    const fs::path target = file.empty() ? page : page.parent_path() / file;
    const std::string where =
        page.filename().string() + ":" + std::to_string(link.line) + ": " + link.target;
    if (!fs::exists(target)) {
      broken.push_back(where + ": no such file");
      continue;
    }
    if (hash == std::string::npos || fs::is_directory(target)) continue;
    const std::string anchor = link.target.substr(hash + 1);
    const std::string target_text = file.empty() ? text : ReadFile(target);
    if (Anchors(target_text).count(anchor) == 0) broken.push_back(where + ": no such heading");
  }
  return broken;
}

TEST(DocLinksTest, HeadingsGiveTheAnchorsTheLinksUse) {
  const struct {
    const char* heading;
    const char* anchor;
  } cases[] = {
      {"Main window (\"Orvane\")", "main-window-orvane"},
      {"Headless runner: `orvane-cli`", "headless-runner-orvane-cli"},
      {"The debugger's aids", "the-debuggers-aids"},
      {"Orvn.cfg", "orvncfg"},
      {"Two run paths, one result", "two-run-paths-one-result"},
      {"snake_case and CamelCase", "snake_case-and-camelcase"},
  };
  for (const auto& c : cases) EXPECT_EQ(Slug(c.heading), c.anchor) << c.heading;

  const std::set<std::string> anchors =
      Anchors("# Page\n## Notes\n```\n# not a heading\n```\n## Notes\n#hashtag\n### Notes\n");
  EXPECT_EQ(anchors, (std::set<std::string>{"page", "notes", "notes-1", "notes-2"}));
}

TEST(DocLinksTest, OnlyTheManualsOwnLinksAreTaken) {
  const std::vector<Link> links = RelativeLinks(
      "See [the CLI](cli.md#options) and ![face](orvane.png \"the face\").\n"
      "Not `[code](span.md)`, nor [a site](https://example.org/a) or [mail](mailto:a@b).\n"
      "```\n[fenced](fenced.md)\n```\n"
      "[up](../README.md) [here](#top)\n");
  ASSERT_EQ(links.size(), 4u);
  EXPECT_EQ(links[0].target, "cli.md#options");
  EXPECT_EQ(links[1].target, "orvane.png");
  EXPECT_EQ(links[2].target, "../README.md");
  EXPECT_EQ(links[2].line, 6);
  EXPECT_EQ(links[3].target, "#top");
}

TEST(DocLinksTest, EveryLinkOfTheReadmeAndTheManualLeadsSomewhere) {
  const fs::path root = ORVANE_SOURCE_DIR;
  std::vector<fs::path> pages = {root / "README.md"};
  for (const auto& entry : fs::directory_iterator(root / "docs")) {
    if (entry.path().extension() == ".md") pages.push_back(entry.path());
  }
  std::sort(pages.begin(), pages.end());
  ASSERT_GT(pages.size(), 1u) << "no docs/*.md under " << root;
  size_t links = 0;
  for (const fs::path& page : pages) {
    links += RelativeLinks(ReadFile(page)).size();
    for (const std::string& broken : BrokenLinks(page)) ADD_FAILURE() << broken;
  }
  EXPECT_GT(links, 0u);
}

}  // namespace
