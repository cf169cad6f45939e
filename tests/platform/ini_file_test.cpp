// The INI text kept line by line: values read by their kind, and writes that
// leave every other line where it stands.
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

IniFile Ini(const std::string& text) {
  IniFile ini;
  ini.Parse(text);
  return ini;
}

TEST(IniFileTest, ReadsValuesByTheirKind) {
  const IniFile ini =
      Ini("[Main]\n"
          "Top=-12\n"
          "Word=yes\n"
          "Big=99999999999\n"
          "Spaced = 7 \n"
          "Dir=/home/me/states/ \n"
          "; Left=5\n"
          "[main]\n"
          "Top=99\n"
          "[Other]\n"
          "Top=3\n");
  struct Case {
    const char* key;
    int integer;  // read with default 42
  };
  const Case cases[] = {
      {"Top", -12},     // negative positions
      {"TOP", -12},     // keys without regard to case
      {"Word", 42},     // not an integer
      {"Big", 42},      // does not fit
      {"Spaced", 7},    // blanks around an integer
      {"Left", 42},     // a comment is no key
      {"Missing", 42},  // absent
  };
  for (const Case& c : cases) EXPECT_EQ(ini.ReadInteger("Main", c.key, 42), c.integer) << c.key;
  EXPECT_TRUE(ini.ReadBool("Main", "Top", false));
  EXPECT_TRUE(ini.ReadBool("Main", "Word", true));
  EXPECT_FALSE(ini.ReadBool("Main", "Word", false));
  EXPECT_EQ(ini.ReadString("Main", "Dir", ""), "/home/me/states/ ");  // to the end of the line
  EXPECT_EQ(ini.ReadString("Main", "Missing", "d"), "d");
  EXPECT_EQ(ini.ReadInteger("Other", "Top", 0), 3);
  EXPECT_EQ(ini.ReadInteger("Absent", "Top", 5), 5);
}

TEST(IniFileTest, WritingKeepsEveryOtherLineWhereItStands) {
  IniFile ini =
      Ini("; Orvane settings\r\n"
          "[Display]\r\n"
          "Visible=1\r\n"
          "Mine=kept\r\n"
          "\r\n"
          "[Main]\r\n"
          "top=5\r\n");
  ini.WriteInteger("Display", "Visible", 0);                // replaced in place
  ini.WriteInteger("Display", "Left", -3);                  // added at the end of its section
  ini.WriteInteger("Main", "Top", 8);                       // the file's spelling of the key stays
  ini.WriteString("Options", "StateAutoLoadFilename", "");  // a new section at the end
  EXPECT_EQ(ini.Text(),
            "; Orvane settings\r\n"
            "[Display]\r\n"
            "Visible=0\r\n"
            "Mine=kept\r\n"
            "Left=-3\r\n"
            "\r\n"
            "[Main]\r\n"
            "top=8\r\n"
            "[Options]\r\n"
            "StateAutoLoadFilename=\r\n");
}

// Found by fuzzing: a stray carriage return before a line end was kept in its
// line, written back before the line feed, and read as part of the line end by
// the next start, so two saves in a row wrote different files.
TEST(IniFileTest, StrayCarriageReturnsBelongToTheLineEnd) {
  for (const char* text : {"\n\r\r", "[Main]\nDirLoadState=/home/me\r\r\nTop=3\r\n"}) {
    SCOPED_TRACE(text);
    const std::string saved = Ini(text).Text();
    EXPECT_EQ(Ini(saved).Text(), saved);
  }
  EXPECT_EQ(Ini("[Main]\nDirLoadState=/home/me\r\r\n").ReadString("Main", "DirLoadState", ""),
            "/home/me");
}

}  // namespace
}  // namespace orvane
