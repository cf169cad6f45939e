// The "Main Display" window: the painted face, and the watch's buttons
// driving the input ports.
#include "devices/display/display_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstddef>
#include <functional>

#include "devices/interrupt_controller/interrupt_controller.h"
#include "machine/machine.h"
#include "tests/ui/gui_fixture.h"
#include "ui/about_box.h"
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

// A button held by the mouse or a key comes up when its release can no
// longer reach it: the input goes elsewhere, or a state is saved or loaded.
TEST(DisplayWindowTest, AHeldButtonComesUpWhenTheInputGoesElsewhere) {
  constexpr uint8_t kK03 = 0x08;  // L, line 0x543
  const struct {
    const char* what;
    bool by_key;
    std::function<void(GuiFixture&)> takes_the_input;
  } cases[] = {
      {"the focus moves to another button", true,
       [](GuiFixture& f) { f.Child<QPushButton>(f.gui().display(), "BMode")->setFocus(); }},
      {"the main window becomes the active one", false,
       [](GuiFixture& f) {
         QApplication::setActiveWindow(&f.main());
         EXPECT_TRUE(QTest::qWaitForWindowActive(&f.main()));
       }},
      {"the program is no longer the active one", false,
       [](GuiFixture&) { emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive); }},
      {"a modal dialog opens", true,
       [](GuiFixture& f) {
         QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
         f.main().DoCommand(Command::kOptions);
       }},
      {"a menu opens", true,
       [](GuiFixture& f) {
         QMenu* file = f.main().menus().top_menus[0];
         file->popup(QPoint(0, 0));
         file->hide();
       }},
      {"a fast state is saved", false,
       [](GuiFixture& f) {
         f.messages().answer = true;
         f.main().FastStatePressed(1, Qt::RightButton);
       }},
      {"a fast state is loaded", true,
       [](GuiFixture& f) {
         f.main().FastStatePressed(1, Qt::RightButton);
         f.main().FastStatePressed(1, Qt::LeftButton);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GuiFixture f;
    f.Start();
    f.messages().answer = true;
    f.gui().about().hide();
    TFDisplay& d = f.gui().display();
    // Until the splash has had its activation, it takes it back.
    ASSERT_TRUE(QTest::qWaitFor([&] {
      d.activateWindow();
      return QApplication::activeWindow() == &d;
    }));
    QPushButton* lamp = f.Child<QPushButton>(d, "BLamp");
    auto key = [&](QEvent::Type type) {
      QKeyEvent event(type, Qt::Key_Control, Qt::NoModifier);
      QApplication::sendEvent(lamp, &event);
    };
    lamp->setFocus();
    if (c.by_key) {
      key(QEvent::KeyPress);
    } else {
      QTest::mousePress(lamp, Qt::LeftButton);
    }
    ASSERT_EQ(Sfr(f, kK0Input) & kK03, 0);
    ASSERT_TRUE(lamp->isDown());

    c.takes_the_input(f);
    EXPECT_EQ(Sfr(f, kK0Input) & kK03, kK03);
    EXPECT_FALSE(lamp->isDown());
    // A state saved now has the button up.
    ASSERT_TRUE(f.machine().SaveState(f.dir().File("after.sta")));
    EXPECT_EQ(
        static_cast<uint8_t>(f.dir().Read("after.sta")[offsetof(StateBlock, sfr) + 0x54]) & kK03,
        kK03);
    const std::string fast = f.dir().Read("FastState1.sta");
    if (!fast.empty()) {
      EXPECT_EQ(static_cast<uint8_t>(fast[offsetof(StateBlock, sfr) + 0x54]) & kK03, kK03);
    }
    // The release that comes late, if it comes, changes nothing.
    f.machine().state().Sfr(0xFF54) &= ~kK03;
    if (c.by_key) {
      key(QEvent::KeyRelease);
    } else {
      QTest::mouseRelease(lamp, Qt::LeftButton);
    }
    EXPECT_EQ(Sfr(f, kK0Input) & kK03, 0);
  }
}

}  // namespace
}  // namespace orvane
