// The device windows: Clock Timer, StopWatch Timer, Ports, Buzzer, Supply
// Voltage Detection and USB Interface, refreshed from prepared state blocks
// and edited through their real boxes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <string>
#include <vector>

#include "devices/buzzer/buzzer_window.h"
#include "devices/clock_timer/clock_timer_window.h"
#include "devices/ports/ports.h"
#include "devices/ports/ports_window.h"
#include "devices/stopwatch/stopwatch_window.h"
#include "devices/svd/svd_window.h"
#include "devices/usb/usb_request.h"
#include "devices/usb/usb_window.h"
#include "machine/machine.h"
#include "platform/file_system.h"
#include "platform/ini_file.h"
#include "tests/ui/gui_fixture.h"
#include "ui/main_window.h"

namespace orvane {
namespace {

using testing::GuiFixture;

// Checks the traffic both ways between the device windows and the machine's StateBlock. Prepare
// writes the block directly, a refresh (opening a window, UpdateWindows or a command) copies it
// into the boxes, and Shown reads a box back as text. The other way, Type and Click act on a box
// as a user would, and CommitEdits or the next step writes the changed boxes into the block. Each
// test builds its own GuiFixture and calls Start before it uses the windows. A direct change to
// the block shows only after a refresh.
QWidget& WindowOf(GuiFixture& f, WindowId id) {
  switch (id) {
    case kWindowClockTimer:
      return f.gui().clock_timer();
    case kWindowStopwatch:
      return f.gui().stopwatch();
    case kWindowPorts:
      return f.gui().ports();
    case kWindowBuzzer:
      return f.gui().buzzer();
    case kWindowSvd:
      return f.gui().svd();
    // An id without a case of its own also lands here, so a window added to the tables needs its
    // own case or its checks run against the USB window.
    default:
      return f.gui().usb();
  }
}

// What a box shows: an edit's text, "1"/"0" for a check box, the position of
// a track bar.
std::string Shown(QWidget& window, const char* name) {
  // A name that is not found gives a null box, every cast below then yields null, and the "no box"
  // text comes back. The comparison fails with the name in its message instead of the test
  // crashing.
  QWidget* box = window.findChild<QWidget*>(name);
  if (auto* edit = qobject_cast<QLineEdit*>(box)) return edit->text().toStdString();
  if (auto* check = qobject_cast<QCheckBox*>(box)) return check->isChecked() ? "1" : "0";
  if (auto* slider = qobject_cast<QSlider*>(box)) return std::to_string(slider->value());
  return std::string("no box ") + name;
}

// Real key events replace the selected text. setText would not do: it emits no textEdited and
// clears the modified flag, so it would not look like a user's edit.
void Type(QLineEdit* edit, const char* text) {
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// The click goes near the left edge, onto the tick square. The middle of a wide check box can lie
// past the end of its label, where a click does not toggle it.
void Click(QCheckBox* check) {
  QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, QPoint(8, check->height() / 2));
}

struct Byte {
  int address;  // an SFR, or one of the fields below
  uint8_t value;
};
// These small numbers stand for fields of the block that are not SFRs. Prepare looks for them
// first, so a new one must differ from the others and from every SFR address used in a list.
constexpr int kClockTimerDivider = 1;
constexpr int kStopwatchDivider = 2;
constexpr int kStopwatchStep = 3;

// Stores each value whole, past the bus and its write rules: 0x2B in 0xFF12 sets the level to B
// here, while a bus write to that register leaves the level alone. Registers not in the list keep
// what an earlier call gave them.
void Prepare(StateBlock& state, const std::vector<Byte>& bytes) {
  for (const Byte& b : bytes) {
    switch (b.address) {
      case kClockTimerDivider:
        state.clock_timer_divider = b.value;
        break;
      case kStopwatchDivider:
        state.stopwatch_divider = b.value;
        break;
      case kStopwatchStep:
        state.stopwatch_step = b.value;
        break;
      default:
        state.Sfr(b.address) = b.value;
    }
  }
}

// The text is in the form Shown returns, so a track bar is in decimal: for 0xFF12 = 0x2B the level
// is "11" on TrackBarLevel but "B" in EditLevel.
struct Shows {
  const char* box;
  const char* text;
};

// The first block is in place before the window opens and the second arrives while it is open. The
// first is then written again behind the hidden window, so the two must lead to different texts
// for that last check to mean anything.
struct RefreshCase {
  WindowId window;
  const char* title;
  std::vector<Byte> first, second;
  std::vector<Shows> first_shows, second_shows;
};

// Two prepared blocks in turn, so that every box has to follow a change.
const std::vector<RefreshCase>& RefreshCases() {
  // Built on the first call and kept, so the returned reference stays valid. Two windows can share
  // a register: the clock timer's IRQ is the low two bits of 0xFF20 (0xC2 gives 2), the
  // stopwatch's the next two (0x08 gives 2). The stopwatch digits are the halves of 0xFF43 in
  // decimal, even above 9: 0xBA gives 11 and 10.
  static const std::vector<RefreshCase> cases = {
      {kWindowClockTimer,
       "Clock Timer",
       {{kClockTimerDivider, 0x7A},
        {0xFF41, 0x05},
        {0xFF40, 0x03},
        {0xFF20, 0xC2},
        {0xFF22, 0xF5},
        {0xFF24, 0x0A}},
       {{kClockTimerDivider, 0x00},
        {0xFF41, 0xE0},
        {0xFF40, 0x7C},
        {0xFF20, 0x3D},
        {0xFF22, 0x0A},
        {0xFF24, 0xF5}},
       {{"EditDivider", "7A"},
        {"EditCount", "05"},
        {"CB_TMRST", "1"},
        {"CB_TMRUN", "1"},
        {"CB_FMT32", "1"},
        {"CB_FMT8", "0"},
        {"CB_FMT2", "1"},
        {"CB_FMT1", "0"},
        {"CB_EMT32", "0"},
        {"CB_EMT8", "1"},
        {"CB_EMT2", "0"},
        {"CB_EMT1", "1"},
        {"EditIRQ", "2"}},
       {{"EditDivider", "00"},
        {"EditCount", "E0"},
        {"CB_TMRST", "0"},
        {"CB_TMRUN", "0"},
        {"CB_FMT32", "0"},
        {"CB_FMT8", "1"},
        {"CB_FMT2", "0"},
        {"CB_FMT1", "1"},
        {"CB_EMT32", "1"},
        {"CB_EMT8", "0"},
        {"CB_EMT2", "1"},
        {"CB_EMT1", "0"},
        {"EditIRQ", "1"}}},
      {kWindowStopwatch,
       "StopWatch Timer",
       {{kStopwatchDivider, 0x1F},
        {kStopwatchStep, 0xC3},
        {0xFF43, 0x47},
        {0xFF20, 0x08},
        {0xFF42, 0x02},
        {0xFF22, 0x50},
        {0xFF24, 0x20}},
       {{kStopwatchDivider, 0x7F},
        {kStopwatchStep, 0x00},
        {0xFF43, 0xBA},
        {0xFF20, 0xF7},
        {0xFF42, 0x01},
        {0xFF22, 0xAF},
        {0xFF24, 0xDF}},
       {{"EditDivider", "1F"},
        {"EditCounter", "C3"},
        {"EditTenths", "4"},
        {"EditHundredths", "7"},
        {"EditIRQ", "2"},
        {"CB_SWRST", "1"},
        {"CB_SWRUN", "0"},
        {"CB_FSW100", "0"},
        {"CB_FSW10", "1"},
        {"CB_FSW1", "0"},
        {"CB_ESW100", "1"},
        {"CB_ESW10", "0"},
        {"CB_ESW1", "1"}},
       {{"EditDivider", "7F"},
        {"EditCounter", "00"},
        {"EditTenths", "11"},
        {"EditHundredths", "10"},
        {"EditIRQ", "1"},
        {"CB_SWRST", "0"},
        {"CB_SWRUN", "1"},
        {"CB_FSW100", "1"},
        {"CB_FSW10", "0"},
        {"CB_FSW1", "1"},
        {"CB_ESW100", "0"},
        {"CB_ESW10", "1"},
        {"CB_ESW1", "0"}}},
      {kWindowPorts,
       "Ports",
       {{0xFF54, 0xA5}, {0xFF55, 0xFE}, {0xFF76, 0x08}},
       {{0xFF54, 0x5A}, {0xFF55, 0x01}, {0xFF76, 0xF7}},
       {{"CB_K00", "1"},
        {"CB_K01", "0"},
        {"CB_K02", "1"},
        {"CB_K03", "0"},
        {"CB_K04", "0"},
        {"CB_K05", "1"},
        {"CB_K06", "0"},
        {"CB_K10", "0"},
        {"CB_K11", "1"},
        {"CB_R33", "1"}},
       {{"CB_K00", "0"},
        {"CB_K01", "1"},
        {"CB_K02", "0"},
        {"CB_K03", "1"},
        {"CB_K04", "1"},
        {"CB_K05", "0"},
        {"CB_K06", "1"},
        {"CB_K10", "1"},
        {"CB_K11", "0"},
        {"CB_R33", "0"}}},
      {kWindowBuzzer,
       "Buzzer",
       {{0xFF44, 0x29}, {0xFF45, 0x63}},
       {{0xFF44, 0x16}, {0xFF45, 0x07}},
       {{"CB_BuzzerOn", "1"},
        {"CB_EnvelopeOn", "0"},
        {"CB_LongEnvelope", "1"},
        {"CB_OneShot", "1"},
        {"CB_LongShot", "0"},
        {"EditFrequency", "3"},
        {"EditDutyCycle", "6"}},
       {{"CB_BuzzerOn", "0"},
        {"CB_EnvelopeOn", "1"},
        {"CB_LongEnvelope", "0"},
        {"CB_OneShot", "0"},
        {"CB_LongShot", "1"},
        {"EditFrequency", "7"},
        {"EditDutyCycle", "0"}}},
      {kWindowSvd,
       "Supply Voltage Detection",
       {{0xFF12, 0x2B}},
       {{0xFF12, 0x10}},
       {{"CB_Continuous", "0"}, {"CB_QuarterHz", "1"}, {"TrackBarLevel", "11"}, {"EditLevel", "B"}},
       {{"CB_Continuous", "1"}, {"CB_QuarterHz", "0"}, {"TrackBarLevel", "0"}, {"EditLevel", "0"}}},
  };
  return cases;
}

TEST(DeviceWindowsTest, OpeningRefreshesAndEachRefreshFollowsTheBlock) {
  GuiFixture f;
  f.Start();
  for (const RefreshCase& c : RefreshCases()) {
    QWidget& window = WindowOf(f, c.window);
    EXPECT_EQ(window.windowTitle().toStdString(), c.title);
    EXPECT_FALSE(window.isVisible()) << c.title;  // closed by default
    // The block is filled before the window opens, and no UpdateWindows follows, so the right
    // texts can only come from opening it.
    Prepare(f.machine().state(), c.first);
    f.main().DoCommand(Command::kOpenWindow, c.window);
    EXPECT_TRUE(window.isVisible()) << c.title;
    for (const Shows& s : c.first_shows) EXPECT_EQ(Shown(window, s.box), s.text) << s.box;

    Prepare(f.machine().state(), c.second);
    f.main().UpdateWindows();
    for (const Shows& s : c.second_shows) EXPECT_EQ(Shown(window, s.box), s.text) << s.box;

    // Hiding has to come before the block changes back; a visible window would follow the first
    // block and fail the checks below.
    window.hide();
    Prepare(f.machine().state(), c.first);
    f.main().UpdateWindows();  // a hidden window is not refreshed
    for (const Shows& s : c.second_shows) EXPECT_EQ(Shown(window, s.box), s.text) << s.box;
  }
}

TEST(DeviceWindowsTest, LabelsBesideTheEdits) {
  GuiFixture f;
  f.Start();
  const struct {
    WindowId window;
    const char* label;
    const char* text;
  } labels[] = {
      {kWindowClockTimer, "LabelDivider", "Divider"},
      {kWindowClockTimer, "LabelCount", "Count"},
      {kWindowClockTimer, "LabelIRQ", "IRQ"},
      {kWindowStopwatch, "LabelDivider", "Divider"},
      {kWindowStopwatch, "LabelCounter", "Counter"},
      {kWindowStopwatch, "LabelTenths", "1/10s Counter"},
      {kWindowStopwatch, "LabelHundredths", "1/100s Counter"},
      {kWindowStopwatch, "LabelIRQ", "IRQ"},
      {kWindowBuzzer, "LabelFrequency", "Frequency"},
      {kWindowBuzzer, "LabelDutyCycle", "Duty cycle"},
  };
  for (const auto& l : labels) {
    QLabel* label = f.Child<QLabel>(WindowOf(f, l.window), l.label);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), l.text);
  }
  f.main().DoCommand(Command::kOpenWindow, kWindowClockTimer);
  f.main().DoCommand(Command::kOpenWindow, kWindowStopwatch);
  QWidget& ports = f.gui().ports();
  std::vector<std::string> groups;
  for (QGroupBox* g : ports.findChildren<QGroupBox*>()) groups.push_back(g->title().toStdString());
  // The comparison includes the order of the groups and the blanks around their titles.
  EXPECT_EQ(groups, (std::vector<std::string>{" Inputs ", " Outputs "}));
  EXPECT_TRUE(f.gui().stopwatch().minimumSize() != f.gui().stopwatch().maximumSize());
  // Equal minimum and maximum sizes mean that the user cannot resize the window. The stopwatch
  // window's differ, so it can be resized.
  EXPECT_EQ(f.gui().clock_timer().minimumSize(), f.gui().clock_timer().maximumSize());
}

