// The memory and EEPROM viewers, clicked through their widgets: their
// controls, the dump of a prepared state, the access colours after a step,
// the bookmarks kept in Orvn.cfg, the address boxes and the saves.
#include "ui/viewer_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "devices/fonts/dump_colours.h"
#include "machine/machine.h"
#include "tests/ui/gui_fixture.h"
#include "ui/dump_view.h"
#include "ui/main_window.h"

namespace orvane {
namespace {

using testing::GuiFixture;

// A line as it reads, without its colour codes.
std::string Visible(const std::string& line) {
  // The cast matters where char is signed: a byte above 0x7F would otherwise reach the test as a
  // negative number.
  std::string text;
  for (char c : line) {
    if (!IsColourCode(static_cast<unsigned char>(c))) text += c;
  }
  return text;
}

// The colour code in front of the hexadecimal cell of column n (0-15).
int CodeOfCell(const std::string& line, int n) {
  // Counting starts at -1 so that the first code found belongs to cell 0. The scan begins at index
  // 5, behind the four address digits and their space, and relies on one colour code standing in
  // front of each cell. With fewer codes than asked for, the result is -1, which matches none of
  // the colours compared in the tests.
  int cell = -1;
  for (size_t i = 5; i < line.size(); ++i) {
    if (IsColourCode(static_cast<unsigned char>(line[i])) && ++cell == n) return line[i];
  }
  return -1;
}

// Ties one viewer window to its page list and its dump, both found by object name. It owns
// nothing, so the fixture and its windows must outlive it.
struct Viewer {
  Viewer(GuiFixture& f, ViewerWindow& w)
      : window(w),
        pages(f.Child<QListWidget>(w, "LBBaseAddr")),
        dump(f.Child<DumpView>(w, "LBDump")) {}
  void ClickPage(int row) {
    // The item's rectangle is in viewport coordinates, so a row that is scrolled out of view has
    // to be brought in first, or the click would land outside the viewport. Rows such as 192
    // depend on this.
    QListWidgetItem* item = pages->item(row);
    pages->scrollToItem(item);
    QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, pages->visualItemRect(item).center());
  }
  // The reference points into the dump's own lines. Copy the string before a refresh if the old
  // text is still needed.
  const std::string& Line(int n) const { return dump->lines()[n]; }
  ViewerWindow& window;
  QListWidget* pages;
  DumpView* dump;
};

TEST(ViewerWindowTest, ControlsOfBothViewers) {
  GuiFixture f;
  f.Start();
  struct Expected {
    ViewerWindow* window;
    const char* caption;
    QSize size;
    int pages;
    // The memory list has 207 rows rather than 256, so row and page number part ways: row 3 is
    // 0300, but row 192 is F000, not C000. The EEPROM list has no gap: 128 pages of 256 bytes make
    // 32768, and its last row, 127, is 7F00.
    const char* last_page;
  } viewers[] = {
      {&f.gui().memory(), "Memory", {572, 302}, 207, "FF00"},
      {&f.gui().eeprom(), "EEPROM", {573, 300}, 128, "7F00"},
  };
  for (const Expected& e : viewers) {
    ViewerWindow& w = *e.window;
    EXPECT_EQ(w.windowTitle(), e.caption);
    EXPECT_EQ(w.size(), e.size);
    EXPECT_EQ(w.minimumSize(), w.maximumSize());  // fixed size
    QListWidget* pages = f.Child<QListWidget>(w, "LBBaseAddr");
    // This has to stop the test, because the last item is dereferenced below and would be null in
    // a shorter list.
    ASSERT_EQ(pages->count(), e.pages);
    EXPECT_EQ(pages->item(0)->text(), "0000");
    EXPECT_EQ(pages->item(e.pages - 1)->text(), e.last_page);
    EXPECT_EQ(f.Child<QLabel>(w, "LHeader")->text(),
              "     00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F  0123456789ABCDEF");
    EXPECT_EQ(f.Child<QLabel>(w, "LHeader")->palette().color(QPalette::Window),
              QColor(0x80, 0xCC, 0xA0));
    EXPECT_EQ(f.Child<DumpView>(w, "LBDump")->font().family(), "Courier New");
    // A page of 256 bytes takes 16 lines of 16 bytes. At 14 pixels a line they fill the 224 pixels
    // exactly, so no line is cut off.
    EXPECT_EQ(f.Child<DumpView>(w, "LBDump")->contentsRect().height(), 16 * 14);
    EXPECT_EQ(f.Child<QRadioButton>(w, "RBSmallDotMatrix")->text(), "Small dot matrix character");
    EXPECT_TRUE(f.Child<QRadioButton>(w, "RBSmallDotMatrix")->isChecked());
    EXPECT_EQ(f.Child<QRadioButton>(w, "RBBigDotMatrix")->text(), "Big dot matrix character");
    EXPECT_EQ(f.Child<QRadioButton>(w, "RBSegment")->text(), "Segment character");
    for (const char* name : {"PBBook1", "PBBook2", "PBBook3", "PBBook4"}) {
      QPushButton* book = f.Child<QPushButton>(w, name);
      EXPECT_EQ(book->text(), "0000-00FF");
      EXPECT_EQ(book->toolTip(), "Right Click on the button to memorize the current area ");
    }
    EXPECT_EQ(f.Child<QGroupBox>(w, "GBSaveData")->title(), " Save data  ");
    EXPECT_EQ(f.Child<QLineEdit>(w, "EdStart")->maxLength(), 4);
    EXPECT_EQ(f.Child<QLineEdit>(w, "EdEnd")->maxLength(), 4);
    EXPECT_EQ(f.Child<QPushButton>(w, "BtSave")->text(), "Save");
  }
  // Their menu items and tool buttons open them.
  EXPECT_FALSE(f.gui().memory().isVisible());
  f.main().findChild<QAction*>("MenuMemoryRAMROMSFR")->trigger();
  EXPECT_TRUE(f.gui().memory().isVisible());
  QTest::mouseClick(f.Child<QWidget>(f.main(), "TBEeprom"), Qt::LeftButton);
  EXPECT_TRUE(f.gui().eeprom().isVisible());
}

TEST(ViewerWindowTest, TheSelectedPageOfAPreparedStateInEachCharacterSet) {
  GuiFixture f;
  f.Start();
  // The state is filled before the window opens, so its first dump already holds these values. The
  // ram index counts from F000, so ram[0x02] shows up at F002, whereas the eeprom index is the
  // address itself.
  StateBlock& s = f.machine().state();
  s.ram[0x00] = 0x11;
  s.ram[0x01] = 0x2B;
  s.ram[0x02] = 0x48;  // a glyph without a character
  s.eeprom[0x7F00] = 0x11;
  f.main().DoCommand(Command::kOpenWindow, kWindowMemory);
  Viewer v(f, f.gui().memory());
  EXPECT_EQ(Visible(v.Line(0)).substr(0, 5), "0000 ");  // none selected: the first page
  v.ClickPage(192);
  EXPECT_EQ(v.window.PageBase(), 0xF000);
  const std::string zeros = " 00 00 00 00 00 00 00 00 00 00 00 00 00  ";
  // In this set 0x11 reads as G, 0x2B as an apostrophe and a zero byte as the digit 0; 0x48 falls
  // back to 0x7F. The literal is split after \x7F because a hexadecimal escape takes in every hex
  // digit that follows, so the zeros would become part of it.
  EXPECT_EQ(Visible(v.Line(0)), "F000 11 2B 48" + zeros +
                                    "G'\x7F"
                                    "0000000000000");
  // Choosing another set must redraw the dump at once, without a new page click. The hexadecimal
  // cells stay the same and just the text column changes.
  QTest::mouseClick(f.Child<QRadioButton>(v.window, "RBSegment"), Qt::LeftButton);
  EXPECT_EQ(Visible(v.Line(0)), "F000 11 2B 48" + zeros + "H  0000000000000");
  QTest::mouseClick(f.Child<QRadioButton>(v.window, "RBBigDotMatrix"), Qt::LeftButton);
  EXPECT_EQ(Visible(v.Line(0)), "F000 11 2B 48" + zeros + ".  0000000000000");

  f.main().DoCommand(Command::kOpenWindow, kWindowEeprom);
  Viewer e(f, f.gui().eeprom());
  e.ClickPage(127);
  EXPECT_EQ(Visible(e.Line(0)).substr(0, 11), "7F00 11 FF ");
  // The byte was put straight into the state and not through the bus, so it counts as no access
  // and leaves every cell grey.
  for (int cell = 0; cell < 16; ++cell) EXPECT_EQ(CodeOfCell(e.Line(0), cell), kGreyCode);
}

TEST(ViewerWindowTest, ASingleStepIsColouredWhileTheViewerIsOpen) {
  GuiFixture f(
      ".org 0\n.dw start\n.org 0x100\n"
      "start: LD A, [0xF010]\n"
      "next:  LD [0xF011], A\n"
      "       HALT\n");
  f.Start();
  f.main().DoCommand(Command::kOpenWindow, kWindowMemory);
  Viewer v(f, f.gui().memory());
  v.ClickPage(1);  // 0100
  // The reset fetched the reset vector; the step's commit forgets it.
  f.main().DoCommand(Command::kSingleStep);
  // Taking the instruction's length from the two labels keeps the test free of the encoding.
  // Exactly these bytes, from 0100 on, must carry the fetch colour, and the instruction at next
  // must still be grey.
  const int load_size = f.Symbol("next") - f.Symbol("start");
  for (int cell = 0; cell < 16; ++cell) {
    EXPECT_EQ(CodeOfCell(v.Line(0), cell), cell < load_size ? 9 : kGreyCode) << cell;
  }
  v.ClickPage(192);
  EXPECT_EQ(CodeOfCell(v.Line(1), 0), 10);  // F010 read: green
  EXPECT_EQ(CodeOfCell(v.Line(1), 1), kGreyCode);
  EXPECT_EQ(CodeOfCell(v.Line(0), 0), kGreyCode);

  // Hidden, the viewer is not committed: the flags add up.
  v.window.hide();
  f.main().DoCommand(Command::kSingleStep);
  f.main().DoCommand(Command::kOpenWindow, kWindowMemory);
  // The second step touches F011 alone. F010 is still green because the flag of the first step was
  // not cleared while the window was hidden.
  EXPECT_EQ(CodeOfCell(v.Line(1), 0), 10);
  EXPECT_EQ(CodeOfCell(v.Line(1), 1), 12);  // F011 written: maroon
}

TEST(ViewerWindowTest, ARefreshFollowsEveryChangeOfThePage) {
  GuiFixture f;
  f.Start();
  f.main().DoCommand(Command::kOpenWindow, kWindowMemory);
  Viewer v(f, f.gui().memory());
  v.ClickPage(192);
  // A copy, not a reference: the refresh may rewrite the line, and the comparison would then be of
  // the line with itself.
  const std::string before = v.Line(1);
  v.window.Refresh();
  EXPECT_EQ(v.Line(1), before);
  // Only a flag moves.
  f.machine().bus().ReadByte(0xF012, kAccessRead);
  v.window.Refresh();
  EXPECT_EQ(CodeOfCell(v.Line(1), 2), 10);
  // Only a value moves.
  f.machine().state().ram[0x13] = 0xA5;
  v.window.Refresh();
  EXPECT_EQ(Visible(v.Line(1)).substr(5, 12), "00 00 00 A5 ");
}

// A click on the cell of the page's byte at offset, in its hex digits or its
// character.
void ClickCell(DumpView* dump, int offset, bool characters = false) {
  const int byte = offset % kDumpBytesPerLine;
  const int column = characters ? kDumpCharColumn + byte : kDumpHexColumn + 3 * byte;
  const QPoint point(DumpView::kTextLeft + kDumpCellWidth * column + 3,
                     dump->contentsRect().top() + offset / kDumpBytesPerLine * kDumpLineHeight + 7);
  QTest::mouseClick(dump, Qt::LeftButton, {}, point);
}

TEST(ViewerWindowTest, BytesAreTypedOverInHexAndInCharacters) {
  GuiFixture f(
      ".org 0\n.dw start\n.org 0x100\n"
      "start: LD A, [0xF010]\n"
      "       LD [0xF030], A\n"
      "       HALT\n");
  f.Start();
  f.main().DoCommand(Command::kOpenWindow, kWindowMemory);
  Viewer v(f, f.gui().memory());
  v.ClickPage(192);  // F000
  ClickCell(v.dump, 0x10);
  EXPECT_EQ(v.window.CursorAddress(), 0xF010);
  QTest::keyClick(v.dump, Qt::Key_5);
  EXPECT_EQ(v.dump->first_digit(), 5);  // half typed: nothing written yet
  EXPECT_EQ(f.machine().state().ram[0x10], 0x00);
  QTest::keyClick(v.dump, Qt::Key_A);
  EXPECT_EQ(f.machine().state().ram[0x10], 0x5A);
  EXPECT_EQ(Visible(v.Line(1)).substr(5, 3), "5A ");
  EXPECT_EQ(v.window.CursorAddress(), 0xF011);  // on to the next cell
  EXPECT_EQ(v.window.CellTip(0x10), "typed over by hand");
  // Escape drops the half-typed byte, then the cursor.
  QTest::keyClicks(v.dump, "3");
  QTest::keyClick(v.dump, Qt::Key_Escape);
  EXPECT_EQ(v.dump->first_digit(), -1);
  EXPECT_EQ(v.window.CursorAddress(), 0xF011);
  QTest::keyClicks(v.dump, "zq");  // not hex digits
  EXPECT_EQ(f.machine().state().ram[0x11], 0x00);
  QTest::keyClick(v.dump, Qt::Key_Escape);
  EXPECT_EQ(v.window.CursorAddress(), -1);
  QTest::keyClicks(v.dump, "77");
  EXPECT_EQ(f.machine().state().ram[0x11], 0x00);

  // The characters column types the code of the selected set.
  ClickCell(v.dump, 0x20, true);
  QTest::keyClicks(v.dump, "g1");  // small dot matrix: G is 0x11, 1 is 0x01
  EXPECT_EQ(f.machine().state().ram[0x20], 0x11);
  EXPECT_EQ(f.machine().state().ram[0x21], 0x01);
  QKeyEvent umlaut(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0xE4)));
  QApplication::sendEvent(v.dump, &umlaut);  // not in the set: nothing
  EXPECT_EQ(v.window.CursorAddress(), 0xF022);

  // The last byte of a page goes on to the next page; LCD RAM skips the
  // columns it does not have.
  ClickCell(v.dump, 0xFF);
  QTest::keyClicks(v.dump, "0102");
  EXPECT_EQ(f.machine().state().ram[0xFF], 0x01);
  EXPECT_EQ(f.machine().state().ram[0x100], 0x02);
  EXPECT_EQ(v.window.PageBase(), 0xF100);
  // ... and shows on the open Main Display at once.
  f.main().DoCommand(Command::kOpenWindow, kWindowDisplay);
  const auto face = f.machine().lcd().shadow();
  v.ClickPage(200);  // F800
  ClickCell(v.dump, 0x00);
  QTest::keyClicks(v.dump, "FF");
  EXPECT_NE(f.machine().lcd().shadow(), face);
  ClickCell(v.dump, 0x42);
  QTest::keyClicks(v.dump, "FF");
  EXPECT_EQ(v.window.CursorAddress(), 0xF900);
  EXPECT_EQ(v.window.PageBase(), 0xF900);

  // The typed byte is what the next step reads, and what a state saved after
  // it holds.
  f.main().DoCommand(Command::kSingleStep);
  f.main().DoCommand(Command::kSingleStep);
  EXPECT_EQ(f.machine().state().ram[0x10], 0x5A);
  EXPECT_EQ(f.machine().state().ram[0x30], 0x5A);
  ASSERT_TRUE(f.machine().SaveState(f.dir().File("typed.sta")));
  const std::string saved = f.dir().Read("typed.sta");
  ASSERT_EQ(saved.size(), static_cast<size_t>(kStateBlockSize));
  EXPECT_EQ(saved[offsetof(StateBlock, ram) + 0x10], '\x5A');
  EXPECT_EQ(saved[offsetof(StateBlock, ram) + 0x21], '\x01');

  // The EEPROM viewer: its last byte keeps the cursor.
  f.main().DoCommand(Command::kOpenWindow, kWindowEeprom);
  Viewer e(f, f.gui().eeprom());
  e.ClickPage(127);
  ClickCell(e.dump, 0xFF);
  QTest::keyClicks(e.dump, "4243");
  EXPECT_EQ(f.machine().state().eeprom[0x7FFF], 0x43);
  EXPECT_EQ(e.window.CursorAddress(), 0x7FFF);
  EXPECT_EQ(e.window.CellTip(0xFF), "typed over by hand");
}

