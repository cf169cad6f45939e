/*
 * Collects report text for the user and saves it on request. The text lives twice: lines_ holds
 * the entries that SaveReport writes, and text_ shows them. The wristapp report, the disassembly
 * and the EEPROM dump go through AppendLines, which extends both copies, and ClearBuffer empties
 * both; a change made to one alone would make the saved file differ from the screen.
 */
#include "wristapp/report_window.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "cpu/disassembler.h"
#include "machine/machine.h"
#include "platform/file_save.h"
#include "platform/messages.h"
#include "ui/disassembler_dialog.h"
#include "ui/save_file_dialog.h"
#include "wristapp/disassembly_listing.h"
#include "wristapp/wristapp_report.h"

namespace orvane {

namespace {

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

// An empty result means that there is no file to write; Save then does nothing.
std::string ChooseReportFile(QWidget* parent) {
  return ChooseFileToSave(parent, {"Save the report to disk",
                                   "SaveReportDialog",
                                   {"Text files (*.txt)", "All files (*.*)"},
                                   "txt",
                                   ""});
}

}  // namespace

TFReport::TFReport(Machine& machine, const Labels& labels, Messages& messages, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      machine_(machine),
      labels_(labels),
      messages_(messages),
      place_(*this, kWindowReport) {
  setObjectName("TFReport");
  setWindowTitle("Report");
  place_.SetMinimumSize(QSize(kReportMinimumWidth, kReportMinimumHeight));

  text_ = new QPlainTextEdit(this);
  text_->setObjectName("MemoReport");
  text_->setReadOnly(true);
  // Without wrapping, a long line stays one row however narrow the window gets.
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont courier("Courier New");
  // Asks for another fixed-width font where Courier New is not installed, so that columns still
  // line up.
  courier.setStyleHint(QFont::Monospace);
  courier.setPointSize(9);
  text_->setFont(courier);

  QPushButton* clear = Button("BtClearBuffer", "Clear buffer", this);
  QPushButton* save = Button("BtSave", "Save", this);
  QPushButton* wristapp = Button("BtWristapp", "Wristapp", this);
  QPushButton* disassembler = Button("BtDisassembler", "Disassembler", this);
  connect(clear, &QPushButton::clicked, this, &TFReport::ClearBuffer);
  connect(save, &QPushButton::clicked, this, &TFReport::Save);
  connect(wristapp, &QPushButton::clicked, this, &TFReport::AppendWristappReport);
  connect(disassembler, &QPushButton::clicked, this, &TFReport::AppendDisassembly);

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(4, 4, 4, 4);
  for (QPushButton* button : {clear, save, wristapp, disassembler}) buttons->addWidget(button);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(text_, 1);
  layout->addLayout(buttons);
  resize(600, 380);
}

void TFReport::AppendReportLine(const std::string& line) { AppendLines({line}); }

void TFReport::AppendLines(const std::vector<std::string>& lines) {
  // Appending nothing has to stop here: with text already in the buffer, insertBlock would show an
  // empty row that lines_ does not hold.
  if (lines.empty()) return;
  // Taken before the insert, after which lines_ is no longer empty.
  const bool first = lines_.empty();
  lines_.insert(lines_.end(), lines.begin(), lines.end());
  QStringList text;
  text.reserve(static_cast<int>(lines.size()));
  for (const std::string& line : lines) text << QString::fromStdString(line);
  // The document of an empty buffer already holds one empty line, which the
  // first line fills; every later line starts a line of its own, an empty
  // one too (appendPlainText would fill a document holding one empty line).
  QTextCursor cursor(text_->document());
  cursor.movePosition(QTextCursor::End);
  if (!first) cursor.insertBlock();
  // Each '\n' starts a new block: appending "b" and "" after "a" inserts a block and then "b\n",
  // which gives the rows a, b and an empty one.
  cursor.insertText(text.join('\n'));
  // Brings the new end into view and drops a selection the user had made.
  text_->moveCursor(QTextCursor::End);
}

void TFReport::AppendWristappReport() { AppendLines(WristappReportLines(machine_)); }

void TFReport::AppendDisassembly() {
  if (!range_dialog_ || range_dialog_->Ask() != QDialog::Accepted) return;
  const TFDisassembler& dialog = *range_dialog_;
  const DisassemblyRange range =
      DialogRange(dialog.start_text().toStdString(), dialog.end_text().toStdString(),
                  dialog.lines_text().toStdString(), dialog.by_end_address());
  // Made anew for each listing and needed only until the lines, which are plain strings, are
  // returned.
  Disassembler disassembler(machine_.bus(), machine_.instruction_table(), labels_);
  AppendLines(DisassemblyListing(disassembler, labels_, range));
}

void TFReport::AppendEepromDump(int first, int last) {
  AppendLines(EepromDumpLines(machine_, first, last));
}

// With lines_ empty again, the next append fills the document's one empty row instead of starting
// a second.
void TFReport::ClearBuffer() {
  lines_.clear();
  text_->clear();
}

void TFReport::Save() {
  const std::string file = ChooseReportFile(this);
  if (!file.empty()) SaveReport(file);
}

// SaveWholeFile reports failure through a text, empty on success. The buffer stays as it is either
// way, so a failed save can be tried again.
bool TFReport::SaveReport(const std::string& file_name) {
  const std::string error = SaveWholeFile(machine_.files().disk(), file_name, ReportText(lines_));
  if (error.empty()) return true;
  messages_.Error(error);
  return false;
}

}  // namespace orvane