TEST(DeviceWindowsTest, ClockTimerCommitsWhatWasTypedStraightIntoTheBlock) {
  GuiFixture f;
  f.Start();
  QWidget& w = f.gui().clock_timer();
  StateBlock& s = f.machine().state();
  // Set before the window opens, so that each click below toggles a known state. Bits outside the
  // edited boxes are set as well, to show that a commit keeps them.
  Prepare(s, {{0xFF40, 0x01}, {0xFF41, 0x10}, {0xFF20, 0xC1}, {0xFF22, 0xF0}, {0xFF24, 0x80}});
  f.main().DoCommand(Command::kOpenWindow, kWindowClockTimer);

  Type(f.Child<QLineEdit>(w, "EditDivider"), "80");
  Click(f.Child<QCheckBox>(w, "CB_TMRST"));
  Click(f.Child<QCheckBox>(w, "CB_FMT2"));
  Click(f.Child<QCheckBox>(w, "CB_EMT1"));
  Type(f.Child<QLineEdit>(w, "EditIRQ"), "6");  // does not fit: its low two bits
  f.main().CommitEdits();
  EXPECT_EQ(s.clock_timer_divider, 0x80);
  // TMRST is bit 1, so 0x01 becomes 0x03. The count in 0xFF41 must stay 0x10, because the commit
  // stores the bit without carrying out a reset.
  EXPECT_EQ(s.Sfr(0xFF40), 0x03);  // TMRST stored as 1, and the counter not cleared
  EXPECT_EQ(s.Sfr(0xFF41), 0x10);
  // 6 is binary 110 and its low two bits are 10, so 0xC1 becomes 0xC2 and the upper six bits stay.
  EXPECT_EQ(s.Sfr(0xFF20), 0xC2);
  EXPECT_EQ(s.Sfr(0xFF22), 0xF1);
  EXPECT_EQ(s.Sfr(0xFF24), 0x82);
  // Or-ing the four words gives 0 only if each of them is 0, so one comparison covers all the
  // pending requests.
  EXPECT_EQ(s.cpu.pending[0] | s.cpu.pending[1] | s.cpu.pending[2] | s.cpu.pending[3], 0u)
      << "no request is recomputed";

  // 0x80 is not below 128: the next OSC1 tick steps the counter at once.
  f.main().DoCommand(Command::kClockStep);
  EXPECT_EQ(s.clock_timer_divider, 0);
  EXPECT_EQ(s.Sfr(0xFF41), 0x11);
  // The step command refreshes the window itself, so no UpdateWindows is needed. The IRQ box now
  // shows the 2 that was stored, not the 6 that was typed.
  EXPECT_EQ(Shown(w, "EditCount"), "11");
  EXPECT_EQ(Shown(w, "EditIRQ"), "2");
}

