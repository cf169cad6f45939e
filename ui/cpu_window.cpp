/*
 * Shows a machine's registers, flags, instruction in flight, disassembly, call stack and the
 * source text around a line. Refresh carries the machine's state into the widgets; Commit goes the
 * other way, gathering the boxes and flags the edit tracker hands over and applying them in one
 * call. Selecting a code line redraws the source pane through a signal, and double-clicking a call
 * stack row moves the listing to the calling instruction. Breakpoint marks are not kept in the
 * list's items: the delegate asks the window for them while painting, so a changed breakpoint
 * needs a repaint and no new lines.
 */
#include "ui/cpu_window.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QValidator>
#include <algorithm>
#include <optional>

#include "core/typed_hex.h"
#include "cpu/labels.h"
#include "machine/debug/breakpoint_text.h"
#include "machine/debug/breakpoints.h"
#include "machine/debug/debug_text.h"
#include "machine/debug/line_table.h"
#include "machine/machine.h"
#include "platform/messages.h"
#include "wristapp/source_lines.h"

namespace orvane {

namespace {

// A code item is identified by these two together, since a label line can have the same address as
// the instruction after it.
constexpr int kAddressRole = Qt::UserRole;
constexpr int kLabelRole = Qt::UserRole + 1;

// Where each register box stands, by the programming model: B A H L in the
// first row (under their captions, "BA" and "HL" beside the pairs), IX and
// IY, PC and SP, "IP" with YP and XP followed by NB and CB, BR and EP.
struct BoxPlace {
  const char* name;
  int left, top;
};
constexpr int kByteBoxWidth = 28;
constexpr int kWordBoxWidth = 46;
constexpr int kBoxHeight = 22;
constexpr BoxPlace kBoxPlaces[] = {
    {"EditB", 28, 20},   {"EditA", 56, 20},    {"EditH", 118, 20},   {"EditL", 146, 20},
    {"EditIX", 28, 48},  {"EditIY", 118, 48},  {"EditPC", 28, 76},   {"EditSP", 118, 76},
    {"EditYP", 28, 118}, {"EditXP", 56, 118},  {"EditNB", 118, 118}, {"EditCB", 168, 118},
    {"EditBR", 28, 146}, {"EditEP", 118, 146},
};

struct Caption {
  const char* text;
  int left, top;
};
constexpr Caption kCaptions[] = {
    {"B", 38, 4},    {"A", 66, 4},    {"BA", 88, 24}, {"H", 128, 4},   {"L", 156, 4},
    {"HL", 178, 24}, {"IX", 6, 52},   {"IY", 96, 52}, {"PC", 6, 80},   {"SP", 96, 80},
    {"YP", 34, 102}, {"XP", 62, 102}, {"IP", 6, 122}, {"NB", 96, 122}, {"CB", 148, 122},
    {"BR", 6, 150},  {"EP", 96, 150},
};

// Indexed by bit number: entry n captions the box that Refresh ticks from bit n of SC, and
// likewise for CC below.
constexpr const char* kScFlagCaptions[] = {"Z", "C", "V", "N", "D", "U", "I0", "I1"};
constexpr const char* kCcFlagCaptions[] = {"F0", "F1", "F2", "F3"};

QFont FixedFont() {
  // The style hint lets Qt choose another typewriter face where this one is not installed. The
  // size is in pixels because the boxes and panes are placed in pixels too.
  QFont font("Courier New");
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(13);
  return font;
}

QLabel* CaptionAt(const char* text, int left, int top, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->move(left, top);
  // No layout manages these labels, so each has to take its size from its own text.
  label->adjustSize();
  return label;
}

QLineEdit* ReadOnlyField(const char* name, QRect where, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setReadOnly(true);
  field->setGeometry(where);
  return field;
}

// Draws each line itself: light green at PC, white elsewhere, the text in
// black after the margin of breakpoint dots. The selected line keeps only a
// dotted frame, so that the green line stays the one colour that stands out.
class CodeLineDelegate : public QStyledItemDelegate {
 public:
  CodeLineDelegate(const TFCPU& window, QObject* parent)
      : QStyledItemDelegate(parent), window_(window) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const int address = index.data(kAddressRole).toInt();
    // PC is asked of the window and not stored in the items, so when it moves among lines already
    // listed a repaint alone moves the green line.
    const bool at_pc = address == window_.pc();
    painter->save();
    painter->fillRect(option.rect, at_pc ? QColor(0xC0, 0xFF, 0xC0) : QColor(Qt::white));
    // The dot stands on the instruction line, not on a label line before it.
    if (!index.data(kLabelRole).toBool()) PaintMark(painter, option.rect, window_.MarkAt(address));
    painter->setPen(Qt::black);
    painter->setFont(option.font);
    painter->drawText(option.rect.adjusted(kBreakMarginWidth, 0, 0, 0),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                      index.data(Qt::DisplayRole).toString());
    if (option.state & QStyle::State_Selected) {
      painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
      // A one-pixel outline is drawn one pixel past the rectangle's width and height, so it is
      // shrunk by one to keep the right and bottom edges inside the line.
      painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The base class knows nothing of the dot margin that paint moves the text past, so it is
    // added here. The height is fixed, whatever the font asks for.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width() + kBreakMarginWidth,
                 kCodeLineHeight);
  }

