// The System window over a small System_Read.cfg, clicked through its
// widgets: the grid and its header, the values of a prepared state, the
// painting of its cells, the reload prompt, "Save to disk" and its settings.
#include "ui/system_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>

#include "machine/machine.h"
#include "tests/ui/gui_fixture.h"
#include "ui/main_window.h"

namespace orvane {
namespace {

using testing::GuiFixture;

// A title, then a byte, a word, a bit and a pointer variable.
const char* const kConfig =
    "; the test's variables\n"
    "T=Time keeping\n"
    "0001 I D B F010 00 H=Seconds\n"
    "0002 I D W F012 00 D=Ticks\n"
    "0003 I D N F014 00 3=Flag\n"
    "0004 I I B F016 00 B=Pointed at\n";

std::vector<std::string> Row(QTableWidget* grid, int row) {
  std::vector<std::string> cells;
  for (int c = 0; c < grid->columnCount(); ++c) {
    cells.push_back(grid->item(row, c) ? grid->item(row, c)->text().toStdString() : "(none)");
  }
  return cells;
}

using Cells = std::vector<std::string>;

struct Rig {
  explicit Rig(const char* orvn_cfg = "") {
    f.Build();
    f.dir().Write("System_Read.cfg", kConfig);
    f.dir().Write("Orvn.cfg", orvn_cfg);
    f.Start();
    StateBlock& s = f.machine().state();
    s.ram[0x10] = 0x42;
    s.ram[0x12] = 0x34;
    s.ram[0x13] = 0x12;
    s.ram[0x14] = 0x08;
    s.ram[0x16] = 0x20;  // F020
    s.ram[0x17] = 0xF0;
    s.ram[0x20] = 0xA5;
  }
  TFSystem& window() { return f.gui().system(); }
  QTableWidget* grid() { return window().grid(); }
  // The file changed on disk and the program became active again.
  void ChangeFile(const std::string& text) {
    const std::string file = f.dir().File("System_Read.cfg");
    const auto before = std::filesystem::last_write_time(file);
    f.dir().Write("System_Read.cfg", text);
    std::filesystem::last_write_time(file, before + std::chrono::seconds(5));
  }
  void Activate() { emit qGuiApp->applicationStateChanged(Qt::ApplicationActive); }
  GuiFixture f;
};

TEST(SystemWindowTest, GridUnderItsHeader) {
  Rig r;
  TFSystem& w = r.window();
  EXPECT_EQ(w.windowTitle(), "System");
  QHeaderView* header = w.header();
  const char* captions[] = {"Address", "Description", "Type", "Value"};
  const int sizes[] = {50, 300, 50, 200};
  const int columns[] = {47, 298, 49, 200};
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(header->model()->headerData(c, Qt::Horizontal).toString(), captions[c]);
    EXPECT_EQ(header->sectionSize(c), sizes[c]);
    EXPECT_EQ(r.grid()->columnWidth(c), columns[c]);
  }
  EXPECT_FALSE(r.grid()->horizontalHeader()->isVisible());
  EXPECT_FALSE(r.grid()->verticalHeader()->isVisible());
  EXPECT_EQ(r.grid()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(r.grid()->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(r.grid()->rowHeight(0), 16);
  EXPECT_EQ(r.grid()->font().family(), "Courier New");
  EXPECT_EQ(r.grid()->font().pixelSize(), 12);
  EXPECT_EQ(r.f.Child<QPushButton>(w, "BSaveToDisk")->text(), "Save to disk");

  // A section resized drags its column along.
  header->resizeSection(1, 250);
  EXPECT_EQ(r.grid()->columnWidth(1), 248);
}

// Columns wider than the window: there is no sideways scroll bar, and the
// header moves with the grid.
TEST(SystemWindowTest, TheHeaderStaysOverItsColumns) {
  Rig r;
  r.f.main().DoCommand(Command::kOpenWindow, kWindowSystem);
  QHeaderView* header = r.window().header();
  header->resizeSection(1, 900);
  EXPECT_EQ(r.grid()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // Each grid column is narrower than its section: 3, 2 and 1 pixels before
  // the Value column.
  auto misplaced = [&] {
    return header->sectionViewportPosition(3) - r.grid()->columnViewportPosition(3) - 6;
  };
  ASSERT_EQ(misplaced(), 0);
  // However the grid comes to scroll sideways (a click on the cut Value
  // column, the arrow keys), its header goes along.
  QScrollBar* sideways = r.grid()->horizontalScrollBar();
  sideways->setValue(sideways->maximum());
  ASSERT_GT(sideways->value(), 0);
  EXPECT_EQ(misplaced(), 0);
}

TEST(SystemWindowTest, RowsAndValuesOfAPreparedState) {
  Rig r;
  ASSERT_EQ(r.grid()->rowCount(), 5);
  EXPECT_EQ(Row(r.grid(), 0), (Cells{"", "#Time keeping", "", ""}));
  EXPECT_EQ(Row(r.grid(), 1), (Cells{"F010", "Seconds", "H", ""}));  // hidden: not refreshed

  r.f.main().DoCommand(Command::kOpenWindow, kWindowSystem);
  EXPECT_TRUE(r.window().isVisible());
  EXPECT_EQ(Row(r.grid(), 1), (Cells{"F010", "Seconds", "H", "42"}));
  EXPECT_EQ(Row(r.grid(), 2), (Cells{"F012", "Ticks", "D", "4660"}));
  EXPECT_EQ(Row(r.grid(), 3), (Cells{"F014", "Flag", "B", "1"}));
  EXPECT_EQ(Row(r.grid(), 4), (Cells{"F016", "Pointed at", "B", "1010 0101"}));

  // The machine runs on: a visible window follows it.
  r.f.machine().state().ram[0x10] = 0x43;
  r.f.main().DoCommand(Command::kClockStep);
  EXPECT_EQ(Row(r.grid(), 1)[3], "43");
}

TEST(SystemWindowTest, CellsArePaintedByKind) {
  Rig r;
  r.f.main().DoCommand(Command::kOpenWindow, kWindowSystem);
  r.grid()->selectRow(1);
  const QImage image = r.grid()->viewport()->grab().toImage();
  auto count = [&image](int row, QColor colour) {
    int n = 0;
    for (int y = row * 16; y < row * 16 + 16; ++y) {
      for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
    }
    return n;
  };
  const QColor fuchsia(255, 0, 255);
  EXPECT_GT(count(1, fuchsia), 5);  // the selected row's text
  EXPECT_EQ(count(2, fuchsia), 0);
  EXPECT_GT(count(1, QColor(Qt::white)), 16 * 100);  // on white, not the highlight
  // A title is bold, 2 pixels in, without its "#"; other cells 10 pixels in.
  auto first_ink = [&image](int row, int from, int to) {
    for (int x = from; x < to; ++x) {
      for (int y = row * 16; y < row * 16 + 16; ++y) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() < 128 && c.green() < 128 && c.blue() < 128) return x - from;
      }
    }
    return -1;
  };
  const int description = r.grid()->columnViewportPosition(1);
  const int title_ink = first_ink(0, description, description + 30);
  const int plain_ink = first_ink(2, description, description + 30);
  EXPECT_GE(title_ink, 2);
  EXPECT_LT(title_ink, 5);  // "T" of "Time keeping", not a "#"
  EXPECT_GE(plain_ink, 10);
}

TEST(SystemWindowTest, AChangedFileIsOfferedOnceAndReloadedOnYes) {
  Rig r;
  r.f.main().DoCommand(Command::kOpenWindow, kWindowSystem);
  r.ChangeFile("T=Only a title now\n0009 I D B F010 00 D=Seconds in decimal\n");
  r.f.messages().answer = true;
  r.Activate();
  r.Activate();
  EXPECT_EQ(r.f.messages().questions,
            std::vector<std::string>{"The Config file was modified !\r\nReload it?"});
  ASSERT_EQ(r.grid()->rowCount(), 2);
  EXPECT_EQ(Row(r.grid(), 1), (Cells{"F010", "Seconds in decimal", "D", "66"}));

  // No keeps the old rows, and the same change is not offered again.
  r.f.messages().answer = false;
  r.ChangeFile(kConfig);
  r.Activate();
  r.Activate();
  EXPECT_EQ(r.f.messages().questions.size(), 2u);
  EXPECT_EQ(r.grid()->rowCount(), 2);
}

TEST(SystemWindowTest, AFailedReloadEmptiesTheGrid) {
  Rig r;
  r.f.main().DoCommand(Command::kOpenWindow, kWindowSystem);
  ASSERT_EQ(Row(r.grid(), 1)[3], "42");
  r.f.messages().errors.clear();
  std::filesystem::remove(r.f.dir().File("System_Read.cfg"));
  r.f.messages().answer = true;
  r.Activate();
  EXPECT_EQ(r.f.messages().errors, std::vector<std::string>{"Fail to open System_Read.cfg"});
  EXPECT_EQ(r.grid()->rowCount(), 0);
}

void AnswerSaveDialog(const std::string& file) {
  QTimer::singleShot(0, [=] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Save the grid to disk");
    EXPECT_EQ(dialog->nameFilters(), (QStringList{"Text files (*.txt)", "All files (*.*)"}));
    EXPECT_EQ(dialog->defaultSuffix(), "txt");
    EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    dialog->selectFile(QString::fromStdString(file));
    QMetaObject::invokeMethod(dialog, "accept");
  });
}

TEST(SystemWindowTest, SaveToDiskWritesTheGrid) {
  Rig r;
  r.f.main().DoCommand(Command::kOpenWindow, kWindowSystem);
  QPushButton* save = r.f.Child<QPushButton>(r.window(), "BSaveToDisk");
  AnswerSaveDialog(r.f.dir().File("grid"));
  QTest::mouseClick(save, Qt::LeftButton);
  EXPECT_EQ(r.f.dir().Read("grid.txt"),
            "#Time keeping\n"
            "F010,Seconds,H,42\n"
            "F012,Ticks,D,4660\n"
            "F014,Flag,B,1\n"
            "F016,Pointed at,B,1010 0101\n");

  r.f.messages().errors.clear();
  const std::string missing = r.f.dir().File("no/such/folder/grid.txt");
  AnswerSaveDialog(missing);
  QTest::mouseClick(save, Qt::LeftButton);
  EXPECT_EQ(r.f.messages().errors,
            std::vector<std::string>{"Could not write " + missing + ": no such folder"});
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(SystemWindowTest, HeaderWidthsAndPlaceKeptInOrvnCfg) {
  Rig r("[System]\nAddressSize=60\nDescriptionSize=200\nTypeSize=40\nValueSize=120\nVisible=1\n");
  EXPECT_TRUE(r.window().isVisible());
  const int columns[] = {57, 198, 39, 120};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(r.grid()->columnWidth(c), columns[c]) << c;
  EXPECT_EQ(Row(r.grid(), 1)[3], "00");  // refreshed at start-up, from the reset state

  r.window().header()->resizeSection(3, 150);
  r.f.main().close();
  const std::string cfg = r.f.dir().Read("Orvn.cfg");
  EXPECT_NE(cfg.find("[System]\nAddressSize=60\nDescriptionSize=200\nTypeSize=40\nValueSize=150\n"
                     "Visible=1\nWidth="),
            std::string::npos)
      << cfg;
}

}  // namespace
}  // namespace orvane