TEST(ViewerWindowTest, TheRomAndCellsWithoutAByteCannotBeTypedOver) {
  GuiFixture f;
  f.Start();
  f.main().DoCommand(Command::kOpenWindow, kWindowMemory);
  Viewer v(f, f.gui().memory());
  v.ClickPage(1);  // 0100, the program
  const uint8_t rom = f.machine().bus().rom()[0x100];
  ClickCell(v.dump, 0x00);
  EXPECT_EQ(v.window.CursorAddress(), -1);
  QTest::keyClicks(v.dump, "12");
  EXPECT_EQ(f.machine().bus().rom()[0x100], rom);
  EXPECT_EQ(v.dump->cursor(), -1);
  v.ClickPage(206);         // FF00
  ClickCell(v.dump, 0x03);  // "--": no bit of the register
  EXPECT_EQ(v.window.CursorAddress(), -1);
  ClickCell(v.dump, 0x09);  // through the register's mask
  QTest::keyClicks(v.dump, "FF");
  EXPECT_EQ(f.machine().state().sfr[0x09], 0x0F);
  EXPECT_EQ(Visible(v.Line(0)).substr(5 + 3 * 9, 3), "0F ");
  EXPECT_EQ(v.window.CursorAddress(), 0xFF10);  // the next register with a bit
}

