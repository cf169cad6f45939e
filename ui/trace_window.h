// The Trace window ("Trace"): the trace's ring of the last 100,000
// instructions and interrupts taken, newest last, one line each as
// orvane-cli --trace writes them (source lines named by the line tables of
// the code running when the line is drawn). Its check box is Debug > Trace Active;
// a search finds lines by address, label or text; the lines can be copied
// to the clipboard and saved to a text file.
#pragma once

#include <QWidget>
#include <string>

#include "cpu/disassembler.h"
#include "ui/machine_window.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace orvane {

class Labels;
class Machine;
class Messages;
class SourceLines;
class TraceModel;

class TFTrace : public QWidget, public MachineWindow {
 public:
  // active: the Debug menu's Trace Active item, which the check box mirrors.
  TFTrace(Machine& machine, const Labels& labels, SourceLines& lines, Messages& messages,
          QAction& active, QWidget* parent);
  ~TFTrace() override;

  QWidget* widget() override { return this; }
  // Takes in what was recorded since the last refresh and shows the newest.
  void Refresh() override;

  // Selects the next (or previous) line the Find box's text matches.
  void FindNext(bool forward);
  // The selected lines to the clipboard; all of them when none is selected.
  void CopyLines();
  // All lines into the file; false (with a message) when it cannot be written.
  bool SaveLines(const std::string& file);

 private:
  void ChooseFileAndSave();
  std::string LinesText(bool selected_only);

  Machine& machine_;
  const Labels& labels_;
  SourceLines& lines_;
  Messages& messages_;
  Disassembler disassembler_;
  TraceModel* model_;
  QCheckBox* active_box_;
  QLineEdit* find_;
  QListView* list_;
  QLabel* count_;
  std::string save_dir_;
};

}  // namespace orvane
