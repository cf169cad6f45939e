// The Script window: File > Run script..., its lines, its statement line and
// Stop, a runaway script stopped with a message, callbacks that take part in
// the runs of the windows, and no section of its own in Orvn.cfg.
#include "scripting/script_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <string>

#include "machine/machine.h"
#include "scripting/script_engine.h"
#include "tests/ui/gui_fixture.h"
#include "ui/main_window.h"

namespace orvane {
namespace {

using testing::GuiFixture;

// Each test starts the program through the fixture, writes a Lua script into the fixture's
// directory or types a statement, and judges the outcome by the memo's text, the machine state and
// the engine's callbacks. RunFile and the menu action return only when their work is over, so a
// test that must act in the middle queues a single-shot timer first, and its lambda runs from the
// event loop turning inside that call. Output gathers in one memo for the whole test, so later
// checks mostly read just the last line.
class ScriptWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { f_.Start(); }
  TFScript& window() { return f_.gui().script(); }
  std::string Lines() {
    return f_.Child<QPlainTextEdit>(window(), "MemoScript")->toPlainText().toStdString();
  }
  // With no newline in the text, rfind gives npos and adding 1 wraps to 0, so the whole text is
  // returned.
  std::string LastLine() {
    const std::string lines = Lines();
    return lines.substr(lines.rfind('\n') + 1);
  }
  void Type(const std::string& statement) {
    auto* line = f_.Child<QLineEdit>(window(), "EditStatement");
    line->setText(QString::fromStdString(statement));
    QTest::keyClick(line, Qt::Key_Return);
  }
  // Returns the full path, which the window repeats in its heading line and its error messages.
  std::string Script(const std::string& name, const std::string& text) {
    f_.dir().Write(name, text);
    return f_.dir().File(name);
  }