TEST(ViewerWindowTest, CellsAreReadOnlyWhileTheWatchRuns) {
  GuiFixture f;
  f.Start();
  f.main().DoCommand(Command::kOpenWindow, kWindowMemory);
  Viewer v(f, f.gui().memory());
  v.ClickPage(192);
  ClickCell(v.dump, 0x10);
  QTest::keyClicks(v.dump, "1");  // half typed when the run begins
  int cursor_while_running = 0;
  QTimer::singleShot(50, [&] {
    cursor_while_running = v.dump->cursor();
    ClickCell(v.dump, 0x20);
    QTest::keyClicks(v.dump, "2345");
  });
  QTimer::singleShot(100, [&] { f.main().DoCommand(Command::kPause); });
  f.main().DoCommand(Command::kRun);
  EXPECT_EQ(cursor_while_running, -1);
  EXPECT_EQ(f.machine().state().ram[0x10], 0x00);
  EXPECT_EQ(f.machine().state().ram[0x20], 0x00);
  EXPECT_EQ(f.machine().state().ram[0x21], 0x00);
  // Paused again, the cells take typing; the half-typed byte is gone.
  EXPECT_EQ(v.window.CursorAddress(), 0xF010);
  EXPECT_EQ(v.dump->first_digit(), -1);
  QTest::keyClicks(v.dump, "23");
  EXPECT_EQ(f.machine().state().ram[0x10], 0x23);
}