TEST(DeviceWindowsTest, ACommitWritesOnlyTheBoxesTheUserChanged) {
  GuiFixture f;
  f.Start();
  QWidget& w = f.gui().clock_timer();
  StateBlock& s = f.machine().state();
  f.main().DoCommand(Command::kOpenWindow, kWindowClockTimer);
  // The machine moves on after the refresh, as it does in a run.
  s.clock_timer_divider = 0x33;
  s.Sfr(0xFF41) = 0x44;
  s.Sfr(0xFF24) = 0x0F;
  // The boxes still show the values from before the three changes above. Writing them all back
  // would undo what the machine did in the meantime.
  f.main().CommitEdits();
  EXPECT_EQ(s.clock_timer_divider, 0x33);
  EXPECT_EQ(s.Sfr(0xFF41), 0x44);
  EXPECT_EQ(s.Sfr(0xFF24), 0x0F);

  // Text that is not a number is 0. Once committed, the box is written again
  // only when typed in again.
  f.main().UpdateWindows();
  Type(f.Child<QLineEdit>(w, "EditCount"), "zz");
  f.main().CommitEdits();
  EXPECT_EQ(s.Sfr(0xFF41), 0x00);
  EXPECT_EQ(s.Sfr(0xFF24), 0x0F);
  // A new value after the commit tells the two outcomes apart: if the box still counted as
  // changed, the second commit would put 0 back over 0x45.
  s.Sfr(0xFF41) = 0x45;
  f.main().CommitEdits();
  EXPECT_EQ(s.Sfr(0xFF41), 0x45);
  f.main().UpdateWindows();
  EXPECT_EQ(Shown(w, "EditCount"), "45");

  // A refresh puts back what the machine holds over what was typed.
  Type(f.Child<QLineEdit>(w, "EditCount"), "99");
  // The refresh also drops the mark that the box was edited, so the commit after it has nothing to
  // write.
  f.main().UpdateWindows();
  EXPECT_EQ(Shown(w, "EditCount"), "45");
  f.main().CommitEdits();
  EXPECT_EQ(s.Sfr(0xFF41), 0x45);

  // A hidden window commits nothing.
  Type(f.Child<QLineEdit>(w, "EditCount"), "99");
  // Hidden with 99 typed but not committed, and with no refresh in between, so only the window
  // being hidden can keep the 99 out of the block.
  w.hide();
  f.main().CommitEdits();
  EXPECT_EQ(s.Sfr(0xFF41), 0x45);
}

