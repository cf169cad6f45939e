// The Current Wristapp and Report windows, clicked as the user clicks them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>

#include "cpu/labels.h"
#include "platform/ini_file.h"
#include "tests/ui/gui_fixture.h"
#include "ui/disassembler_dialog.h"
#include "ui/main_window.h"
#include "wristapp/current_wristapp_window.h"
#include "wristapp/os_events.h"
#include "wristapp/report_window.h"
#include "wristapp/wristapp_monitor.h"
#include "wristapp/wristapp_report.h"

namespace orvane {
namespace {

using testing::GuiFixture;

// A watch whose mode 0 calls its refresh handler through the ACB table at
// 0xF133, as the ROM word at 0x0034 says, over and over.
constexpr const char* kRefreshLoop = R"(
        .org 0
        .dw start
        .org 0x32
        .dw 0xF123
        .dw 0xF133
        .org 0x100
start:  LD SP, 0xF800
        LD HL, refresh
        LD [0xF13B], HL         ; mode 0's ACB+8
loop:   CARS call
        JRS loop
call:   LD HL, [0xF13B]
        JP HL
refresh:
        RET
)";

// Starts the GUI on the refresh loop and gives the tests short ways to the Current Wristapp
// window. The settings are handed out read-only, so a test can change them only through the
// window's controls. Each test gets its own fixture and so a fresh machine.
class MonitorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { f_.Start(); }
  TFCurrentWristapp& window() { return f_.gui().current_wristapp(); }
  const WristappStopSettings& settings() { return f_.gui().monitor().settings(); }
  template <class T>
  T* Child(const char* name) {
    return f_.Child<T>(window(), name);
  }
  QString Cell(int row, int column) {
    // A cell that was never filled has no item; "(none)" tells it apart from a cell that holds an
    // empty text, such as the type in row 2.
    QTableWidgetItem* item = window().grid()->item(row, column);
    return item ? item->text() : "(none)";
  }

  GuiFixture f_{kRefreshLoop};
};

TEST_F(MonitorWindowTest, GridHeaderAndColumns) {
  EXPECT_EQ(window().windowTitle(), "Current Wristapp");
  QHeaderView* header = window().header();
  // The captions and widths below are read by section number, so a wrong count ends the test here.
  ASSERT_EQ(header->count(), 3);
  QStringList captions;
  for (int c = 0; c < 3; ++c) captions << header->model()->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(captions, QStringList({"Description", "Type", "Value"}));
  EXPECT_FALSE(header->sectionsMovable());

  QTableWidget* grid = window().grid();
  EXPECT_EQ(grid->rowCount(), 18);
  EXPECT_EQ(grid->columnCount(), 3);
  EXPECT_EQ(grid->rowHeight(5), 16);
  EXPECT_EQ(Cell(0, 0), "CORECurrentMode");
  EXPECT_EQ(Cell(0, 1), "Dec");
  EXPECT_EQ(Cell(2, 1), "");
  EXPECT_EQ(Cell(17, 0), "Mode name is located in the EEPROM");
  EXPECT_EQ(Cell(17, 1), "Bool");
  // Each column is its header section less 3, 2 and 1 pixels.
  EXPECT_EQ(grid->columnWidth(0), 297);
  EXPECT_EQ(grid->columnWidth(1), 48);
  EXPECT_EQ(grid->columnWidth(2), 199);
  // Resizing a header section must carry over to the grid at once: 80 less 2 gives 78, and 250
  // less 3 gives 247.
  header->resizeSection(1, 80);
  EXPECT_EQ(grid->columnWidth(1), 78);
  header->resizeSection(0, 250);
  EXPECT_EQ(grid->columnWidth(0), 247);
}

