// TFReport, the "Report" window: a read-only text buffer into which the user
// appends the wristapp report ("Wristapp") and disassembly listings of a
// range chosen in the Disassembler dialog ("Disassembler"); "Clear buffer"
// empties it and "Save" writes it to a text file (UTF-8). It only reads the
// machine.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "ui/machine_window.h"
#include "ui/window_place.h"

class QPlainTextEdit;

namespace orvane {

class Labels;
class Machine;
class Messages;
class TFDisassembler;

inline constexpr int kReportMinimumWidth = 290;
inline constexpr int kReportMinimumHeight = 100;

class TFReport : public QWidget, public MachineWindow {
 public:
  TFReport(Machine& machine, const Labels& labels, Messages& messages, QWidget* parent = nullptr);

  QWidget* widget() override { return this; }
  // The dialog "Disassembler" asks for the range with; the program made after
  // this window.
  void SetRangeDialog(TFDisassembler& dialog) { range_dialog_ = &dialog; }
  // Section Report is the window's place alone.
  WindowPlace& place() { return place_; }

  // One line at the end of the buffer; an empty text appends an empty line.
  void AppendReportLine(const std::string& line);
  void AppendLines(const std::vector<std::string>& lines);
  // "Wristapp".
  void AppendWristappReport();
  // "Disassembler": asks for the range; anything but OK appends nothing (and
  // nothing is asked without a dialog).
  void AppendDisassembly();
  void AppendEepromDump(int first, int last);
  // "Clear buffer".
  void ClearBuffer();
  // "Save": asks for the file, then SaveReport.
  void Save();
  // Writes the buffer's lines into the file; false, with the file error
  // shown, when it cannot be written.
  bool SaveReport(const std::string& file_name);

  const std::vector<std::string>& lines() const { return lines_; }
  QPlainTextEdit* text() const { return text_; }

 private:
  Machine& machine_;
  const Labels& labels_;
  TFDisassembler* range_dialog_ = nullptr;
  Messages& messages_;
  std::vector<std::string> lines_;
  QPlainTextEdit* text_ = nullptr;
  WindowPlace place_;
};

}  // namespace orvane