 private:
  // A red dot in the margin for a breakpoint on the line's address, a red
  // ring when the breakpoints there are all switched off.
  static void PaintMark(QPainter* painter, const QRect& line, BreakMark mark) {
    if (mark == BreakMark::kNone) return;
    painter->save();
    constexpr double kDiameter = 9;
    const QRectF dot(line.left() + (kBreakMarginWidth - kDiameter) / 2,
                     line.top() + (line.height() - kDiameter) / 2, kDiameter, kDiameter);
    painter->setRenderHint(QPainter::Antialiasing);
    if (mark == BreakMark::kEnabled) {
      painter->setPen(QPen(kBreakDotColour, 1));
      painter->setBrush(kBreakDotColour);
      painter->drawEllipse(dot);
    } else {
      painter->setPen(QPen(kBreakDotColour, 1.5));
      painter->setBrush(Qt::NoBrush);
      // The pen is centred on the outline, half its width to each side. Pulled in by 0.75, the
      // ellipse is 7.5 across, and with the 1.5 pen the ring's outer edge measures 9, which is
      // kDiameter.
      painter->drawEllipse(dot.adjusted(0.75, 0.75, -0.75, -0.75));
    }
    painter->restore();  // the selection's frame is drawn without a fill
  }

  const TFCPU& window_;
};

// The register boxes hold upper-case hexadecimal: typed letters are shown
// in capitals. Any text is let through, since a box that is not a number
// commits 0.
class UpperCase : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

// The star takes the width from `digits` and pads with zeros: 0x1F with 4 digits gives "001F". A
// value that needs more digits is not cut.
QString Hex(uint32_t value, int digits) { return QString::asprintf("%0*X", digits, value); }

}  // namespace

