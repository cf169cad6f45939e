// The demo firmware running installed wristapps and the periodic task: the
// examples the build assembles, installed by the wristapp manager as a user
// installs them, and small wristapps assembled here where one shows a rule.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/watch_time.h"
#include "devices/display/lcd_map.h"
#include "devices/fonts/peek.h"
#include "platform/file_chooser.h"
#include "platform/file_system.h"
#include "tests/firmware/demo_watch.h"
#include "wristapp/wristapp_manager.h"
#include "wristapp/wristapp_monitor.h"

namespace orvane::testing {
namespace {

// The firmware's RAM map (docs/demo-firmware.md).
constexpr int kWristappArea = 0xF430;
constexpr int kWristappAreaSize = 432;
constexpr int kStackBottom = 0xF620;
constexpr int kStackTop = 0xF69E;
constexpr int kAcbCode = 12;

constexpr int kSkipTone = 6;
constexpr uint8_t kLongShot = 0x10;  // 0xFF44 bit 4, kept after the shot

const std::string kExamples = ORVANE_EXAMPLES_DIR "/";

class InstalledModesTest : public DemoWatchTest {
 protected:
  // Adds the examples' .app files by name (and the task, when named) and
  // installs them, as the manager's Load does.
  void Install(const std::vector<std::string>& apps, const std::string& task = "") {
    manager_.ClearWristappList();
    for (const std::string& app : apps) ASSERT_TRUE(manager_.AddWristappFile(AppPath(app))) << app;
    if (!task.empty()) manager_.ChoosePeriodicTaskFile(kExamples + task + ".tsk");
    ASSERT_TRUE(manager_.InstallWristapps());
    for (const std::string& e : t_.messages().errors) ADD_FAILURE() << e;
  }
  std::string AppPath(const std::string& name) {
    return name.find('/') == std::string::npos ? kExamples + name + ".app" : name;
  }

  // A wristapp assembled from source (after the firmware's wristapp.inc)
  // into the test's folder with its PAR record and .app, which fixture_app_
  // then names.
  s88asm::AssemblyResult Fixture(const std::string& name, const std::string& source) {
    const std::string folder = t_.dir().File("");
    t_.dir().Write(name + ".s", "        .include \"" ORVANE_WRISTAPP_INC "\"\n" + source);
    s88asm::AssemblyResult result = s88asm::AssembleFile(folder + name + ".s");
    for (const auto& e : result.errors) ADD_FAILURE() << e.Text();
    EXPECT_LE(result.image.size(), static_cast<size_t>(kWristappAreaSize));
    const s88asm::SectionImage* par = result.Section("par");
    EXPECT_NE(par, nullptr);
    t_.dir().Write(name + ".bin", std::string(result.image.begin(), result.image.end()));
    if (par) {
      EXPECT_EQ(par->bytes.size(), 28u) << "one PAR record";
      t_.dir().Write(name + ".par", std::string(par->bytes.begin(), par->bytes.end()));
    }
    t_.dir().Write(name + ".app",
                   "[WristApp]\nName=" + name + "\nPAR=" + name + ".par\nCODE=" + name + ".bin\n");
    fixture_app_ = folder + name + ".app";
    return result;
  }

  // Runs on to 100 ms past the next whole second, so that a mode entered
  // now has most of a second before its first second's event.
  void RunToJustPastASecond() {
    const double ms = t_.state().time_ms;
    const double next = (static_cast<int64_t>(ms / 1000) + 1) * 1000 + 100;
    RunMs(next - ms);
  }

  int Mode() { return Ram(kCurrentMode); }
  int Acb(int mode, int offset) { return kAcbTable + kAcbSize * mode + offset; }
  int AcbWord(int mode, int offset) {
    return Ram(Acb(mode, offset)) | Ram(Acb(mode, offset) + 1) << 8;
  }
  int Tone() { return Sfr(0xFF45) & 7; }
  bool LongShot() { return (Sfr(0xFF44) & kLongShot) != 0; }
  bool LcdBit(int page, int column, int bit) {
    return (t_.state().lcd[kLcdColumns * page + column] >> bit & 1) != 0;
  }