TEST_F(MonitorWindowTest, StopControlsSetTheMonitor) {
  auto* number = Child<QLineEdit>("EdStateNumber");
  auto* down = Child<QToolButton>("UDStateDown");
  auto* up = Child<QToolButton>("UDStateUp");
  // The field cannot be typed into, so the two arrow buttons are the only way to change the number
  // and their limits are the ones that count.
  EXPECT_TRUE(number->isReadOnly());
  EXPECT_EQ(number->text(), "2");
  EXPECT_EQ(settings().state_number, 2);
  // 0 to 15, no wrap.
  for (int i = 0; i < 5; ++i) QTest::mouseClick(down, Qt::LeftButton);
  EXPECT_EQ(number->text(), "0");
  EXPECT_EQ(settings().state_number, 0);
  // From 0, fifteen clicks reach 15 and the other five must leave it there. In the same way, two
  // of the five clicks down reached 0 from 2 and the rest did nothing.
  for (int i = 0; i < 20; ++i) QTest::mouseClick(up, Qt::LeftButton);
  EXPECT_EQ(number->text(), "15");
  EXPECT_EQ(settings().state_number, 15);

  auto* events = Child<QComboBox>("CBEvent");
  EXPECT_FALSE(events->isEditable());
  // Checked first because the loop below reads an item for each entry of kOsEvents.
  ASSERT_EQ(events->count(), kOsEventCount);
  for (int i = 0; i < kOsEventCount; ++i) EXPECT_EQ(events->itemText(i), kOsEvents[i].text);
  EXPECT_EQ(events->currentIndex(), 0);
  events->setCurrentIndex(7);  // "07h-COREEVENT_SWITCH2DEPRESS [Stop]"
  EXPECT_EQ(settings().event_code, 0x07);
  // The last entry checks the far end of the table, where an offset between the list and the codes
  // would show.
  events->setCurrentIndex(kOsEventCount - 1);
  EXPECT_EQ(settings().event_code, 0x53);

  // Ties each box to the setting it drives through a pointer to member, so one loop checks all
  // three.
  struct Box {
    const char* name;
    const char* caption;
    bool WristappStopSettings::*field;
  };
  const Box boxes[] = {
      {"CBStopState", "STOP at the beginning of the state n°", &WristappStopSettings::state_stop},
      {"CBStopEvent", "STOP if the event is", &WristappStopSettings::event_stop},
      {"CBStopBackground", "STOP at the beginning of the background state",
       &WristappStopSettings::background_stop},
  };
  for (const Box& b : boxes) {
    auto* box = Child<QCheckBox>(b.name);
    // The first caption holds a degree sign, which takes more than one byte, so it is decoded as
    // UTF-8 explicitly.
    EXPECT_EQ(box->text(), QString::fromUtf8(b.caption));
    // The first click must set the flag and the second clear it, which relies on the boxes
    // starting unticked. Both are left off, so no box affects the next one.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(settings().*b.field) << b.name;
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(settings().*b.field) << b.name;
  }
}

// Ticked while the watch is paused, the background box stops the next Run
// where mode 0's refresh handler begins; the window shows the watch there.
TEST_F(MonitorWindowTest, RunStopsAtTheBackgroundStateAndTheGridFollows) {
  f_.main().DoCommand(Command::kOpenWindow, kWindowCurrentWristapp);
  ASSERT_TRUE(window().isVisible());
  QTest::mouseClick(Child<QCheckBox>("CBStopBackground"), Qt::LeftButton);
  // kRun returns only once the run has ended. The loaded program loops for ever, so it is the
  // background stop that brings control back here.
  f_.main().DoCommand(Command::kRun);
  EXPECT_FALSE(f_.main().run_control().running());
  // The program counter stands on the handler's first instruction, so the stop comes before its
  // RET is executed.
  EXPECT_EQ(f_.machine().state().cpu.regs.pc, f_.Symbol("refresh"));
  EXPECT_EQ(f_.gui().monitor().stops(), 1u);
  char refresh[8];
  // The grid shows the handler's address as four upper-case hex digits, so the expected text is
  // made the same way.
  std::snprintf(refresh, sizeof refresh, "%04X", f_.Symbol("refresh"));
  EXPECT_EQ(Cell(7, 2), refresh);
  EXPECT_EQ(Cell(0, 2), "0");
  EXPECT_EQ(Cell(2, 2), "00h-COREEVENT_CROWN_EL_DEPRESS");
  EXPECT_EQ(Cell(10, 2), "Available");

  // Run again: the next entry of the handler, not the same one.
  const double first = f_.machine().state().time_ms;
  f_.main().DoCommand(Command::kRun);
  // The counter goes up once per stop, so 2 means that the second run stopped a single time.
  EXPECT_EQ(f_.gui().monitor().stops(), 2u);
  // Had the run stopped again on the entry it was already at, hardly any emulated time would have
  // passed. More than 0.1 ms shows that the loop went round to a new call.
  EXPECT_GT(f_.machine().state().time_ms - first, 0.1);
}