TEST(DeviceWindowsTest, StopwatchDigitsCommittedAsTypedCarryAtTheNextHundredth) {
  GuiFixture f;
  f.Start();
  QWidget& w = f.gui().stopwatch();
  StateBlock& s = f.machine().state();
  Prepare(s, {{0xFF20, 0xC1}, {0xFF22, 0x0F}});
  f.main().DoCommand(Command::kOpenWindow, kWindowStopwatch);
  // One OSC1 tick before step 2, the first hundredth step.
  Type(f.Child<QLineEdit>(w, "EditDivider"), "7F");
  Type(f.Child<QLineEdit>(w, "EditCounter"), "1");
  Type(f.Child<QLineEdit>(w, "EditTenths"), "9");
  Type(f.Child<QLineEdit>(w, "EditHundredths"), "9");
  Type(f.Child<QLineEdit>(w, "EditIRQ"), "3");
  Click(f.Child<QCheckBox>(w, "CB_SWRUN"));
  Click(f.Child<QCheckBox>(w, "CB_ESW10"));
  f.main().CommitEdits();
  // The divider and counter boxes are read as hexadecimal, the two digit boxes as decimal.
  EXPECT_EQ(s.stopwatch_divider, 0x7F);
  EXPECT_EQ(s.stopwatch_step, 0x01);
  EXPECT_EQ(s.Sfr(0xFF43), 0x99);
  EXPECT_EQ(s.Sfr(0xFF42), 0x01);
  // IRQ 3 goes into bits 2 and 3: 0xC1 | 0x0C = 0xCD. The clock timer's two bits below stay as
  // they were.
  EXPECT_EQ(s.Sfr(0xFF20), 0xCD);
  EXPECT_EQ(s.Sfr(0xFF22), 0x2F);

  f.main().DoCommand(Command::kClockStep);
  EXPECT_EQ(s.stopwatch_step, 0x02);
  // The hundredth step takes 99 to 00, carrying through both digits, so all three stopwatch flags
  // are set at once. The mask 0x70 leaves out the clock timer's flags in the low half of 0xFF24.
  EXPECT_EQ(s.Sfr(0xFF43), 0x00);
  EXPECT_EQ(s.Sfr(0xFF24) & 0x70, 0x70);
  EXPECT_EQ(Shown(w, "EditTenths"), "0");
  EXPECT_EQ(Shown(w, "CB_FSW1"), "1");

  // A digit above 9 is kept as typed; one too large for its four bits keeps
  // its low bits and leaves the other digit alone.
  Type(f.Child<QLineEdit>(w, "EditHundredths"), "12");
  f.main().CommitEdits();
  // 12 fits in four bits and is stored as 0xC, giving 0x0C. Below, 17 is binary 10001, whose low
  // four bits are 1, so the tenths become 1 and the register 0x1C.
  EXPECT_EQ(s.Sfr(0xFF43), 0x0C);
  f.main().UpdateWindows();
  Type(f.Child<QLineEdit>(w, "EditTenths"), "17");
  f.main().CommitEdits();
  EXPECT_EQ(s.Sfr(0xFF43), 0x1C);
}