  // The main matrix as the firmware draws a text: its font from the ROM
  // (capital letters, then digits), six columns a character, centred, glyph
  // rows 0-6 on matrix rows 2-8.
  std::string TextArt(const std::string& text) {
    const int font = DemoLabel("font");
    std::vector<std::string> rows(kMainRows, std::string(kMainColumns, '.'));
    const int width = 6 * static_cast<int>(text.size());
    int column = width <= kMainColumns ? (kMainColumns + 1 - width) / 2 : 0;
    for (char c : text) {
      const int glyph = c >= 'A' && c <= 'Z' ? c - 'A' : c >= '0' && c <= '9' ? 26 + c - '0' : -1;
      for (int row = 0; row < 7 && glyph >= 0; ++row) {
        const uint8_t bits = PeekByte(t_.machine(), font + 7 * glyph + row);
        for (int x = 0; x < 5; ++x) {
          if (bits >> (4 - x) & 1 && column + x < kMainColumns) rows[2 + row][column + x] = '#';
        }
      }
      column += 6;
    }
    std::string art;
    for (const std::string& row : rows) art += row + "\n";
    return art;
  }

  std::string fixture_app_;
  DiskFileSystem files_;
  ScriptedFileChooser chooser_;
  WristappManager manager_{t_.machine(), t_.messages(), files_, chooser_};
};

TEST_F(InstalledModesTest, ModeGoesThroughEveryInstalledModeAndBackToTheTimeOfDay) {
  // Where the stack may go: it must stay inside its own 126 bytes.
  for (int a = kStackBottom - 0x20; a < kStackTop; ++a) PokeRam(a, 0xA5);
  Install({"hello", "counter", "countdown"});
  RunMs(1000);
  struct Step {
    int mode;
    const char* banner;
    int state;  // once entered: 0, but the countdown's own 1 (stopped)
  };
  const Step steps[] = {{kModeChrono, "CHRONO", 0},
                        {2, "HELLO", 0},
                        {3, "COUNTER", 0},
                        {4, "TIMER", 1},
                        {kModeTime, "TIME", 0}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.banner);
    RunToJustPastASecond();
    Click(kLineMode);
    EXPECT_EQ(Mode(), step.mode);
    EXPECT_EQ(Ram(kCurrentState), step.state);
    EXPECT_EQ(MatrixArt(), TextArt(step.banner));
    if (step.mode >= 2) {
      EXPECT_EQ(Ram(0xF428), step.mode) << "its block is the one in the wristapp area";
      EXPECT_EQ(PeekWord(t_.machine(), kWristappArea),
                static_cast<int>(Eeprom(AcbWord(step.mode, kAcbCode)) |
                                 Eeprom(AcbWord(step.mode, kAcbCode) + 1) << 8));
    }
  }
  // Back on the time of day nothing of the countdown's face is left.
  RunMs(600);
  EXPECT_EQ(Digits(), RamTimeDigits());
  EXPECT_FALSE(LcdBit(1, 1, kIndicators[kImTimer].bit));

