/*
 * Lists the recorded trace, and searches, copies and saves its lines. TraceModel tells the list
 * how many rows there are and makes a row's text on request, while Refresh is what lets new
 * records in: it updates the model, scrolls to the newest line and rewrites the count. Searching,
 * copying and saving read the trace log directly, with the same disassembler, labels and source
 * lines as the drawn rows.
 */
#include "ui/trace_window.h"

#include <QAbstractListModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "machine/debug/debug_text.h"
#include "machine/debug/line_table.h"
#include "machine/machine.h"
#include "platform/file_system.h"
#include "platform/messages.h"
#include "ui/save_file_dialog.h"
#include "wristapp/source_lines.h"

namespace orvane {

// The ring as a list of rows, each line made only when it is drawn.
class TraceModel : public QAbstractListModel {
 public:
  TraceModel(const TraceLog& trace, Disassembler& disassembler, const Labels& labels,
             SourceLines& lines, QObject* parent)
      : QAbstractListModel(parent),
        trace_(trace),
        disassembler_(disassembler),
        labels_(labels),
        lines_(lines) {}

  // The count is the one from the last Update, not the log's present size, as a view must not see
  // rows come or go outside a model reset.
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : shown_; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || index.row() >= shown_) return {};
    const LineLookup lines = lines_.Now();
    return QString::fromStdString(
        TraceLine(trace_.at(index.row()), disassembler_, labels_, &lines));
  }
  // True when anything was recorded since the last call.
  bool Update() {
    // The running total is compared and not the size: a full ring keeps its size while every new
    // record moves its rows.
    if (trace_.recorded() == seen_) return false;
    // The reset also drops the list's selection and current line, so a search after new records
    // starts from an end of the list again.
    beginResetModel();
    seen_ = trace_.recorded();
    shown_ = trace_.size();
    endResetModel();
    return true;
  }

 private:
  const TraceLog& trace_;
  Disassembler& disassembler_;
  const Labels& labels_;
  SourceLines& lines_;
  // Starts at the largest value, which differs from a total of 0, so the first Update counts as a
  // change even with nothing recorded.
  uint64_t seen_ = ~uint64_t{0};
  int shown_ = 0;
};

TFTrace::TFTrace(Machine& machine, const Labels& labels, SourceLines& lines, Messages& messages,
                 QAction& active, QWidget* parent)
    : QWidget(parent, Qt::Window),
      machine_(machine),
      labels_(labels),
      lines_(lines),
      messages_(messages),
      disassembler_(machine.bus(), machine.instruction_table(), labels) {
  setObjectName("TFTrace");
  setWindowTitle("Trace");
  resize(860, 420);

  active_box_ = new QCheckBox("&Active", this);
  active_box_->setObjectName("CBTraceActive");
  active_box_->setToolTip("Record every instruction and interrupt (Debug > Trace Active)");
  active_box_->setChecked(active.isChecked());
  // The menu item is the one switch; the box only shows and works it.
  connect(active_box_, &QCheckBox::clicked, this, [&active](bool on) {
    // The clicked signal comes from the user only, not from setChecked, so mirroring the action
    // below cannot loop back here. The action is triggered rather than set, so whatever hangs on
    // its triggered signal runs too.
    if (active.isChecked() != on) active.trigger();
  });
  connect(&active, &QAction::toggled, active_box_,
          [this](bool on) { active_box_->setChecked(on); });

  find_ = new QLineEdit(this);
  find_->setObjectName("EditFind");
  find_->setPlaceholderText("Address, label or text");
  connect(find_, &QLineEdit::returnPressed, this, [this] { FindNext(true); });
  auto button = [this](const char* caption, const char* name) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
  };
  QPushButton* next = button("Find &Next", "BFindNext");
  QPushButton* previous = button("Find &Previous", "BFindPrevious");
  QPushButton* copy = button("&Copy", "BCopy");
  QPushButton* save = button("&Save...", "BSave");
  QPushButton* clear = button("C&lear", "BClear");
  connect(next, &QPushButton::clicked, this, [this] { FindNext(true); });
  connect(previous, &QPushButton::clicked, this, [this] { FindNext(false); });
  connect(copy, &QPushButton::clicked, this, [this] { CopyLines(); });
  connect(save, &QPushButton::clicked, this, [this] { ChooseFileAndSave(); });
  connect(clear, &QPushButton::clicked, this, [this] {
    machine_.debug().trace().Clear();
    Refresh();
  });

  model_ = new TraceModel(machine.debug().trace(), disassembler_, labels, lines, this);
  list_ = new QListView(this);
  list_->setObjectName("LBTrace");
  list_->setModel(model_);
  // With uniform sizes the list measures one row for all; otherwise it would ask for the text of
  // every line, and each would be disassembled just for its height.
  list_->setUniformItemSizes(true);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  count_ = new QLabel(this);
  count_->setObjectName("LTraceCount");

  auto* top = new QHBoxLayout;
  top->addWidget(active_box_);
  top->addWidget(find_, 1);
  for (QPushButton* b : {next, previous, copy, save, clear}) top->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(list_, 1);
  layout->addWidget(count_);
  // Comes last, as it needs the model, the list and the count label; it also shows what was
  // recorded before the window was made.
  Refresh();
}