TEST_F(MonitorWindowTest, HeaderWidthsAndPlaceAreItsSettings) {
  IniFile ini;
  ini.WriteInteger("CurrentWristapp", "DescriptionSize", 250);
  ini.WriteInteger("CurrentWristapp", "TypeSize", 80);
  ini.WriteInteger("CurrentWristapp", "ValueSize", 120);
  // The three settings are header widths, so the grid's columns come out 3, 2 and 1 pixels
  // narrower: 247, 78 and 119.
  window().ReadSettings(ini);
  EXPECT_EQ(window().grid()->columnWidth(0), 247);
  EXPECT_EQ(window().grid()->columnWidth(1), 78);
  EXPECT_EQ(window().grid()->columnWidth(2), 119);
  IniFile out;
  window().WriteSettings(out);
  // The header's widths are written back, not the grid's. Storing 247 instead of 250 would make
  // the columns shrink at each save and load. The default of 0 makes a missing key fail.
  EXPECT_EQ(out.ReadInteger("CurrentWristapp", "DescriptionSize", 0), 250);
  EXPECT_EQ(out.ReadInteger("CurrentWristapp", "TypeSize", 0), 80);
  EXPECT_EQ(out.ReadInteger("CurrentWristapp", "ValueSize", 0), 120);
  // The stored width includes the window's frame.
  EXPECT_EQ(out.ReadInteger("CurrentWristapp", "Width", 0), window().frameGeometry().width());
}

class ReportWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f_.Start();
    // The label gives the disassembler a name for the start address; the listing test expects it
    // as a line of its own above the instruction.
    f_.gui().labels().Set(f_.Symbol("start"), "start");
    f_.main().DoCommand(Command::kOpenWindow, kWindowReport);
  }
  TFReport& report() { return f_.gui().report(); }
  void Click(const char* name) {
    QTest::mouseClick(f_.Child<QPushButton>(report(), name), Qt::LeftButton);
  }
  QString Shown() { return report().text()->toPlainText(); }
  // Puts line breaks only between lines, with none after the last, which is how the text field
  // gives its contents back.
  static QString Joined(const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& line : lines) text << QString::fromStdString(line);
    return text.join('\n');
  }
  // Fills the Disassembler dialog when it comes up and closes it with OK
  // (accept) or Cancel.
  void AnswerRangeDialog(const char* start, const char* end, const char* lines, bool by_end,
                         bool accept) {
    // Has to be set up before the click that opens the dialog, as the timer fires inside the
    // dialog's own event loop. The strings are captured as bare pointers, so they must outlive the
    // call, as literals do.
    QTimer::singleShot(0, [=, this] {
      TFDisassembler& dialog = f_.gui().disassembler();
      // Compares with the program's own dialog object, so another dialog coming up instead fails
      // here.
      ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
      f_.Child<QLineEdit>(dialog, "EdStart")->setText(start);
      f_.Child<QRadioButton>(dialog, by_end ? "RBEndAddress" : "RBNbLines")->setChecked(true);
      // Both the end and the line count are filled in, whichever is selected, so reading the wrong
      // one would give a different listing.
      f_.Child<QLineEdit>(dialog, "EdEnd")->setText(end);
      f_.Child<QLineEdit>(dialog, "EdNb")->setText(lines);
      QMetaObject::invokeMethod(&dialog, accept ? "accept" : "reject");
    });
  }

  GuiFixture f_{kRefreshLoop};
};