  GuiFixture f_;
};

TEST_F(ScriptWindowTest, FileRunScriptRunsTheChosenFile) {
  const std::string file = Script("hello.lua",
                                  "print('hello from the script')\n"
                                  "orvane.run_ms(100)\n"
                                  "print(orvane.time_ms() >= 100)\n");
  // Must be queued before trigger(), which blocks in the modal dialog. A failed ASSERT leaves only
  // the lambda, not the test.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Run script");
    EXPECT_EQ(dialog->nameFilters(), QStringList{"Lua scripts (*.lua)"});
    dialog->selectFile(QString::fromStdString(file));
    // accept() is protected in QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  QAction* item = f_.main().findChild<QAction*>("MenuRunScript");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), "Run script...");
  item->trigger();
  EXPECT_TRUE(window().isVisible());
  EXPECT_EQ(window().windowTitle(), "Script");
  EXPECT_EQ(Lines(), "-- " + file + "\nhello from the script\ntrue");
  EXPECT_GE(f_.machine().state().time_ms, 100);
  EXPECT_FALSE(f_.main().run_control().running());
}

TEST_F(ScriptWindowTest, TheLineRunsOneStatementInTheScriptsState) {
  window().show();
  Type("x = orvane.read8(0x100)");
  Type("x, 1 + 1");
  // The assignment echoes but prints no result. The global x survives into the next statement,
  // whose two values come out separated by a tab.
  EXPECT_EQ(Lines(), "> x = orvane.read8(0x100)\n> x, 1 + 1\n255\t2");
  Type("orvane.write8(0xF000, 0x2A)");
  // F000 is the first RAM address, hence index 0.
  EXPECT_EQ(f_.machine().state().ram[0], 0x2A);
  Type("orvane.write8(0x0100, 1)");
  EXPECT_EQ(LastLine(),
            "error: statement:1: write8: 0100 is in the ROM (0000-BFFF), which is read-only");
}

TEST_F(ScriptWindowTest, KeepsTheLast1000Lines) {
  window().RunFile(Script("many.lua", "for i = 1, 1500 do print('line ' .. i) end"));
  const std::string lines = Lines();
  // 1000 lines have 999 newlines between them; of 1500 printed lines, 501 to 1500 remain.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 999);
  EXPECT_EQ(lines.substr(0, lines.find('\n')), "line 501");
  EXPECT_EQ(LastLine(), "line 1500");
}

TEST_F(ScriptWindowTest, ARunawayScriptIsStoppedWithAMessage) {
  const std::string file = Script("loop.lua", "local n = 0\nwhile true do n = n + 1 end\n");
  window().RunFile(file);
  EXPECT_EQ(LastLine(), "error: " + file + ":2: stopped after " +
                            std::to_string(kScriptInstructionBound) +
                            " Lua instructions without a call that runs the watch");
  // The window goes on working.
  Type("1 + 2");
  EXPECT_EQ(LastLine(), "3");
}

TEST_F(ScriptWindowTest, StopEndsAScriptThatRuns) {
  // 1e9 emulated milliseconds are over eleven days, so the run is still going when the timer fires
  // after 200 real ones.
  const std::string file = Script("long.lua", "orvane.run_ms(1e9)\nprint('not here')\n");
  QTimer::singleShot(200, [&] {
    EXPECT_TRUE(window().busy());
    EXPECT_FALSE(f_.Child<QLineEdit>(window(), "EditStatement")->isEnabled());
    QTest::mouseClick(f_.Child<QPushButton>(window(), "BStop"), Qt::LeftButton);
  });
  window().RunFile(file);
  EXPECT_EQ(LastLine(), "error: the script was stopped");
  EXPECT_FALSE(window().busy());
  EXPECT_TRUE(f_.Child<QLineEdit>(window(), "EditStatement")->isEnabled());
  EXPECT_FALSE(f_.main().run_control().running());
  // Shows that the machine had really advanced before Stop took effect.
  EXPECT_GT(f_.machine().state().time_ms, 0);
}

// A script's callbacks stay after it ends and take part in a run from the
// Debug menu; an error in one stops that run and ends them.
TEST_F(ScriptWindowTest, CallbacksTakePartInTheWindowsRuns) {
  window().RunFile(Script("frames.lua",
                          "frames = 0\n"
                          "orvane.on_frame(function(t)\n"
                          "  frames = frames + 1\n"
                          "  if frames == 3 then print('third refresh'); orvane.pause() end\n"
                          "  if frames == 5 then error('fifth') end\n"
                          "end)\n"));
  EXPECT_EQ(LastLine(), "frames.lua ended; its callbacks stay until Stop");
  f_.main().DoCommand(Command::kRun);
  EXPECT_EQ(LastLine(), "third refresh");
  f_.main().DoCommand(Command::kRun);
  // The Lua counter carries over between runs: the first pauses at 3, the second goes on with 4
  // and fails at 5, on the script's fifth line.
  EXPECT_EQ(LastLine(), "error: " + f_.dir().File("frames.lua") + ":5: fifth");
  EXPECT_FALSE(window().engine()->has_callbacks());

  window().RunFile(Script("again.lua", "orvane.on_frame(function() end)"));
  EXPECT_TRUE(window().engine()->has_callbacks());
  // No run is in progress here, so Stop has only the callbacks to drop.
  QTest::mouseClick(f_.Child<QPushButton>(window(), "BStop"), Qt::LeftButton);
  EXPECT_FALSE(window().engine()->has_callbacks());
  EXPECT_EQ(LastLine(), "the callbacks are gone");
}

TEST_F(ScriptWindowTest, KeepsNoSectionInOrvnCfg) {
  window().RunFile(Script("t.lua", "print(1)"));
  // Closing comes before the read because the settings file is examined as the program leaves it.
  f_.main().close();
  const std::string config = f_.dir().Read("Orvn.cfg");
  int sections = 0;
  // Counts brackets that open a line; one at the very start of the file has no newline before it
  // and is added separately below.
  for (size_t at = 0; (at = config.find("\n[", at)) != std::string::npos; ++at) ++sections;
  if (config.rfind("[", 0) == 0) ++sections;
  EXPECT_EQ(sections, 16) << config;
  EXPECT_EQ(config.find("Script"), std::string::npos);
}

}  // namespace
}  // namespace orvane