TEST(DeviceWindowsTest, SvdTrackBarIsCommittedByTheNextRunOrStep) {
  GuiFixture f;
  f.Start();
  QWidget& w = f.gui().svd();
  StateBlock& s = f.machine().state();
  f.main().DoCommand(Command::kOpenWindow, kWindowSvd);
  auto* slider = f.Child<QSlider>(w, "TrackBarLevel");
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->minimum(), 0);
  EXPECT_EQ(slider->maximum(), 15);
  EXPECT_EQ(slider->tickInterval(), 1);
  EXPECT_NE(slider->tickPosition(), QSlider::NoTicks);
  EXPECT_TRUE(f.Child<QLineEdit>(w, "EditLevel")->isReadOnly());
  std::vector<std::string> ticks;
  for (QLabel* l : w.findChildren<QLabel*>()) ticks.push_back(l->text().toStdString());
  EXPECT_EQ(ticks, (std::vector<std::string>{"0", "5", "10", "15"}));

  // Each Right key moves the slider by its single step of 1, so nine presses from 0 reach 9.
  for (int i = 0; i < 9; ++i) QTest::keyClick(slider, Qt::Key_Right);
  Click(f.Child<QCheckBox>(w, "CB_Continuous"));
  EXPECT_EQ(slider->value(), 9);
  EXPECT_EQ(s.Sfr(0xFF12), 0x00) << "nothing changes until the next commit";
  // EditLevel follows the block and not the slider, so it stays at 0 until a commit and a refresh.
  EXPECT_EQ(Shown(w, "EditLevel"), "0");

  f.main().DoCommand(Command::kSingleStep);
  // The step commits before it refreshes: Continuous is bit 4 and the level the low four bits, so
  // 0x10 | 0x09 = 0x19, and EditLevel then shows 9.
  EXPECT_EQ(s.Sfr(0xFF12), 0x19);
  EXPECT_EQ(Shown(w, "EditLevel"), "9");
  // The CPU sets the sampling bits and keeps the level.
  f.machine().bus().WriteByte(0xFF12, 0xFF, kAccessNone);
  // Of the 0xFF written, only bits 4 and 5 are taken. With the level still 9 that reads 0x30 |
  // 0x09 = 0x39.
  EXPECT_EQ(f.machine().bus().ReadByte(0xFF12, kAccessNone), 0x39);

  // After a reset the level reads 0 and the window shows it; the next commit
  // leaves it there.
  f.main().DoCommand(Command::kReset);
  EXPECT_EQ(Shown(w, "TrackBarLevel"), "0");
  EXPECT_EQ(Shown(w, "EditLevel"), "0");
  f.main().DoCommand(Command::kSingleStep);
  EXPECT_EQ(s.Sfr(0xFF12), 0x00);
}