// Answers the next save dialog with a file name, after checking how it was
// set up; a file that is there already is replaced.
void AnswerSaveDialog(const QString& title, const QStringList& filters, const QString& suffix,
                      const std::string& file) {
  QTimer::singleShot(0, [=] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), title);
    EXPECT_EQ(dialog->nameFilters(), filters);
    EXPECT_EQ(dialog->defaultSuffix(), suffix);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    dialog->selectFile(QString::fromStdString(file));
    if (std::filesystem::exists(file)) {
      QTimer::singleShot(0, [] {
        auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(question, nullptr);
        question->button(QMessageBox::Yes)->click();
      });
    }
    QMetaObject::invokeMethod(dialog, "accept");
  });
}

void SaveFrom(GuiFixture& f, ViewerWindow& w, const char* start, const char* end,
              const std::string& file) {
  f.Child<QLineEdit>(w, "EdStart")->setText(start);
  f.Child<QLineEdit>(w, "EdEnd")->setText(end);
  // This must come before the click, which does not return until the dialog has been closed.
  AnswerSaveDialog("Save As", {"Binary file (*.bin)", "All files (*.*)"}, "BIN", file);
  QTest::mouseClick(f.Child<QPushButton>(w, "BtSave"), Qt::LeftButton);
}

TEST(ViewerWindowTest, SavesWriteTheRangeOfTheBoxes) {
  GuiFixture f(".org 0\n.dw 0x0100\n");
  f.Start();
  f.machine().state().eeprom[0x7FFF] = 0x42;
  ViewerWindow& memory = f.gui().memory();
  ViewerWindow& eeprom = f.gui().eeprom();
  f.main().DoCommand(Command::kOpenWindow, kWindowMemory);
  f.main().DoCommand(Command::kOpenWindow, kWindowEeprom);

  SaveFrom(f, memory, "", "", f.dir().File("all.bin"));
  const std::string all = f.dir().Read("all.bin");
  ASSERT_EQ(all.size(), 65536u);
  EXPECT_EQ(all.substr(0, 2), std::string("\x00\x01", 2));
  EXPECT_EQ(all.substr(0xC000, 0x3000), std::string(0x3000, '\0'));

  SaveFrom(f, memory, "0010", "000F", f.dir().File("none.bin"));
  EXPECT_TRUE(std::filesystem::exists(f.dir().File("none.bin")));
  EXPECT_EQ(f.dir().Read("none.bin"), "");

  // The EEPROM holds 32 KB: an empty End is its last byte.
  SaveFrom(f, eeprom, "", "", f.dir().File("eeprom"));  // the dialog adds .BIN
  const std::string chip = f.dir().Read("eeprom.BIN");
  ASSERT_EQ(chip.size(), 32768u);
  EXPECT_EQ(chip.back(), '\x42');
  SaveFrom(f, eeprom, "7FFF", "", f.dir().File("last.bin"));
  EXPECT_EQ(f.dir().Read("last.bin"), "\x42");
  SaveFrom(f, eeprom, "7FFF", "10", f.dir().File("empty.bin"));  // End below Start
  EXPECT_TRUE(std::filesystem::exists(f.dir().File("empty.bin")));
  EXPECT_EQ(f.dir().Read("empty.bin"), "");
  EXPECT_TRUE(f.messages().errors.empty() ||
              f.messages().errors == std::vector<std::string>{"Could not open labels.cfg"});
  f.messages().errors.clear();

  // A Start past the chip names no byte: the box says so, and the chosen
  // file is neither made nor changed.
  const std::vector<std::string> nothing{"Nothing to save: the EEPROM ends at 7FFF."};
  SaveFrom(f, eeprom, "9000", "", f.dir().File("past.bin"));
  EXPECT_EQ(f.messages().errors, nothing);
  EXPECT_FALSE(std::filesystem::exists(f.dir().File("past.bin")));
  f.messages().errors.clear();
  f.dir().Write("kept.bin", "old bytes");
  SaveFrom(f, eeprom, "8000", "8001", f.dir().File("kept.bin"));
  EXPECT_EQ(f.messages().errors, nothing);
  EXPECT_EQ(f.dir().Read("kept.bin"), "old bytes");

  // A file that cannot be written says so and leaves nothing behind.
  f.messages().errors.clear();
  const std::string missing = f.dir().File("no/such/folder/m.bin");
  SaveFrom(f, memory, "0", "F", missing);
  EXPECT_EQ(f.messages().errors,
            std::vector<std::string>{"Could not write " + missing + ": no such folder"});
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(ViewerWindowTest, AddressBoxesTakeHexDigitsInUpperCase) {
  GuiFixture f;
  f.Start();
  f.main().DoCommand(Command::kOpenWindow, kWindowMemory);
  QLineEdit* start = f.Child<QLineEdit>(f.gui().memory(), "EdStart");
  // The g, the minus and the z are dropped, and the f is turned into a capital.
  QTest::keyClicks(start, "f0g-1z");
  EXPECT_EQ(start->text(), "F01");
  // The a fills the fourth place as A, so the 9 finds no room.
  QTest::keyClicks(start, "a9");  // four at most
  EXPECT_EQ(start->text(), "F01A");
  QTest::keyClick(start, Qt::Key_Backspace);
  EXPECT_EQ(start->text(), "F01");
}

TEST(ViewerWindowTest, BookmarksAreKeptInOrvnCfg) {
  GuiFixture f;
  // 500 lies beyond the 207 rows of the memory list and -1 before the first row, so neither
  // bookmark names a page.
  f.dir().Write("Orvn.cfg", "[Memory]\nVisible=1\nBookmark2=500\n[Eeprom]\nBookmark1=-1\n");
  f.Start();
  Viewer v(f, f.gui().memory());
  QPushButton* book1 = f.Child<QPushButton>(v.window, "PBBook1");
  QPushButton* book2 = f.Child<QPushButton>(v.window, "PBBook2");
  EXPECT_EQ(book2->text(), "-");  // names no page
  EXPECT_EQ(f.Child<QPushButton>(f.gui().eeprom(), "PBBook1")->text(), "-");

  QTest::mouseClick(book1, Qt::RightButton);  // no page selected: nothing
  EXPECT_EQ(book1->text(), "0000-00FF");
  v.ClickPage(192);
  QTest::mouseClick(book1, Qt::RightButton);
  EXPECT_EQ(book1->text(), "F000-F0FF");
  v.ClickPage(3);
  QTest::mouseClick(book2, Qt::LeftButton);  // names no page: nothing
  EXPECT_EQ(v.window.PageBase(), 0x0300);
  QTest::mouseClick(book1, Qt::LeftButton);
  EXPECT_EQ(v.window.PageBase(), 0xF000);
  EXPECT_EQ(Visible(v.Line(0)).substr(0, 5), "F000 ");

  f.main().close();
  const std::string cfg = f.dir().Read("Orvn.cfg");
  // The unusable 500 is written back as it was read. Keys already in the file keep their order,
  // and new ones such as Top follow them.
  EXPECT_NE(cfg.find("[Memory]\nVisible=1\nBookmark2=500\nTop="), std::string::npos) << cfg;
  // The file holds the row in the page list, 192, and not the address F000.
  EXPECT_NE(cfg.find("Bookmark1=192\n"), std::string::npos) << cfg;

  // The next start shows the bookmark, and it leads to its page.
  GuiFixture again;
  again.dir().Write("Orvn.cfg", cfg);
  again.Start();
  ViewerWindow& memory = again.gui().memory();
  EXPECT_TRUE(memory.isVisible());
  QPushButton* kept = again.Child<QPushButton>(memory, "PBBook1");
  EXPECT_EQ(kept->text(), "F000-F0FF");
  QTest::mouseClick(kept, Qt::LeftButton);
  EXPECT_EQ(memory.PageBase(), 0xF000);
}

}  // namespace
}  // namespace orvane
