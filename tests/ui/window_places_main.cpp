// Window places through a real window manager (openbox on Xvfb): Top, Left,
// Width and Height in Orvn.cfg are a window's outer frame, read and written
// alike, so every start opens each window exactly where and as large as the
// last one left it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifdef ORVANE_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include "devices/display/display_window.h"
#include "platform/ini_file.h"
#include "tests/ui/gui_fixture.h"
#include "ui/about_box.h"
#include "ui/cpu_window.h"
#include "ui/main_window.h"
#include "ui/options_dialog.h"
#include "wristapp/manage_wristapp_window.h"

namespace orvane {
namespace {

using testing::GuiFixture;

QMargins FrameOf(const QWidget& window) {
  const QRect outer = window.frameGeometry();
  const QRect inner = window.geometry();
  return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                  outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

// The outer frame as the X server has it: the client area's place on the
// screen grown by the frame the window manager drew (_NET_FRAME_EXTENTS).
// Qt's own idea of it runs ahead of the window manager after a move.
QRect ServerFrame(const QWidget& window) {
#ifdef ORVANE_HAVE_XCB
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return {};
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
  xcb_translate_coordinates_reply_t* origin =
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr);
  const char* name = "_NET_FRAME_EXTENTS";
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  xcb_get_property_reply_t* extents =
      atom ? xcb_get_property_reply(
                 c, xcb_get_property(c, 0, id, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr)
           : nullptr;
  QRect frame;
  if (geometry && origin && extents && xcb_get_property_value_length(extents) == 16) {
    const auto* e = static_cast<const uint32_t*>(xcb_get_property_value(extents));
    frame = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height)
                .marginsAdded(QMargins(e[0], e[2], e[1], e[3]));
  }
  std::free(geometry);
  std::free(origin);
  std::free(atom);
  std::free(extents);
  return frame;
#else
  return window.frameGeometry();
#endif
}

// The window manager answers moves and resizes in its own time; Qt and the
// server must agree in the end.
::testing::AssertionResult Settles(const QWidget& window, const QRect& frame) {
  if (QTest::qWaitFor(
          [&] { return ServerFrame(window) == frame && window.frameGeometry() == frame; }, 3000)) {
    return ::testing::AssertionSuccess();
  }
  const QRect f = ServerFrame(window);
  return ::testing::AssertionFailure()
         << window.objectName().toStdString() << " frame " << f.x() << "," << f.y() << " "
         << f.width() << "x" << f.height() << ", wanted " << frame.x() << "," << frame.y() << " "
         << frame.width() << "x" << frame.height();
}

QRect Place(const IniFile& ini, const char* section, QSize size) {
  return QRect(ini.ReadInteger(section, "Left", -1), ini.ReadInteger(section, "Top", -1),
               ini.ReadInteger(section, "Width", size.width()),
               ini.ReadInteger(section, "Height", size.height()));
}

void StartShown(GuiFixture& f) {
  f.Start();
  f.gui().about().hide();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.main()));
  ASSERT_NE(FrameOf(f.main()), QMargins()) << "no window manager framed the main window";
}

TEST(WindowPlacesTest, ThreeStartsWithAResizeAndAMoveBetweenOpenWhereTheWindowsWereLeft) {
  std::string config =
      "[Display]\nTop=40\nLeft=560\n"
      "[Main]\nTop=300\nLeft=100\nHeight=260\nWidth=420\n"
      "[Options]\nTop=-30\nLeft=-40\n";
  QRect main_frame(100, 300, 420, 260);
  QPoint display_corner(560, 40);
  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE(start);
    GuiFixture f;
    f.dir().Write("Orvn.cfg", config);
    ASSERT_NO_FATAL_FAILURE(StartShown(f));
    TFMain& m = f.main();
    TFDisplay& d = f.gui().display();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_TRUE(Settles(m, main_frame));
    EXPECT_TRUE(Settles(d, QRect(display_corner, d.frameGeometry().size())));

    // Between the first and second start the user makes the main window
    // larger; between the second and third, moves both windows.
    if (start == 0) {
      main_frame.setSize(QSize(480, 310));
      m.resize(main_frame.size().shrunkBy(FrameOf(m)));
    } else if (start == 1) {
      main_frame.moveTopLeft(QPoint(60, 200));
      display_corner = QPoint(600, 90);
      m.move(main_frame.topLeft());
      d.move(display_corner);
    }
    ASSERT_TRUE(Settles(m, main_frame));
    ASSERT_TRUE(Settles(d, QRect(display_corner, d.frameGeometry().size())));
    const QSize display_size = d.frameGeometry().size();
    m.close();

    config = f.dir().Read("Orvn.cfg");
    IniFile ini;
    ini.Parse(config);
    EXPECT_EQ(Place(ini, "Main", {}), main_frame);
    EXPECT_EQ(Place(ini, "Display", display_size), QRect(display_corner, display_size));
    // Never opened, the Options dialog keeps its place as it was read.
    EXPECT_EQ(Place(ini, "Options", {1, 1}), QRect(-40, -30, 1, 1));
  }
}