  int deepest = kStackTop;
  for (int a = kStackBottom - 0x20; a < kStackTop; ++a) {
    if (Ram(a) != 0xA5) {
      deepest = a;
      break;
    }
  }
  EXPECT_GE(deepest, kStackBottom + 32) << "the stack came within 32 bytes of the task's area";
}

TEST_F(InstalledModesTest, TheBannerIsOnTheMatrixBeforeTheStateEntryEvent) {
  Install({"hello"});
  RunMs(1000);
  Click(kLineMode);
  CurrentWristappMonitor monitor(t_.machine(), run_);
  monitor.SetEventCode(0x31);
  monitor.SetEventStop(true);
  Press(kLineMode);
  RunMs(300);
  ASSERT_EQ(monitor.stops(), 1u);
  EXPECT_EQ(Mode(), 2);
  EXPECT_EQ(t_.regs().pc, AcbWord(2, 6));
  EXPECT_EQ(MatrixArt(), TextArt("HELLO"));
  EXPECT_EQ(Digits(), "      ") << "a dark face but for the banner";
}

TEST_F(InstalledModesTest, HelloGreetsASecondAfterItsBannerAndShowsTheTime) {
  Install({"hello"});
  RunMs(1000);
  SetWatchTime(t_.state(), 9, 41, 7);
  Click(kLineMode);
  RunToJustPastASecond();
  Click(kLineMode);
  EXPECT_EQ(MatrixArt(), TextArt("HELLO"));
  RunMs(1000);
  EXPECT_EQ(MatrixArt(), TextArt("WORLD"));
  EXPECT_EQ(Ram(kCurrentState), 1);
  EXPECT_EQ(Digits(), RamTimeDigits());
  EXPECT_TRUE(SeparatorsLit());
  Click(kLineStart);
  EXPECT_EQ(MatrixArt(), TextArt("HELLO"));
  EXPECT_EQ(Ram(kCurrentState), 0);
}

// The counter keeps its count in its database: leaving the mode and coming
// back (which brings its code in afresh) shows the same count.
TEST_F(InstalledModesTest, TheCounterKeepsItsCountInItsDatabase) {
  Install({"counter", "hello"});
  RunMs(1000);
  Click(kLineMode);
  Click(kLineMode);
  ASSERT_EQ(Mode(), 2);
  EXPECT_EQ(Digits(), "000000");
  for (int i = 0; i < 12; ++i) Click(kLineStart);
  EXPECT_EQ(Digits(), "000012");
  const int count = AcbWord(2, 4) + 2;  // after the database's length word
  EXPECT_EQ(Eeprom(count + 2), 0x12);
  for (int i = 0; i < 4; ++i) Click(kLineMode);  // hello, time, chronograph, counter
  ASSERT_EQ(Mode(), 2);
  EXPECT_EQ(Digits(), "000012");
  Click(kLineStop);
  EXPECT_EQ(Digits(), "000000");
  EXPECT_EQ(Eeprom(count + 2), 0x00);
  // 999999 goes round; a count that is not packed BCD starts again at 0.
  t_.state().eeprom[count] = 0x99;
  t_.state().eeprom[count + 1] = 0x99;
  t_.state().eeprom[count + 2] = 0x99;
  t_.machine().NoteEepromWritten();
  Click(kLineMode);
  Click(kLineMode);
  Click(kLineMode);
  Click(kLineMode);
  ASSERT_EQ(Mode(), 2);
  EXPECT_EQ(Digits(), "999999");
  Click(kLineStart);
  EXPECT_EQ(Digits(), "000000");
  t_.state().eeprom[count + 1] = 0x4A;
  t_.machine().NoteEepromWritten();
  for (int i = 0; i < 4; ++i) Click(kLineMode);
  EXPECT_EQ(Digits(), "000000");
}

TEST_F(InstalledModesTest, TheCountdownBeepsAtZero) {
  Install({"countdown"});
  RunMs(1000);
  Click(kLineMode);
  Click(kLineMode);
  ASSERT_EQ(Mode(), 2);
  EXPECT_EQ(Digits(), "  0030");
  EXPECT_EQ(Ram(kCurrentState), 1);
  Click(kLineStart);
  EXPECT_EQ(Ram(kCurrentState), 2);
  EXPECT_TRUE(LcdBit(1, 1, kIndicators[kImTimer].bit));
  RunMs(10000);
  EXPECT_EQ(Digits(), "  0020");
  EXPECT_FALSE(LongShot());
  RunMs(20000);
  EXPECT_EQ(Digits(), "  0000");
  EXPECT_EQ(Ram(kCurrentState), 3);
  EXPECT_TRUE(LongShot());
  EXPECT_EQ(Tone(), 0);
  EXPECT_FALSE(LcdBit(1, 1, kIndicators[kImTimer].bit));
  Click(kLineStop);
  EXPECT_EQ(Digits(), "  0030");
  EXPECT_EQ(Ram(kCurrentState), 1);
}

// Each wristapp at the same area, so entering one replaces the other's code;
// a mode whose block cannot run there is passed over with a short low beep.
TEST_F(InstalledModesTest, ModePassesOverAModeWhoseBlockCannotRun) {
  struct Case {
    const char* what;
    int code_address;  // -1: as installed
    int length;        // -1: as built
    int built_for;     // -1: as built
    bool entered;
  };
  const Case cases[] = {
      {"as built", -1, -1, -1, true},
      {"no code address", 0, -1, -1, false},
      {"a length of 0", -1, 0, -1, false},
      {"exactly the area", -1, kWristappAreaSize, -1, true},
      {"a byte larger than the area", -1, kWristappAreaSize + 1, -1, false},
      {"built for another address", -1, -1, kWristappArea + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_.machine().ResetMachine();
    Install({"hello", "counter"});
    RunMs(1000);
    int code = AcbWord(2, kAcbCode);
    if (c.code_address >= 0) {
      PokeRam(Acb(2, kAcbCode), 0);
      PokeRam(Acb(2, kAcbCode) + 1, 0);
    }
    if (c.length >= 0) {
      t_.state().eeprom[code] = static_cast<uint8_t>(c.length);
      t_.state().eeprom[code + 1] = static_cast<uint8_t>(c.length >> 8);
    }
    if (c.built_for >= 0) {
      t_.state().eeprom[code + 2] = static_cast<uint8_t>(c.built_for);
      t_.state().eeprom[code + 3] = static_cast<uint8_t>(c.built_for >> 8);
    }
    t_.machine().NoteEepromWritten();
    Click(kLineMode);
    Click(kLineMode);
    EXPECT_EQ(Mode(), c.entered ? 2 : 3);
    EXPECT_EQ(Tone() == kSkipTone, !c.entered);
    EXPECT_EQ(Ram(kCurrentState), 0);
  }
  // Nothing left to enter: from the chronograph MODE goes round to the time.
  t_.machine().ResetMachine();
  Install({"hello"});
  RunMs(1000);
  PokeRam(Acb(2, kAcbCode), 0);
  PokeRam(Acb(2, kAcbCode) + 1, 0);
  Click(kLineMode);
  Click(kLineMode);
  EXPECT_EQ(Mode(), kModeTime);
  EXPECT_EQ(Tone(), kSkipTone);
}

// The start-up keeps an install made before the watch first ran, and clears
// whatever else modes 2-15 hold; a reset erases the install.
TEST_F(InstalledModesTest, AnInstallBeforeTheFirstRunSurvivesTheStartUp) {
  Install({"counter"}, "minute_beep");
  RunMs(500);
  EXPECT_EQ(Ram(kModelist + 2), 2);
  EXPECT_EQ(Ram(kModelist + 0), 0);
  EXPECT_EQ(Ram(kAcdTable + 1), 0x05);
  Click(kLineMode);
  Click(kLineMode);
  EXPECT_EQ(Mode(), 2);
  EXPECT_EQ(MatrixArt(), TextArt("COUNTER"));
  EXPECT_EQ(Ram(0xF429), 0x80) << "the task loaded";

  t_.machine().ResetMachine();
  RunMs(500);
  EXPECT_EQ(Ram(kModelist + 2), 0xFF);
  EXPECT_EQ(Ram(0xF429), 0);

  t_.machine().ResetMachine();
  PokeRam(kModelist + 2, 2);
  PokeRam(Acb(2, kAcbCode), 0x40);
  RunMs(500);
  EXPECT_EQ(Ram(kModelist + 2), 0xFF);
  EXPECT_EQ(Ram(Acb(2, kAcbCode)), 0);
  Click(kLineMode);
  Click(kLineMode);
  EXPECT_EQ(Mode(), kModeTime);
}

// The task runs each second whatever mode runs; an install without it stops
// it, and an install while a wristapp runs sends the watch to the time of day.
TEST_F(InstalledModesTest, ThePeriodicTaskBeepsAtEveryMinuteInAnyMode) {
  RunMs(1000);
  Install({"counter"}, "minute_beep");
  SetWatchTime(t_.state(), 12, 34, 57);
  RunMs(1500);
  EXPECT_FALSE(LongShot());
  RunMs(1500);
  EXPECT_TRUE(LongShot()) << "12:35:00";
  EXPECT_EQ(Tone(), 4);

  Click(kLineMode);
  Click(kLineMode);
  ASSERT_EQ(Mode(), 2);
  EXPECT_FALSE(LongShot()) << "the key beep is short";
  SetWatchTime(t_.state(), 12, 35, 58);
  RunMs(2500);
  EXPECT_TRUE(LongShot()) << "12:36:00 in the counter's mode";

  Install({"counter"});
  RunMs(600);
  EXPECT_EQ(Mode(), kModeTime);
  Click(kLineMode);
  SetWatchTime(t_.state(), 12, 36, 58);
  RunMs(2500);
  EXPECT_FALSE(LongShot()) << "no task any more";
}

// The services as a wristapp calls them: each one's outputs and effects,
// and every other register kept, with BR set to something else than the SFR
// page.
TEST_F(InstalledModesTest, ServicesKeepEveryRegisterButTheirOutputs) {
  struct Call {
    const char* service;
    int a, b;
    const char* hl;  // a number or a label of the fixture
    const char* ix;
    bool outputs_a, outputs_hl, outputs_ix;
  };
  const Call calls[] = {
      {"SVC_TEXT", 0x11, 0x22, "text", "0x3333", false, false, false},
      {"SVC_DIGITS", 0x11, 0x22, "digits", "0x3333", false, false, false},
      {"SVC_INDICATOR", 4, 1, "0x4444", "0x3333", false, false, false},
      {"SVC_BEEP", 3, 0, "0x4444", "0x3333", false, false, false},
      {"SVC_TIME", 0x11, 0x22, "0x4444", "0x3333", true, true, false},
      {"SVC_EEPROM_WRITE", 0x11, 2, "0x0500", "written", false, false, false},
      {"SVC_EEPROM_READ", 0x11, 2, "0x0500", "read", false, false, false},
      {"SVC_EEPROM_READ", 0x11, 0, "0x0500", "unread", false, false, false},
      {"SVC_APP_DATA", 0x11, 0x22, "0x4444", "0x3333", false, true, true},
      {"SVC_NEXT_MODE", 0x11, 0x22, "0x4444", "0x3333", false, false, false},
  };
  constexpr int kCalls = sizeof calls / sizeof calls[0];
  // After each call `keep` stores BA, HL, IX, IY and BR, nine bytes a call.
  std::string source =
      "        .org WRISTAPP_AREA\n"
      "blk:    .dw e - blk\n"
      "        .dw WRISTAPP_AREA\n"
      "        .db 0\n"
      "        .dw SERVICES_VERSION\n"
      "sm:     LD A, [CORE_CURRENT_EVENT]\n"
      "        CP A, EVENT_START_PRESS\n"
      "        JRS Z, @calls\n"
      "        CP A, EVENT_STOP_PRESS\n"
      "        JRL Z, @next\n"
      "        RET\n"
      "@calls: LD BR, 0x12\n";
  for (int k = 0; k < kCalls; ++k) {
    const Call& c = calls[k];
    char code[400];
    std::snprintf(code, sizeof code,
                  "%s"
                  "        LD A, %d\n"
                  "        LD B, %d\n"
                  "        LD HL, %s\n"
                  "        LD IX, %s\n"
                  "        LD IY, 0x5555\n"
                  "        CALL [%s]\n"
                  "        CARL keep\n",
                  k == kCalls - 1 ? "        RET\n@next:  LD BR, 0x12\n" : "", c.a, c.b, c.hl, c.ix,
                  c.service);
    source += code;
  }
  source +=
      "        RET\n"
      "keep:   LD [held], HL\n"
      "        LD HL, [at]\n"
      "        LD [HL], BA\n"
      "        ADD HL, 2\n"
      "        LD BA, [held]\n"
      "        LD [HL], BA\n"
      "        ADD HL, 2\n"
      "        LD [HL], IX\n"
      "        ADD HL, 2\n"
      "        LD [HL], IY\n"
      "        ADD HL, 2\n"
      "        LD A, BR\n"
      "        LD [HL], A\n"
      "        INC HL\n"
      "        LD [at], HL\n"
      "        RET\n"
      "held:   .dw 0\n"
      "at:     .dw out\n"
      "text:   .db \"ok 2\", 0\n"
      "digits: .db 0x12, 0x34, 0x56\n"
      "written: .db 0x5A, 0xC3\n"
      "read:   .db 0, 0\n"
      "unread: .db 0x77\n"
      "out:    .ds 9 * " +
      std::to_string(kCalls) +
      ", 0\n"
      "e:\n"
      "        .section par\n"
      "        .ds 11, 0\n"
      "        .dw 0\n"  // no ASD
      "        .ds 3, 0\n"
      "        .db 0x7F, 0\n"
      "        .dw 0, 0\n"
      "        .dw sm, 0, 0\n";  // no refresh handler, no banner
  const s88asm::AssemblyResult fixture = Fixture("calls", source);
  ASSERT_TRUE(fixture.ok);
  Install({fixture_app_});
  RunMs(1000);
  Click(kLineMode);
  Click(kLineMode);
  ASSERT_EQ(Mode(), 2);
  EXPECT_EQ(MatrixArt(), TextArt("")) << "no banner";
  RunToJustPastASecond();
  SetWatchTime(t_.state(), 23, 59, 30);
  Click(kLineStart);
  EXPECT_EQ(Mode(), 2);
  // The effects.
  EXPECT_EQ(MatrixArt(), TextArt("OK 2")) << "small letters as capitals";
  EXPECT_EQ(Digits(), "123456");
  EXPECT_TRUE(LcdBit(1, 1, kIndicators[kImTimer].bit));
  EXPECT_EQ(Tone(), 3);
  EXPECT_EQ(Eeprom(0x0500), 0x5A);
  EXPECT_EQ(Eeprom(0x0501), 0xC3);
  auto symbol = [&](const std::string& name) {
    for (const s88asm::Symbol& sym : fixture.symbols) {
      if (sym.name == name) return sym.value;
    }
    ADD_FAILURE() << "no symbol " << name;
    return 0;
  };
  EXPECT_EQ(PeekWord(t_.machine(), symbol("read")), 0xC35A);
  EXPECT_EQ(Ram(symbol("unread")), 0x77) << "a count of 0 reads nothing";
  Click(kLineStop);
  EXPECT_EQ(Mode(), kModeTime) << "the next mode, once the state manager returned";

  for (int k = 0; k < kCalls; ++k) {
    const Call& c = calls[k];
    SCOPED_TRACE(c.service);
    const int out = symbol("out") + 9 * k;
    const int ba = PeekWord(t_.machine(), out);
    const int hl = PeekWord(t_.machine(), out + 2);
    EXPECT_EQ(ba >> 8, c.b);
    EXPECT_EQ(ba & 0xFF, c.outputs_a ? 0x30 : c.a);
    const int hl_in = std::isdigit(c.hl[0]) ? std::stoi(c.hl, nullptr, 16) : symbol(c.hl);
    const int ix_in = std::isdigit(c.ix[0]) ? std::stoi(c.ix, nullptr, 16) : symbol(c.ix);
    if (!c.outputs_hl) {
      EXPECT_EQ(hl, hl_in);
    } else if (std::string(c.service) == "SVC_TIME") {
      EXPECT_EQ(hl, 0x2359);
    } else {
      EXPECT_EQ(hl, AcbWord(2, 4)) << "the database address";
    }
    EXPECT_EQ(PeekWord(t_.machine(), out + 4), c.outputs_ix ? AcbWord(2, 2) : ix_in);
    EXPECT_EQ(PeekWord(t_.machine(), out + 6), 0x5555);
    EXPECT_EQ(Ram(out + 8), 0x12);
  }
}

// Every indicator by its number, in the face's order; a number past the
// last changes nothing.
TEST_F(InstalledModesTest, TheIndicatorServiceShowsEachIndicatorByItsNumber) {
  const s88asm::AssemblyResult fixture = Fixture("lights",
                                                 "        .org WRISTAPP_AREA\n"
                                                 "blk:    .dw e - blk\n"
                                                 "        .dw WRISTAPP_AREA\n"
                                                 "        .db 0\n"
                                                 "        .dw SERVICES_VERSION\n"
                                                 "sm:     LD A, [CORE_CURRENT_EVENT]\n"
                                                 "        CP A, EVENT_START_PRESS\n"
                                                 "        JRS Z, @show\n"
                                                 "        CP A, EVENT_STOP_PRESS\n"
                                                 "        JRS Z, @hide\n"
                                                 "        RET\n"
                                                 "@show:  LD A, [which]\n"
                                                 "        LD B, 1\n"
                                                 "        CALL [SVC_INDICATOR]\n"
                                                 "        RET\n"
                                                 "@hide:  LD B, 0\n"
                                                 "        LD A, INDICATOR_COUNT - 1\n"
                                                 "@one:   CALL [SVC_INDICATOR]\n"
                                                 "        DEC A\n"
                                                 "        CP A, 0xFF\n"
                                                 "        JRS NZ, @one\n"
                                                 "        RET\n"
                                                 "which:  .db 0\n"
                                                 "e:\n"
                                                 "        .section par\n"
                                                 "        .ds 16, 0\n"
                                                 "        .db 0x7E, 0\n"
                                                 "        .dw 0, 0, sm, 0, 0\n");
  ASSERT_TRUE(fixture.ok);
  int which = -1;
  for (const s88asm::Symbol& sym : fixture.symbols) {
    if (sym.name == "which") which = sym.value;
  }
  Install({fixture_app_});
  RunMs(1000);
  Click(kLineMode);
  Click(kLineMode);
  ASSERT_EQ(Mode(), 2);
  // The face's order; 10 and 11 are the separators.
  const Indicator order[] = {kLbLapL,  kLbLapA,   kLbLapP, kImRepeat, kImTimer,
                             kImArrow, kImChrono, kImMoon, kImAlarm,  kImChime};
  auto shown = [&] {
    std::string list;
    for (int n = 0; n < 10; ++n) {
      const IndicatorInfo& info = kIndicators[order[n]];
      if (LcdBit(info.page, info.column, info.bit)) list += std::to_string(n) + " ";
    }
    for (int s = 0; s < kSeparators; ++s) {
      for (int bit : kSeparatorBits) {
        if (LcdBit(0, kSeparatorColumns[s], bit)) list += std::to_string(10 + s) + " ";
      }
    }
    return list;
  };
  EXPECT_EQ(shown(), "");
  for (int n = 0; n <= 12; ++n) {
    SCOPED_TRACE(n);
    PokeRam(which, static_cast<uint8_t>(n));
    Click(kLineStart);
    const std::string expected = n < 10   ? std::to_string(n) + " "
                                 : n < 12 ? std::to_string(n) + " " + std::to_string(n) + " "
                                          : "";
    EXPECT_EQ(shown(), expected);
    Click(kLineStop);
    EXPECT_EQ(shown(), "");
  }
}

}  // namespace
}  // namespace orvane::testing
