// The s88asm program: files in and out, exit status, messages on stderr.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace orvane::s88asm {
namespace {

class CliTest : public ::testing::Test {
 protected:
  // Runs s88asm with the arguments; stderr goes to a file of the temp dir.
  int Run(const std::string& arguments) {
    const std::string command = std::string("'") + S88ASM_PROGRAM + "' " + arguments + " >'" +
                                dir_.File("out.txt") + "' 2>'" + dir_.File("err.txt") + "'";
    const int status = std::system(command.c_str());
    // std::system gives a wait status, not the exit code, so the code has to be unpacked. A
    // command that did not exit normally becomes -1, which no test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Quoted(const std::string& name) {
    return std::string("'").append(dir_.File(name)).append("'");
  }

  orvane::testing::TempDir dir_;
};

TEST_F(CliTest, WritesImageAndLabels) {
  dir_.Write("demo.s", "  .org 2\nstart: LD A, 1\n");
  EXPECT_EQ(Run(Quoted("demo.s") + " -o " + Quoted("demo.bin") + " --labels " + Quoted("l.cfg")),
            0);
  // .org 2 puts no padding in the file: it holds just the two bytes of LD A, 1, and the address
  // shows only in the labels file.
  EXPECT_EQ(dir_.Read("demo.bin"), "\xB0\x01") << "from the first byte written";
  EXPECT_EQ(dir_.Read("l.cfg"), "start=0002\n");
  EXPECT_EQ(dir_.Read("err.txt"), "");
}

TEST_F(CliTest, AssemblyErrorsGoToStderrAndWriteNoImage) {
  dir_.Write("bad.s", "  NOP\n  LDX A,B\n  JRS nowhere\n");
  EXPECT_EQ(Run(Quoted("bad.s") + " -o " + Quoted("bad.bin")), 1);
  EXPECT_EQ(dir_.Read("err.txt"), dir_.File("bad.s") + ":2: unknown instruction 'LDX A,B'\n" +
                                      dir_.File("bad.s") + ":3: undefined symbol 'nowhere'\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.File("bad.bin")));
}

TEST_F(CliTest, BadUsageAndHelp) {
  dir_.Write("demo.s", "  NOP\n");
  for (const std::string& arguments :
       {std::string(""), Quoted("demo.s"), Quoted("demo.s") + " -o", Quoted("demo.s") + " --bogus",
        Quoted("demo.s") + " " + Quoted("demo.s") + " -o x"}) {
    EXPECT_EQ(Run(arguments), 2) << arguments;
    EXPECT_NE(dir_.Read("err.txt").find("usage: s88asm SOURCE -o IMAGE"), std::string::npos);
  }
  EXPECT_EQ(Run("--help"), 0);
  EXPECT_NE(
      dir_.Read("out.txt").find("usage: s88asm SOURCE -o IMAGE [--labels FILE] [--lines FILE]"),
      std::string::npos);
}

TEST_F(CliTest, UnreadableSourceAndUnwritableImage) {
  EXPECT_EQ(Run(Quoted("absent.s") + " -o " + Quoted("x.bin")), 1);
  EXPECT_EQ(dir_.Read("err.txt"), dir_.File("absent.s") + ": cannot open file\n");
  dir_.Write("demo.s", "  NOP\n");
  EXPECT_EQ(Run(Quoted("demo.s") + " -o " + Quoted("no/such/dir.bin")), 1);
  EXPECT_NE(dir_.Read("err.txt").find("cannot write"), std::string::npos);
}

TEST_F(CliTest, WritesTheLineTableAndTheSections) {
  dir_.Write("app.s",
             "  .org 0xF430\n"
             "go: RET\n"
             "  .section par\n"
             "  .dw go\n");
  EXPECT_EQ(Run(Quoted("app.s") + " -o " + Quoted("app.bin") + " --lines " + Quoted("app.lines") +
                " --section par=" + Quoted("app.par")),
            0)
      << dir_.Read("err.txt");
  EXPECT_EQ(dir_.Read("app.bin"), "\xF8");
  EXPECT_EQ(dir_.Read("app.par"), "\x30\xF4");
  EXPECT_EQ(dir_.Read("app.lines"), "F430=" + dir_.File("app.s") + ":2\n");

  // A section the source does not have writes nothing at all.
  std::filesystem::remove(dir_.File("app.bin"));
  EXPECT_EQ(Run(Quoted("app.s") + " -o " + Quoted("app.bin") + " --section db=" + Quoted("x.db")),
            1);
  EXPECT_EQ(dir_.Read("err.txt"), "s88asm: " + dir_.File("app.s") + " has no '.section db'\n");
  // The first run's app.bin was removed above, so a file found here could only come from the
  // failed run.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("app.bin")));
  // An option with no value, no '=', an empty name or an empty file name is a usage error, status
  // 2; a well-formed name the source lacks gave 1 above.
  for (const std::string& bad : {std::string("--section"), std::string("--section par"),
                                 std::string("--section =x"), std::string("--section par=")}) {
    EXPECT_EQ(Run(Quoted("app.s") + " -o " + Quoted("app.bin") + " " + bad), 2) << bad;
  }
}

}  // namespace
}  // namespace orvane::s88asm