TEST(WindowPlacesTest, WithoutAFileTheWindowsOpenAtTheCorner) {
  GuiFixture f;
  ASSERT_NO_FATAL_FAILURE(StartShown(f));
  // 200 x 200 raised to the minimum width, frame included.
  EXPECT_TRUE(Settles(f.main(), QRect(0, 0, 250, 200)));
  TFDisplay& d = f.gui().display();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  EXPECT_TRUE(Settles(d, QRect(0, 0, d.frameGeometry().width(), d.frameGeometry().height())));
}

TEST(WindowPlacesTest, TheOptionsDialogOpensWhereItWasLeft) {
  std::string config = "[Options]\nTop=150\nLeft=200\n";
  QPoint corner(200, 150);
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    GuiFixture f;
    f.dir().Write("Orvn.cfg", config);
    ASSERT_NO_FATAL_FAILURE(StartShown(f));
    TFOptions& o = f.gui().options();
    // Opened twice in the first start, moved in between.
    for (int opening = 0; opening < 2 - start; ++opening) {
      SCOPED_TRACE(opening);
      bool inspected = false;
      QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&o));
        EXPECT_TRUE(Settles(o, QRect(corner, o.frameGeometry().size())));
        if (start == 0 && opening == 0) {
          corner = QPoint(260, 180);
          o.move(corner);
          EXPECT_TRUE(Settles(o, QRect(corner, o.frameGeometry().size())));
        }
        inspected = true;
        o.reject();
      });
      f.main().DoCommand(Command::kOptions);
      EXPECT_TRUE(inspected);
    }
    f.main().close();
    config = f.dir().Read("Orvn.cfg");
    IniFile ini;
    ini.Parse(config);
    EXPECT_EQ(Place(ini, "Options", {1, 1}).topLeft(), corner);
  }
}

TEST(WindowPlacesTest, TheWristappManagerOpensWhereAndAsLargeAsItWasLeft) {
  std::string config = "[ManageWristapp]\nTop=120\nLeft=140\nWidth=640\nHeight=420\n";
  QRect frame(140, 120, 640, 420);
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    GuiFixture f;
    f.dir().Write("Orvn.cfg", config);
    ASSERT_NO_FATAL_FAILURE(StartShown(f));
    TFManageWristapp& manager = f.gui().manage_wristapp();
    bool inspected = false;
    QTimer::singleShot(0, [&] {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&manager));
      EXPECT_TRUE(Settles(manager, frame));
      if (start == 0) {
        frame = QRect(180, 100, 700, 450);
        manager.move(frame.topLeft());
        manager.resize(frame.size().shrunkBy(FrameOf(manager)));
        EXPECT_TRUE(Settles(manager, frame));
      }
      inspected = true;
      manager.reject();
    });
    f.main().DoCommand(Command::kLoadWristapps);
    EXPECT_TRUE(inspected);
    f.main().close();
    config = f.dir().Read("Orvn.cfg");
    IniFile ini;
    ini.Parse(config);
    EXPECT_EQ(Place(ini, "ManageWristapp", {}), frame);
  }
}