TEST(DeviceWindowsTest, PortsAndBuzzerBoxesShowTheMachineOnly) {
  GuiFixture f;
  f.Start();
  StateBlock& s = f.machine().state();
  Prepare(s, {{0xFF44, 0x29}, {0xFF45, 0x63}});
  f.main().DoCommand(Command::kOpenWindow, kWindowPorts);
  f.main().DoCommand(Command::kOpenWindow, kWindowBuzzer);
  // A full copy, taken once both windows are open and before the first click, so that any later
  // difference comes from the clicks, the keys or the commit.
  const StateBlock before = s;
  for (WindowId id : {kWindowPorts, kWindowBuzzer}) {
    QWidget& w = WindowOf(f, id);
    for (QCheckBox* check : w.findChildren<QCheckBox*>()) {
      const bool shown = check->isChecked();
      Click(check);
      EXPECT_EQ(check->isChecked(), shown) << check->objectName().toStdString();
      // The space bar toggles a check box by a different path from the mouse, so both have to be
      // refused.
      QTest::keyClick(check, Qt::Key_Space);
      EXPECT_EQ(check->isChecked(), shown) << check->objectName().toStdString();
    }
    for (QLineEdit* edit : w.findChildren<QLineEdit*>()) {
      EXPECT_TRUE(edit->isReadOnly()) << edit->objectName().toStdString();
    }
  }
  f.main().CommitEdits();
  // Comparing the whole block also catches a change in a field that neither window shows.
  EXPECT_EQ(std::memcmp(&before, &s, sizeof s), 0);

  // Pressing a watch button shows at the next refresh.
  f.machine().ports().SetInputLine(kLineMode, 0);
  f.main().UpdateWindows();
  // The line is low while the button is pressed, so the box goes from 1 to 0.
  EXPECT_EQ(Shown(f.gui().ports(), "CB_K04"), "0");
}

