// The "Main Display" window: the painted face, and the watch's buttons
// driving the input ports.
#include "devices/display/display_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include "machine/machine.h"
#include "devices/interrupt_controller/interrupt_controller.h"
#include "tests/ui/gui_fixture.h"
#include "ui/main_window.h"

namespace orvane {
namespace {

using testing::GuiFixture;

constexpr int kK0Input = 0xFF54;
constexpr int kKeyFactors = 0xFF25;
constexpr uint8_t kK04 = 0x10;
constexpr uint8_t kK0HighFactor = kKeyFlagK0High;

uint8_t Sfr(GuiFixture& f, int address) { return f.machine().state().sfr[address - 0xFF00]; }

void AcknowledgeKeyFactors(GuiFixture& f) {
  // Writing 1 to a key factor flag clears it.
  f.machine().bus().WriteByte(kKeyFactors, kKeyFlags, kAccessNone);
}

TEST(DisplayWindowTest, WindowWithItsPanelAndButtons) {
  GuiFixture f;
  f.Start();
  TFDisplay& d = f.gui().display();
  EXPECT_EQ(d.windowTitle(), "Main Display");
  EXPECT_EQ(d.size(), QSize(393, 212));
  EXPECT_TRUE(d.isVisible());
  QWidget* panel = f.Child<QWidget>(d, "FacePanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->geometry(), QRect(1, 1, 297, 173));

  struct Button {
    const char* name;
    const char* caption;
    QRect place;
  };
  const Button buttons[] = {
      {"BMode", "MODE", {300, 4, 93, 33}},         {"BCrownCW", "CROWN CW", {300, 44, 93, 21}},
      {"BLamp", "L", {300, 68, 13, 25}},           {"BCrownHome", "HOME", {316, 68, 37, 25}},
      {"BCrownSet", "SET", {356, 68, 37, 25}},     {"BCrownCCW", "CROWN CCW", {300, 96, 93, 21}},
      {"BStop", "STOP/RESET", {300, 124, 93, 33}}, {"BStart", "START/SPLIT", {87, 176, 126, 33}},
  };
  for (const Button& b : buttons) {
    QPushButton* button = f.Child<QPushButton>(d, b.name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), b.caption);
    EXPECT_EQ(button->geometry(), b.place) << b.name;
  }
}

TEST(DisplayWindowTest, PressingModeMovesK04AndRaisesItsFactor) {
  GuiFixture f;
  f.Start();
  QPushButton* mode = f.Child<QPushButton>(f.gui().display(), "BMode");
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(Sfr(f, kK0Input) & kK04, kK04);
  ASSERT_EQ(Sfr(f, kKeyFactors) & kK0HighFactor, 0);

  QTest::mousePress(mode, Qt::LeftButton);
  EXPECT_EQ(Sfr(f, kK0Input) & kK04, 0);
  EXPECT_EQ(Sfr(f, kKeyFactors) & kK0HighFactor, kK0HighFactor);

  AcknowledgeKeyFactors(f);
  QTest::mouseRelease(mode, Qt::LeftButton);
  EXPECT_EQ(Sfr(f, kK0Input) & kK04, kK04);
  EXPECT_EQ(Sfr(f, kKeyFactors) & kK0HighFactor, 0);  // a release raises nothing
}

TEST(DisplayWindowTest, AKeyHoldsTheFocusedButtonAndItsRepeatChangesNothing) {
  GuiFixture f;
  f.Start();
  QPushButton* home = f.Child<QPushButton>(f.gui().display(), "BCrownHome");
  ASSERT_NE(home, nullptr);
  constexpr uint8_t kK02 = 0x04;
  auto send = [&](QEvent::Type type, bool repeat) {
    QKeyEvent event(type, Qt::Key_A, Qt::NoModifier, "a", repeat);
    QApplication::sendEvent(home, &event);
  };
  send(QEvent::KeyPress, false);
  EXPECT_EQ(Sfr(f, kK0Input) & kK02, 0);
  AcknowledgeKeyFactors(f);
  // Held down, the keyboard repeats as release and press pairs.
  send(QEvent::KeyRelease, true);
  send(QEvent::KeyPress, true);
  EXPECT_EQ(Sfr(f, kK0Input) & kK02, 0);
  EXPECT_EQ(Sfr(f, kKeyFactors) & kKeyFlags, 0);
  send(QEvent::KeyRelease, false);
  EXPECT_EQ(Sfr(f, kK0Input) & kK02, kK02);
}

TEST(DisplayWindowTest, OpeningFromTheWindowMenuRefreshesFirst) {
  GuiFixture f;
  f.Start();
  TFDisplay& d = f.gui().display();
  d.hide();
  // The top-left dot of the main matrix, and the digit bars of digit 0.
  f.machine().state().lcd[67 * 1 + 2] = 0x01;
  f.machine().state().lcd[16] = 0x1F;
  f.main().UpdateWindows();  // hidden: not refreshed
  EXPECT_FALSE(f.machine().lcd().MainDotLit(0, 0));

  f.main().DoCommand(Command::kOpenWindow, kWindowDisplay);
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(f.machine().lcd().MainDotLit(0, 0));
  const QImage face = d.grab().toImage();
  // Dot (0, 0) of the main matrix sits at 39 + 1, 56 + 1 in the panel.
  EXPECT_EQ(face.pixelColor(1 + 39 + 2, 1 + 56 + 2), QColor(0, 0, 0));
  EXPECT_EQ(face.pixelColor(1 + 39 + 8, 1 + 56 + 2), QColor(211, 216, 210));

  // A refresh with nothing new leaves the face as it is; the lamp recolours it.
  d.Refresh();
  EXPECT_EQ(d.grab().toImage(), face);
  f.machine().state().Sfr(0xFF76) |= 0x08;
  d.Refresh();
  EXPECT_NE(d.grab().toImage().pixelColor(1 + 39 + 2, 1 + 56 + 2), QColor(0, 0, 0));
}

}  // namespace
}  // namespace orvane