// At its default size the main window shows all it holds: the menu bar, both
// tool bar rows and the status bar lie inside its client area, one under the
// other, and the status bar ends at the client's bottom edge. (What openbox
// draws below it is the frame's resize handle, 5 pixels of the frame.)
TEST(WindowPlacesTest, AtItsDefaultSizeTheMainWindowShowsItsWholeContent) {
  GuiFixture f;
  ASSERT_NO_FATAL_FAILURE(StartShown(f));
  TFMain& m = f.main();
  ASSERT_TRUE(Settles(m, QRect(0, 0, 250, 200)));
  const QRect client = m.rect();
  int bottom = 0;
  for (const char* name : {"", "ToolBarRow1", "ToolBarRow2"}) {
    QWidget* part = *name ? f.Child<QWidget>(m, name) : m.menuBar();
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(client.contains(part->geometry())) << name;
    EXPECT_GE(part->geometry().top(), bottom) << name;
    bottom = part->geometry().bottom() + 1;
  }
  const QRect status = m.statusBar()->geometry();
  EXPECT_GE(status.top(), bottom);
  EXPECT_EQ(status.bottom(), client.bottom());
  for (QLabel* panel : m.statusBar()->findChildren<QLabel*>()) {
    // Each panel is whole in height; the narrow window cuts the row on the
    // right, as it is meant to.
    EXPECT_GE(panel->mapTo(&m, QPoint(0, 0)).y(), status.top());
    EXPECT_LE(panel->mapTo(&m, QPoint(0, panel->height())).y(), status.bottom() + 1);
  }
}

bool Overlap(const std::vector<QRect>& frames) {
  for (size_t i = 0; i < frames.size(); ++i) {
    for (size_t j = i + 1; j < frames.size(); ++j) {
      if (frames[i].intersects(frames[j])) return true;
    }
  }
  return false;
}

// The windows of a first start open on top of each other at the corner;
// Arrange lays them out side by side, and those are the places kept.
TEST(WindowPlacesTest, ArrangeLaysTheOpenWindowsOutWithoutOverlapAndKeepsTheirPlaces) {
  GuiFixture f;
  ASSERT_NO_FATAL_FAILURE(StartShown(f));
  TFMain& m = f.main();
  QWidget* const windows[] = {&m, &f.gui().display(), &f.gui().cpu()};
  for (QWidget* w : windows) ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  std::vector<QRect> frames;
  for (QWidget* w : windows) frames.push_back(ServerFrame(*w));
  ASSERT_TRUE(Overlap(frames));

  m.DoCommand(Command::kArrangeWindows);
  const QRect screen = m.screen()->availableGeometry();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        for (QWidget* w : windows) {
          if (ServerFrame(*w) != w->frameGeometry()) return false;
        }
        return true;
      },
      3000));
  frames.clear();
  for (QWidget* w : windows) {
    frames.push_back(ServerFrame(*w));
    EXPECT_TRUE(screen.contains(frames.back())) << w->objectName().toStdString();
  }
  EXPECT_FALSE(Overlap(frames));
  EXPECT_EQ(frames[0].topLeft(), screen.topLeft());  // the main window keeps the corner
  m.close();

  IniFile ini;
  ini.Parse(f.dir().Read("Orvn.cfg"));
  EXPECT_EQ(Place(ini, "Main", {}), frames[0]);
  EXPECT_EQ(Place(ini, "Display", frames[1].size()), frames[1]);
  EXPECT_EQ(Place(ini, "CPU", frames[2].size()), frames[2]);
}

// A place beyond the screen opens on it, at most its size; the file keeps it.
TEST(WindowPlacesTest, APlaceOffTheScreenOpensOnItAndIsKept) {
  GuiFixture f;
  f.dir().Write("Orvn.cfg",
                "[Main]\nTop=30000\nLeft=30000\nHeight=30000\nWidth=30000\n"
                "[Display]\nTop=-5000\nLeft=9000\n");
  ASSERT_NO_FATAL_FAILURE(StartShown(f));
  TFMain& m = f.main();
  TFDisplay& d = f.gui().display();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  const QRect screen = m.screen()->availableGeometry();
  EXPECT_TRUE(Settles(m, screen));
  EXPECT_TRUE(Settles(d, QRect(QPoint(screen.right() + 1 - d.frameGeometry().width(), 0),
                               d.frameGeometry().size())));
  m.close();
  IniFile ini;
  ini.Parse(f.dir().Read("Orvn.cfg"));
  EXPECT_EQ(Place(ini, "Main", {}), QRect(30000, 30000, 30000, 30000));
  EXPECT_EQ(Place(ini, "Display", {1, 1}).topLeft(), QPoint(9000, -5000));
}

}  // namespace
}  // namespace orvane