// The listing is built from disassembler_, so the class has to declare disassembler_ before
// listing_: members are initialised in the order of their declaration, not in the order written
// here.
TFCPU::TFCPU(Machine& machine, const Labels& labels, SourceLines& lines,
             BreakpointList& breakpoints, Messages& messages, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      machine_(machine),
      labels_(labels),
      lines_(lines),
      sources_(machine.files().disk()),
      breakpoints_(breakpoints),
      messages_(messages),
      disassembler_(machine.bus(), machine.instruction_table(), labels),
      listing_(disassembler_, labels) {
  setObjectName("TFCPU");
  setWindowTitle(kCpuWindowTitle);
  // Three bands stand one above the other: registers and code, then the call stack, then the
  // source pane. The coordinates of the lower two are counted from the top of their band.
  setFixedSize(kCpuClientWidth, kCpuClientHeight + kCallStackHeight + kSourcePaneHeight);
  BuildRegisterBoxes();
  BuildFlags();
  BuildInstructionFields();

  code_ = new QListWidget(this);
  code_->setObjectName("LDisAsm");
  code_->setGeometry(208, 4, kCpuClientWidth - 212, kCpuClientHeight - 8);
  code_->setFont(FixedFont());
  code_->setUniformItemSizes(true);
  // The view does not take ownership of its delegate; having the list as parent is what gets it
  // deleted.
  code_->setItemDelegate(new CodeLineDelegate(*this, code_));
  code_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // With this policy the list makes its menu from the actions added to it, so addAction below is
  // what puts "Break here" on the menu.
  code_->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* break_here = new QAction("Break here", this);
  break_here->setObjectName("MenuBreakHere");
  break_here->setShortcut(QKeySequence(Qt::Key_F2));
  // F2 works from the program's other windows as well, and still acts on the line selected in this
  // list.
  break_here->setShortcutContext(Qt::ApplicationShortcut);
  code_->addAction(break_here);
  connect(break_here, &QAction::triggered, this, &TFCPU::BreakHere);

  CaptionAt("Call stack (return address, routine, called from)", 6, kCpuClientHeight, this);
  calls_ = new QListWidget(this);
  calls_->setObjectName("LBCallStack");
  calls_->setGeometry(4, kCpuClientHeight + 18, kCpuClientWidth - 8, kCallStackHeight - 22);
  calls_->setFont(FixedFont());
  calls_->setUniformItemSizes(true);
  // The row is looked up at the moment of the double-click and handed on as a number, since the
  // items themselves carry no frame.
  connect(calls_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { ShowFrame(calls_->row(item)); });

  const int source_top = kCpuClientHeight + kCallStackHeight;
  source_caption_ = new QLabel(this);
  source_caption_->setObjectName("LSourceLine");
  source_caption_->setGeometry(6, source_top, kCpuClientWidth - 12, 18);
  source_ = new QListWidget(this);
  source_->setObjectName("LBSource");
  source_->setGeometry(4, source_top + 18, kCpuClientWidth - 8, kSourcePaneHeight - 22);
  source_->setFont(FixedFont());
  source_->setUniformItemSizes(true);
  source_->setSelectionMode(QAbstractItemView::NoSelection);
  source_->setFocusPolicy(Qt::NoFocus);
  source_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  source_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The rows are made once, and ShowSource rewrites them in place. It uses item(row) without a
  // null test, so all kSourceLinesShown of them must exist before it first runs.
  for (int i = 0; i < kSourceLinesShown; ++i) {
    auto* item = new QListWidgetItem(source_);
    item->setSizeHint(QSize(0, kCodeLineHeight));
  }
  // The pane follows the selected code line at once, not at the next refresh.
  connect(code_, &QListWidget::itemSelectionChanged, this, &TFCPU::ShowSource);
  // Gives the caption and the pane their first contents before any Refresh. It reads both code_
  // and the source rows, so it has to come after they are made.
  ShowSource();
}

TFCPU::~TFCPU() = default;

// Makes one edit box per entry of kRegisterBoxes and keeps it in boxes_ under the same index.
// Refresh and Commit rely on that pairing to know which register a box shows.
void TFCPU::BuildRegisterBoxes() {
  for (const Caption& c : kCaptions) CaptionAt(c.text, c.left, c.top, this);
  for (int i = 0; i < kRegisterBoxCount; ++i) {
    const RegisterBox& box = kRegisterBoxes[i];
    auto* edit = new QLineEdit(this);
    edit->setObjectName(box.name);
    edit->setFont(FixedFont());
    // The length limit also bounds the value: two hexadecimal digits cannot go past FF, nor four
    // past FFFF.
    edit->setMaxLength(box.digits);
    edit->setValidator(new UpperCase(edit));
    // Places are matched by name, so the two tables need not be in the same order. A box whose
    // name is missing from kBoxPlaces would be left without a position, so a new register box
    // needs an entry there too.
    for (const BoxPlace& p : kBoxPlaces) {
      if (std::string(p.name) == box.name) {
        edit->setGeometry(p.left, p.top, box.digits == 2 ? kByteBoxWidth : kWordBoxWidth,
                          kBoxHeight);
      }
    }
    edits_.Track(edit);
    boxes_[i] = edit;
  }
}

// Twelve boxes in rows of four: Z C V N, D U I0 I1, F0 F1 F2 F3. Found by
// their composed names, CB_Flag and CB_CFlag with the bit number.
void TFCPU::BuildFlags() {
  auto* group = new QGroupBox("Flags", this);
  group->setGeometry(4, 174, 198, 86);
  auto place = [this, group](const QString& name, const char* caption, int slot) {
    auto* box = new QCheckBox(caption, group);
    box->setObjectName(name);
    // The remainder gives the column and the quotient the row. F1 has slot 9, so column 1 of row
    // 2, at x = 8 + 46 = 54 and y = 18 + 42 = 60 within the group.
    box->setGeometry(8 + (slot % 4) * 46, 18 + (slot / 4) * 21, 44, 20);
    edits_.Track(box);
    return box;
  };
  for (int n = 0; n < 8; ++n) {
    sc_flags_[n] = place(QString("CB_Flag%1").arg(n), kScFlagCaptions[n], n);
  }
  for (int n = 0; n < 4; ++n) {
    cc_flags_[n] = place(QString("CB_CFlag%1").arg(n), kCcFlagCaptions[n], 8 + n);
  }
}

void TFCPU::BuildInstructionFields() {
  CaptionAt("Op", 6, 268, this);
  op_ = ReadOnlyField("EditOp", QRect(28, 264, 174, kBoxHeight), this);
  op_->setFont(FixedFont());
  CaptionAt("Clocks", 6, 296, this);
  CaptionAt("Current", 6, 318, this);
  clocks_done_ = ReadOnlyField("EditCycCur", QRect(60, 314, 70, kBoxHeight), this);
  CaptionAt("Total", 6, 346, this);
  clocks_needed_ = ReadOnlyField("EditCycTotal", QRect(60, 342, 70, kBoxHeight), this);
}

// Copies the machine's state into the widgets from top to bottom. The register boxes are
// overwritten without a look at what was typed, so typed values have to go through Commit first if
// they are to reach the machine.
void TFCPU::Refresh() {
  const StateBlock& s = machine_.state();
  for (int i = 0; i < kRegisterBoxCount; ++i) {
    boxes_[i]->setText(Hex(RegisterBoxValue(s, kRegisterBoxes[i]), kRegisterBoxes[i].digits));
  }
  clocks_done_->setText(QString::number(s.cpu.clocks_done));
  clocks_needed_->setText(QString::number(s.cpu.clocks_needed));
  op_->setText(QString::fromStdString(disassembler_.InstructionInFlightText(s.cpu)));
  // Bit n goes to box n: an SC of 0x05 ticks Z (bit 0) and V (bit 2) and clears the rest.
  for (int n = 0; n < 8; ++n) sc_flags_[n]->setChecked((s.cpu.regs.sc >> n) & 1);
  for (int n = 0; n < 4; ++n) cc_flags_[n]->setChecked((s.cpu.regs.cc >> n) & 1);
  // Comes after the last box and tick are set, so that the tracker is told once the widgets hold
  // the machine's values.
  edits_.Refreshed();
  // Set before the lists are rewritten, because ShowSource takes PC's line from it, and it can run
  // as soon as ShowCodeList selects an item.
  pc_ = s.cpu.regs.pc;
  listing_.Refresh(pc_);
  ShowCodeList();
  ShowCallStack(lines_.Now());
  // Needed although a new selection calls it too: PC can move while the selection stays where it
  // is.
  ShowSource();
}

// Rewritten only where a line differs, so a refresh during a run keeps the
// selection and the scroll position.
void TFCPU::ShowCallStack(const LineLookup& lines) {
  const CallStack& stack = machine_.debug().call_stack();
  const int depth = stack.depth();
  while (calls_->count() > depth) delete calls_->takeItem(calls_->count() - 1);
  while (calls_->count() < depth) calls_->addItem(new QListWidgetItem);
  for (int row = 0; row < depth; ++row) {
    // The rows run against the frame numbers, highest frame on top: with a depth of 3, row 0 shows
    // frame 2 and row 2 shows frame 0. ShowFrame has to turn a row back into a frame in the same
    // way.
    const QString text =
        QString::fromStdString(CallFrameText(stack.frame(depth - 1 - row), labels_, &lines));
    if (calls_->item(row)->text() != text) calls_->item(row)->setText(text);
  }
}

// Takes the listing to the place a frame was called from and selects the instruction there. A row
// outside the present call stack does nothing.
void TFCPU::ShowFrame(int row) {
  const CallStack& stack = machine_.debug().call_stack();
  if (row < 0 || row >= stack.depth()) return;
  const int caller = stack.frame(stack.depth() - 1 - row).caller;
  // The listing moves first, since the loop below can find the caller only among the lines in the
  // list. If no instruction line there has that address, the selection stays as ShowCodeList left
  // it.
  listing_.ShowFrom(caller);
  ShowCodeList();
  for (int i = 0; i < code_->count(); ++i) {
    QListWidgetItem* item = code_->item(i);
    if (item->data(kAddressRole).toInt() == caller && !item->data(kLabelRole).toBool()) {
      // Changing the selection also brings the source pane to the caller's line, through
      // itemSelectionChanged.
      code_->setCurrentItem(item);
      code_->scrollToItem(item);
      break;
    }
  }
}

// Lines the list shows already are only repainted (the green line moves);
// otherwise the list takes the new lines, keeping the selection on the line
// of the same address and kind when there is one.
void TFCPU::ShowCodeList() {
  const std::vector<ListingLine>& lines = listing_.lines();
  // Comparing the counts first keeps lines[i] in range throughout the loop, which stops at the
  // first difference.
  bool same = code_->count() == static_cast<int>(lines.size());
  for (int i = 0; same && i < code_->count(); ++i) {
    const QListWidgetItem* item = code_->item(i);
    same = item->data(kAddressRole).toInt() == lines[i].address &&
           item->data(kLabelRole).toBool() == lines[i].label &&
           item->text() == QString::fromStdString(lines[i].text);
  }
  if (same) {
    code_->viewport()->update();
    return;
  }
  const QListWidgetItem* selected = code_->currentItem();
  // Address and kind are copied out now because clear() deletes the items and leaves `selected`
  // dangling. The address is -1 when there was no current line.
  const int selected_address = selected ? selected->data(kAddressRole).toInt() : -1;
  const bool selected_label = selected && selected->data(kLabelRole).toBool();
  code_->clear();
  for (const ListingLine& line : lines) {
    auto* item = new QListWidgetItem(QString::fromStdString(line.text), code_);
    // Both roles are stored before the item can become current: selecting it runs ShowSource,
    // which reads its address.
    item->setData(kAddressRole, line.address);
    item->setData(kLabelRole, line.label);
    if (line.address == selected_address && line.label == selected_label) {
      code_->setCurrentItem(item);
    }
  }
}

namespace {

QString LineCaption(const std::optional<SourceLine>& line) {
  return line ? QString::fromStdString(SourceLineText(*line)) : QString("no source line");
}

}  // namespace

// The lines are set in place, so that the pane does not flicker while the
// watch runs. PC's line is light green, as in the code list; the selected
// code line's is in bold.
void TFCPU::ShowSource() {
  // PC's line and the selected line are both looked up through this one object. The first half of
  // the method makes the caption and tooltip from them, the second fills the rows.
  const LineLookup lines = lines_.Now();
  const std::optional<SourceLine> at_pc = pc_ >= 0 ? lines.At(pc_) : std::nullopt;
  const QListWidgetItem* item = code_->currentItem();
  // An item can be current without being selected, so both are tested; SelectedLineAddress and
  // BreakHere do the same.
  const bool selection = item && item->isSelected();
  const std::optional<SourceLine> selected =
      selection ? lines.At(item->data(kAddressRole).toInt()) : std::nullopt;

  QString caption;
  QString tip;
  if (lines_.empty()) {
    caption = "Source: no line table loaded (lines.cfg, NAME.lines)";
  } else {
    caption = "Source of PC: " + LineCaption(at_pc);
    if (at_pc) tip = QString::fromUtf8(at_pc->path.data(), static_cast<int>(at_pc->path.size()));
    if (selection) {
      caption += "    selected: " + LineCaption(selected);
      if (selected) {
        tip += (tip.isEmpty() ? "" : "\n") +
               QString::fromUtf8(selected->path.data(), static_cast<int>(selected->path.size()));
      }
    }
  }
  if (source_caption_->text() != caption) source_caption_->setText(caption);
  if (source_caption_->toolTip() != tip) source_caption_->setToolTip(tip);

  // A selected code line with no source line falls back to PC's, so the pane has something to show
  // as long as either is known.
  const std::optional<SourceLine>& focus = selected ? selected : at_pc;
  // The rows before the focus, the focus itself and the rows after it add up to kSourceLinesShown.
  // With an even number the spare row goes before: 8 rows would split into 4, the focus and 3.
  constexpr int kBefore = kSourceLinesShown / 2;
  std::vector<SourceTextLine> shown;
  QString note;
  if (focus) {
    shown = sources_.Around(*focus, kBefore, kSourceLinesShown - 1 - kBefore);
    if (shown.empty()) {
      note = "(" + QString::fromUtf8(focus->path.data(), static_cast<int>(focus->path.size())) +
             " cannot be read)";
    }
  }
  // The focus line stays in the middle row; the file's first lines start
  // higher up.
  const int first_row = shown.empty() ? 0 : std::max(0, kBefore - (focus->line - shown[0].number));
  for (int row = 0; row < kSourceLinesShown; ++row) {
    QListWidgetItem* line = source_->item(row);
    const int index = row - first_row;
    QString text;
    bool at_pc_line = false, selected_line = false;
    if (index >= 0 && index < static_cast<int>(shown.size())) {
      const SourceTextLine& l = shown[index];
      text = QString::asprintf("%5d  ", l.number) + QString::fromStdString(l.text);
      // PC may be in another file than the one shown, where an equal line number means nothing, so
      // the paths are compared too. The selected line needs no such test: when there is one, it is
      // the focus and its file is the one shown.
      at_pc_line = at_pc && l.number == at_pc->line && at_pc->path == focus->path;
      selected_line = selected && l.number == selected->line;
    } else if (row == kBefore) {
      // Reached when there is no text for the middle row: it shows the message for an unreadable
      // file, or nothing when there is no focus.
      text = note;
    }
    if (line->text() != text) line->setText(text);
    // The empty brush takes the green off a row that PC's line has left, as the rows are reused.
    const QBrush background = at_pc_line ? QBrush(QColor(0xC0, 0xFF, 0xC0)) : QBrush();
    if (line->background() != background) line->setBackground(background);
    if (line->font().bold() != selected_line) {
      QFont font = source_->font();
      font.setBold(selected_line);
      line->setFont(font);
    }
  }
}

// Collects the edits first and applies them together. A box that edits_.Take does not hand over
// leaves its entry in edits.values as it was constructed, so its text is not read at all.
void TFCPU::Commit() {
  RegisterEdits edits;
  for (int i = 0; i < kRegisterBoxCount; ++i) {
    if (edits_.Take(boxes_[i])) edits.values[i] = TypedHexOrZero(boxes_[i]->text().toStdString());
  }
  // Each flag register yields two results: the return value says what changed, and the second
  // argument receives the ticks.
  edits.sc_changed = edits_.TakeBits(sc_flags_, edits.sc_ticked);
  edits.cc_changed = edits_.TakeBits(cc_flags_, edits.cc_ticked);
  ApplyRegisterEdits(machine_.state(), edits);
}

// Gives 0 when no line is selected, the same answer as for a selected line at address 0.
int TFCPU::SelectedLineAddress() const {
  const QListWidgetItem* item = code_->currentItem();
  return item && item->isSelected() ? item->data(kAddressRole).toInt() : 0;
}

// Empties the listing and the widget together. With only the widget emptied, the next ShowCodeList
// would put the old lines back.
void TFCPU::ClearCodeList() {
  listing_.Clear();
  code_->clear();
}

BreakMark TFCPU::MarkAt(int address) const { return MarkOfAddress(breakpoints_, address); }

// Enough after a change of breakpoints, since the delegate calls MarkAt again for each instruction
// line it paints.
void TFCPU::RepaintCodeList() { code_->viewport()->update(); }

// Toggles a breakpoint at the selected line, named after the label at that address or, without
// one, after the address in four digits, such as "001A" for 0x1A. When the list is full it says so
// and leaves without the repaint and the callback.
void TFCPU::BreakHere() {
  const QListWidgetItem* item = code_->currentItem();
  if (!item || !item->isSelected()) return;
  const int address = item->data(kAddressRole).toInt();
  const std::string& label = labels_.At(address);
  const std::string name = label.empty() ? Hex(address, 4).toStdString() : label;
  if (ToggleBreakHere(breakpoints_, address, name) == BreakHere::kListFull) {
    messages_.Info(BreakpointListFullText());
    return;
  }
  RepaintCodeList();
  // Called last, after the toggle, so that whoever listens sees the new breakpoints; it may be
  // unset.
  if (breakpoints_changed_) breakpoints_changed_();
}

}  // namespace orvane