TFTrace::~TFTrace() = default;

void TFTrace::Refresh() {
  // The list jumps to the end only when something new came in, so a refresh of a stopped machine
  // leaves the user's place alone.
  if (model_->Update()) list_->scrollToBottom();
  const TraceLog& trace = machine_.debug().trace();
  char text[96];
  std::snprintf(text, sizeof text, "%d lines kept of %llu recorded", trace.size(),
                static_cast<unsigned long long>(trace.recorded()));
  count_->setText(text);
}

void TFTrace::FindNext(bool forward) {
  const TraceLog& trace = machine_.debug().trace();
  const QModelIndex current = list_->currentIndex();
  // With no current line the search starts just outside the list: at -1 going forward, so that row
  // 0 is included, and at size() going back, so that the last row is.
  const int from = current.isValid() ? current.row() : forward ? -1 : trace.size();
  const LineLookup lines = lines_.Now();
  const int found = FindInTrace(trace, find_->text().trimmed().toStdString(), from, forward,
                                disassembler_, labels_, &lines);
  if (found < 0) {
    // The message takes the place of the line count until the next Refresh writes the count again.
    count_->setText("Not found: " + find_->text());
    return;
  }
  const QModelIndex index = model_->index(found);
  list_->setCurrentIndex(index);
  list_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

std::string TFTrace::LinesText(bool selected_only) {
  const TraceLog& trace = machine_.debug().trace();
  const LineLookup lines = lines_.Now();
  if (!selected_only) {
    return TraceText(trace, 0, trace.size() - 1, disassembler_, labels_, &lines);
  }
  QModelIndexList rows = list_->selectionModel()->selectedRows();
  // Selected rows come in the order they were picked; sorting puts them back in the order of the
  // trace.
  std::sort(rows.begin(), rows.end());
  std::string text;
  for (const QModelIndex& row : rows) {
    // Each row is its own range of one line, because the selection may have gaps.
    text += TraceText(trace, row.row(), row.row(), disassembler_, labels_, &lines);
  }
  return text;
}

void TFTrace::CopyLines() {
  const bool some = list_->selectionModel()->hasSelection();
  QApplication::clipboard()->setText(QString::fromStdString(LinesText(some)));
}

bool TFTrace::SaveLines(const std::string& file) {
  // The whole trace is saved, whatever is selected; only copying looks at the selection.
  const FileSaved saved = machine_.files().disk().Save(file, LinesText(false));
  if (!saved.ok()) messages_.Error("Could not write the trace file " + file + ": " + saved.reason);
  return saved.ok();
}

void TFTrace::ChooseFileAndSave() {
  const std::string file = ChooseFileToSave(
      this,
      {"Save Trace", "TraceFileDialog", {"Text file (*.txt)", "All files (*)"}, "txt", save_dir_});
  if (file.empty()) return;
  // The directory is remembered before the write, so the next dialog starts there even if this
  // save fails.
  save_dir_ = QFileInfo(QString::fromStdString(file)).absolutePath().toStdString();
  SaveLines(file);
}

}  // namespace orvane