TEST_F(ReportWindowTest, ButtonsAppendAndClear) {
  EXPECT_EQ(report().windowTitle(), "Report");
  EXPECT_TRUE(report().isVisible());
  EXPECT_TRUE(report().text()->isReadOnly());
  Click("BtWristapp");
  // The expected lines are made after the click, from a machine that is not running, so both see
  // the same state.
  const std::vector<std::string> once = WristappReportLines(f_.machine());
  EXPECT_EQ(report().lines(), once);
  EXPECT_EQ(Shown(), Joined(once));
  Click("BtWristapp");
  std::vector<std::string> twice = once;
  // A second click must add to the end and keep what is there, so the report appears twice over.
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(report().lines(), twice);
  EXPECT_EQ(Shown(), Joined(twice));

  Click("BtClearBuffer");
  EXPECT_TRUE(report().lines().empty());
  EXPECT_EQ(Shown(), "");
  // An empty first line must still count as a line: it shows as the line break before x.
  report().AppendReportLine("");
  report().AppendReportLine("x");
  EXPECT_EQ(Shown(), "\nx");
}

TEST_F(ReportWindowTest, DisassemblerAsksForTheRange) {
  // Addresses are in hex. 100 to 103 covers just the four bytes of LD SP, 0xF800, whose operand is
  // stored low byte first as 00 F8, so one instruction is listed under its label.
  AnswerRangeDialog("100", "103", "0", true, true);
  Click("BtDisassembler");
  const std::vector<std::string> listing = {"start:", " 100 CF 6E 00 F8 LDw  SP, F800"};
  EXPECT_EQ(report().lines(), listing);

  AnswerRangeDialog("100", "FFFF", "2", false, false);
  Click("BtDisassembler");
  EXPECT_EQ(report().lines(), listing) << "Cancel appends nothing";

  // Selected by line count, so the end of 0 is ignored. Two more lines join the two already there,
  // and the first of them, at index 2, starts at 104.
  AnswerRangeDialog("104", "0", "2", false, true);
  Click("BtDisassembler");
  ASSERT_EQ(report().lines().size(), 4u);
  EXPECT_EQ(report().lines()[2].substr(0, 4), " 104");

  AnswerRangeDialog("104", "100", "0", true, true);
  Click("BtDisassembler");
  EXPECT_EQ(report().lines().size(), 4u) << "an end below the start lists nothing";
}

TEST_F(ReportWindowTest, SaveWritesTheLinesAsUtf8) {
  // 70 is 0x46, the first byte of the dump line looked for below. The state is written directly,
  // so the machine is told of the change before the report is made.
  f_.machine().state().eeprom[0x01C0] = 70;  // the euro sign of the small dot matrix
  f_.machine().NoteEepromWritten();
  Click("BtWristapp");
  const std::string file = f_.dir().File("report.txt");
  // Capturing by reference works because Click("BtSave") does not return until the dialog is
  // closed, while the test's locals still exist.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Save the report to disk");
    EXPECT_EQ(dialog->nameFilters(), QStringList({"Text files (*.txt)", "All files (*.*)"}));
    EXPECT_EQ(dialog->defaultSuffix(), "txt");
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    // The option is a negative one: unset means that the dialog asks before it overwrites a file.
    EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    // Given without an extension, so report.txt comes from the default suffix.
    dialog->selectFile(QString::fromStdString(f_.dir().File("report")));
    QMetaObject::invokeMethod(dialog, "accept");
  });
  Click("BtSave");
  const std::string saved = f_.dir().Read("report.txt");
  EXPECT_EQ(saved, ReportText(report().lines()));
  // The text column must hold the euro sign as its three UTF-8 bytes E2 82 AC, whereas the value
  // in EEPROM is the watch's own character code 46.
  EXPECT_NE(saved.find("0x01C0: 46 FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF  \xE2\x82\xAC"),
            std::string::npos);
  f_.messages().errors.clear();

  // Called directly, past the dialog, with a folder that does not exist: the save must return
  // false and show one message that names the file and the reason.
  EXPECT_FALSE(report().SaveReport(f_.dir().File("no/such/folder/report.txt")));
  ASSERT_EQ(f_.messages().errors.size(), 1u);
  EXPECT_EQ(f_.messages().errors[0],
            "Could not write " + f_.dir().File("no/such/folder/report.txt") + ": no such folder");
}

}  // namespace
}  // namespace orvane