TEST(DeviceWindowsTest, UsbBoxDrivesTheRequestLineAndEveryCommitDrivesItAgain) {
  GuiFixture f;
  f.Start();
  TFUSB& w = f.gui().usb();
  StateBlock& s = f.machine().state();
  f.main().DoCommand(Command::kOpenWindow, kWindowUsb);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), "USB Interface");
  QCheckBox* box = f.Child<QCheckBox>(w, "CB_RequestCommunication");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), "Request Communication");
  // Bit 3 of 0xFF62 is the request line. It is high at rest, and a request pulls it low, so a
  // ticked box reads as 0 here.
  ASSERT_EQ(s.Sfr(0xFF62) & 0x08, 0x08);

  Click(box);  // at once, with the machine stopped
  EXPECT_EQ(s.Sfr(0xFF62) & 0x08, 0);
  // The wristapp installer lets go of the line; the next step takes it again.
  SetCommunicationRequest(f.machine(), false);
  // Letting go of the line does not untick the box, and the commit at the start of the step drives
  // the line from the box again.
  f.main().DoCommand(Command::kSingleStep);
  EXPECT_EQ(s.Sfr(0xFF62) & 0x08, 0);

  // Driven as an output, the pin shows the CPU's latch whatever the box says.
  f.machine().bus().WriteByte(0xFF62, 0xFF, kAccessNone);
  // Bit 3 of 0xFF60 turns the pin into an output, which shows the 1 just written to the latch
  // although the box asks for 0. Clearing the bit makes it an input again, and the request is back
  // without a commit.
  f.machine().bus().WriteByte(0xFF60, 0x08, kAccessNone);
  EXPECT_EQ(s.Sfr(0xFF62) & 0x08, 0x08);
  f.machine().bus().WriteByte(0xFF60, 0x00, kAccessNone);
  EXPECT_EQ(s.Sfr(0xFF62) & 0x08, 0);

  Click(box);
  EXPECT_EQ(s.Sfr(0xFF62) & 0x08, 0x08);
  // Not refreshed: a reset leaves the box as the user left it.
  Click(box);
  f.main().DoCommand(Command::kReset);
  EXPECT_TRUE(box->isChecked());
  // The reset lets the line go high while the box stays ticked, so the two disagree until the next
  // step commits the box.
  EXPECT_EQ(s.Sfr(0xFF62) & 0x08, 0x08);
  f.main().DoCommand(Command::kSingleStep);
  EXPECT_EQ(s.Sfr(0xFF62) & 0x08, 0);
}

TEST(DeviceWindowsTest, EachWindowKeepsItsPlaceInItsSection) {
  GuiFixture f;
  const struct {
    WindowId window;
    const char* section;
  } sections[] = {
      {kWindowPorts, "Ports"},   {kWindowStopwatch, "StopWatch"},   {kWindowSvd, "SVD"},
      {kWindowBuzzer, "Buzzer"}, {kWindowClockTimer, "ClockTimer"},
  };
  // The settings file must be written before Start, which reads it. Tops run 10, 30, 50 and so on,
  // each Left is 5 more, so mixed-up sections or a swapped Top and Left would show.
  std::string cfg;
  int place = 10;
  for (const auto& c : sections) {
    cfg += std::string("[") + c.section + "]\nVisible=1\nTop=" + std::to_string(place) +
           "\nLeft=" + std::to_string(place + 5) + "\n";
    place += 20;
  }
  f.dir().Write("Orvn.cfg", cfg);
  f.Start();
  place = 10;
  for (const auto& c : sections) {
    QWidget& w = WindowOf(f, c.window);
    EXPECT_TRUE(w.isVisible()) << c.section;
    // QPoint takes x first, so Left comes before Top.
    EXPECT_EQ(w.pos(), QPoint(place + 5, place)) << c.section;
    place += 20;
  }
  // Shown at start-up, refreshed with the others.
  EXPECT_EQ(Shown(f.gui().ports(), "CB_K04"), "1");

  f.gui().svd().hide();
  f.gui().ports().move(300, 200);
  f.gui().usb().show();
  // Closing the main window writes the settings, so the changes above must come before it and the
  // file can be loaded only after it.
  f.main().close();
  IniFile ini;
  ASSERT_TRUE(ini.Load(HostDisk(), f.dir().File("Orvn.cfg")));
  // Each default is the opposite of the expected value, or 0 for a position, so a missing entry
  // fails the check instead of passing by its default.
  EXPECT_FALSE(ini.ReadBool("SVD", "Visible", true));
  EXPECT_TRUE(ini.ReadBool("Buzzer", "Visible", false));
  EXPECT_EQ(ini.ReadInteger("Ports", "Top", 0), 200);
  EXPECT_EQ(ini.ReadInteger("Ports", "Left", 0), 300);
  // The USB window was shown just before closing, so being hidden cannot be the reason it is
  // absent from the file.
  for (const std::string& line : ini.lines()) {
    EXPECT_EQ(line.find("USB"), std::string::npos) << "the USB window keeps no settings";
  }
}

}  // namespace
}  // namespace orvane
