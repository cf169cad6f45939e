/*
 * Shows one page of memory or EEPROM as a hex and character dump, and lets bytes be typed over
 * while the machine is stopped. The page list, the character set buttons and the bookmarks all end
 * in Refresh, which drops a half-typed byte and calls Redraw; Redraw reads the page and passes on
 * only what changed. Clicks and keys in the dump arrive through callbacks, move cursor_ and
 * first_digit_, and reach the machine through TypeByte. The memory and EEPROM windows differ in
 * the viewer kind and settings slot they pass to the shared base.
 */
#include "ui/viewer_window.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>
#include <functional>

#include "core/number_text.h"
#include "core/typed_hex.h"
#include "devices/fonts/glyphs.h"
#include "machine/debug/debug_text.h"
#include "machine/inspect/viewer_edits.h"
#include "machine/machine.h"
#include "machine/run_control.h"
#include "platform/file_save.h"
#include "platform/ini_file.h"
#include "platform/messages.h"
#include "ui/dump_view.h"
#include "ui/save_file_dialog.h"

namespace orvane {

namespace {

constexpr int kClientWidth[] = {572, 573};  // memory, EEPROM
constexpr int kClientHeight[] = {302, 300};

// The character sets in the order of their buttons.
struct SetButton {
  int set;
  const char* caption;
  const char* name;
};
constexpr SetButton kSetButtons[] = {
    {kSmallDotMatrixSet, "Small dot matrix character", "RBSmallDotMatrix"},
    {kBigDotMatrixSet, "Big dot matrix character", "RBBigDotMatrix"},
    {kSegmentSet, "Segment character", "RBSegment"},
};

constexpr const char* kBookmarkKeys[kBookmarkCount] = {"Bookmark1", "Bookmark2", "Bookmark3",
                                                       "Bookmark4"};

// Typing is turned to upper case and only hexadecimal digits are taken;
// backspace and the other editing keys work as usual.
class HexDigitsValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // Invalid makes the line edit refuse the keystroke. "1f" is taken as "1F", "1G" is refused, and
  // an empty box is acceptable.
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    for (QChar c : input) {
      // The range is checked before the narrowing cast: U+0141 would otherwise be cut to 0x41 and
      // pass as the digit A.
      if (c.unicode() > 0x7F || !IsHexDigitChar(static_cast<char>(c.unicode()))) return Invalid;
    }
    return Acceptable;
  }
};

// Tags 1-4; acts when the mouse button is let go, with which button it was.
class BookmarkButton : public QPushButton {
 public:
  BookmarkButton(int n, std::function<void(int, Qt::MouseButton)> released, QWidget* parent)
      : QPushButton(parent), n_(n), released_(std::move(released)) {
    setObjectName(QString("PBBook%1").arg(n + 1));
    setToolTip(kBookmarkHint);
    setAutoDefault(false);
    // Without focus of its own the button leaves the keyboard with the dump, so typing can go on
    // after a bookmark is used.
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  // The base class is not called, as it reacts to the left button only; here the right button must
  // reach the release handler too. As a result clicked is not emitted for the mouse, and released_
  // is the way to listen.
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) setDown(true);
    event->accept();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    setDown(false);
    event->accept();
    released_(n_, event->button());
  }

 private:
  int n_;
  std::function<void(int, Qt::MouseButton)> released_;
};

QLineEdit* AddressBox(const char* name, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setMaxLength(4);
  box->setValidator(new HexDigitsValidator(box));
  return box;
}

// The file a save goes to, or "" when the dialog was cancelled.
std::string ChooseDumpFile(QWidget* parent) {
  return ChooseFileToSave(
      parent, {"Save As", "SaveDumpDialog", {"Binary file (*.bin)", "All files (*.*)"}, "BIN", ""});
}

}  // namespace

ViewerWindow::ViewerWindow(Machine& machine, const Labels& labels, const RunControl& run,
                           Viewer viewer, SettingsSlot slot, const char* name, const char* caption,
                           QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      machine_(machine),
      labels_(labels),
      run_(run),
      viewer_(viewer),
      section_(SectionLayoutOf(slot).name),
      set_(kSmallDotMatrixSet),
      place_(*this, slot) {
  setObjectName(name);
  setWindowTitle(caption);
  const int kind = viewer == Viewer::kMemory ? 0 : 1;
  setFixedSize(kClientWidth[kind], kClientHeight[kind]);

  // The page list on the left; the header strip and the dump beside it;
  // below them the character sets, the bookmarks and the save group.
  constexpr int kListWidth = 52;
  // The left edge of the dump is 4 + 52 + 4 = 60, and its top is 4 + 15 = 19; the controls below
  // are placed from these, so a change here moves them all.
  constexpr int kDumpLeft = 4 + kListWidth + 4;
  constexpr int kDumpWidth =
      2 * DumpView::kTextLeft + static_cast<int>(kDumpHeader.size()) * kDumpCellWidth;
  constexpr int kHeaderTop = 4;
  constexpr int kHeaderHeight = 15;
  constexpr int kDumpTop = kHeaderTop + kHeaderHeight;
  constexpr int kDumpHeight = kDumpLines * kDumpLineHeight + 2;
  constexpr int kBottom = kDumpTop + kDumpHeight + 4;

  pages_ = new QListWidget(this);
  pages_->setObjectName("LBBaseAddr");
  pages_->setGeometry(4, 4, kListWidth, height() - 8);
  pages_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  pages_->setTextElideMode(Qt::ElideNone);
  for (int base : ViewerPages(viewer)) pages_->addItem(QString::fromStdString(PageText(base)));
  // Refresh draws into dump_, which is made further down, so no row may become current before
  // then. Adding items does not select one.
  connect(pages_, &QListWidget::currentRowChanged, this, [this] { Refresh(); });

  auto* header = new DumpHeader(this);
  header->setGeometry(kDumpLeft, kHeaderTop, kDumpWidth, kHeaderHeight);
  header->setContentsMargins(DumpView::kTextLeft, 0, 0, 0);
  dump_ = new DumpView(this);
  dump_->SetCellTip([this](int offset) { return CellTip(offset); });
  dump_->SetCellClick(
      [this](int offset, bool in_characters) { CellClicked(offset, in_characters); });
  dump_->SetKeyPress([this](QKeyEvent* event) { return KeyPressed(event); });
  dump_->setGeometry(kDumpLeft, kDumpTop, kDumpWidth, kDumpHeight);

  for (int i = 0; i < 3; ++i) {
    auto* button = new QRadioButton(kSetButtons[i].caption, this);
    button->setObjectName(kSetButtons[i].name);
    button->setGeometry(kDumpLeft, kBottom + 16 * i, 182, 16);
    const int set = kSetButtons[i].set;
    connect(button, &QRadioButton::toggled, this, [this, set](bool on) {
      // A change of set toggles two buttons, the old one off and the new one on; only the latter
      // counts.
      if (on) SelectSet(set);
    });
    set_buttons_[i] = button;
  }
  // This toggle runs SelectSet and so draws the first page; it has to come after dump_ and its
  // callbacks are in place.
  set_buttons_[0]->setChecked(true);

  for (int n = 0; n < kBookmarkCount; ++n) {
    auto* button = new BookmarkButton(
        n, [this](int b, Qt::MouseButton m) { BookmarkReleased(b, m); }, this);
    // Two rows of two: bookmark 3 falls in column 1 of row 1, at left 60 + 184 + 68 = 312.
    button->setGeometry(kDumpLeft + 184 + 68 * (n % 2), kBottom + 1 + 24 * (n / 2), 66, 22);
    bookmark_buttons_[n] = button;
  }

  // In the memory window the group starts at 60 + 184 + 136 + 2 = 382 and is 572 - 4 - 382 = 186
  // wide, which leaves 186 - 148 = 38 for its button.
  const int group_left = kDumpLeft + 184 + 2 * 68 + 2;
  auto* group = new QGroupBox(" Save data  ", this);
  group->setObjectName("GBSaveData");
  group->setGeometry(group_left, kBottom - 4, width() - 4 - group_left, height() - kBottom);
  auto* start_label = new QLabel("Start", group);
  start_label->setGeometry(6, 22, 30, 20);
  start_ = AddressBox("EdStart", group);
  start_->setGeometry(36, 22, 38, 20);
  auto* end_label = new QLabel("End", group);
  end_label->setGeometry(78, 22, 24, 20);
  end_ = AddressBox("EdEnd", group);
  end_->setGeometry(102, 22, 38, 20);
  auto* save = new QPushButton("Save", group);
  save->setObjectName("BtSave");
  save->setAutoDefault(false);
  save->setGeometry(144, 20, group->width() - 148, 24);
  connect(save, &QPushButton::clicked, this, [this] { Save(); });

  WriteBookmarkCaptions();
}

int ViewerWindow::PageBase() const {
  const auto pages = ViewerPages(viewer_);
  const int row = pages_->currentRow();
  // With no current row, as before the first choice, the first page stands in.
  return pages[row >= 0 && static_cast<size_t>(row) < pages.size() ? row : 0];
}

void ViewerWindow::Refresh() {
  first_digit_ = -1;
  Redraw();
}

void ViewerWindow::Redraw() {
  const int base = PageBase();
  ReadPage(machine_, viewer_, base, page_);
  // The lines are rebuilt only when the page, the set or a byte differs from the last drawing;
  // drawn_ forces the first one, when there is nothing to compare with.
  if (!drawn_ || base != drawn_base_ || set_ != drawn_set_ || page_ != drawn_page_) {
    drawn_ = true;
    drawn_base_ = base;
    drawn_set_ = set_;
    drawn_page_ = page_;
    dump_->SetLines(PageDumpLines(page_, base, set_));
  }
  const int cursor = CursorAddress();
  // The cursor is sent every time, as it can move while the bytes stay the same. It goes as an
  // offset into the page, with -1 for none.
  dump_->SetCursor(cursor >= 0 ? cursor - base : -1, cursor_in_characters_, first_digit_);
}

int ViewerWindow::CursorAddress() const {
  // cursor_ itself is kept while the machine runs or another page is shown, so the cursor comes
  // back when the machine stops or its page returns.
  if (cursor_ < 0 || run_.running()) return -1;
  const int base = PageBase();
  return cursor_ >= base && cursor_ < base + kPageSize ? cursor_ : -1;
}

void ViewerWindow::CellClicked(int offset, bool in_characters) {
  if (run_.running()) return;  // read-only: nothing to put the cursor on
  const int address = PageBase() + offset;
  // A negative offset or a byte that cannot be edited takes the cursor away.
  if (offset >= 0 && CanEditByte(viewer_, address)) {
    cursor_ = address;
    cursor_in_characters_ = in_characters;
  } else {
    cursor_ = -1;
  }
  first_digit_ = -1;
  Redraw();
}

void ViewerWindow::MoveCursor(int address) {
  cursor_ = address;
  first_digit_ = -1;
  const int index = PageIndexOf(viewer_, address);
  // Changing the row runs Refresh through the list's signal, which is why cursor_ is set first.
  // The Redraw below serves the moves that stay on the page.
  if (index >= 0 && index != PageIndexOf(viewer_, PageBase())) pages_->setCurrentRow(index);
  Redraw();
}

bool ViewerWindow::KeyPressed(QKeyEvent* event) {
  // False hands the key back as unused; without a visible cursor that goes for every key.
  if (CursorAddress() < 0) return false;
  switch (event->key()) {
    case Qt::Key_Escape:
      // First the half-typed byte, then the cursor.
      if (first_digit_ < 0) cursor_ = -1;
      first_digit_ = -1;
      Redraw();
      return true;
    case Qt::Key_Backspace:
      first_digit_ = -1;
      Redraw();
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      const int to = event->key() == Qt::Key_Left ? PreviousEditableByte(viewer_, cursor_)
                                                  : NextEditableByte(viewer_, cursor_);
      // A negative result means there is no editable byte that way; the cursor stays and the key
      // still counts as used.
      if (to >= 0) MoveCursor(to);
      return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
      const int to =
          cursor_ + (event->key() == Qt::Key_Up ? -kDumpBytesPerLine : kDumpBytesPerLine);
      // Unlike left and right, which skip to the nearest editable byte, a step of one line is
      // dropped when its target cannot be edited.
      if (CanEditByte(viewer_, to)) MoveCursor(to);
      return true;
    }
    default:
      break;
  }
  // The shortcuts keep their keys.
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString text = event->text();
  if (text.isEmpty() || !text[0].isPrint()) return false;
  // Taken as UCS-4, so a character made of two UTF-16 units is looked up as one.
  const char32_t c = text.toUcs4().value(0);
  if (cursor_in_characters_) {
    const int code = GlyphCode(c, set_);
    // A character without a code in the chosen set writes nothing, but the key is used up.
    if (code >= 0) TypeByte(static_cast<uint8_t>(code));
    return true;
  }
  const int digit = c < 0x80 ? HexDigitValue(static_cast<char>(c)) : -1;
  if (digit < 0) return true;
  // The first digit only waits, shown at the cursor, and the second completes the byte: A then 5
  // gives 10 * 16 + 5 = 165, or A5.
  if (first_digit_ < 0) {
    first_digit_ = digit;
    Redraw();
    return true;
  }
  TypeByte(static_cast<uint8_t>(first_digit_ * 16 + digit));
  return true;
}

void ViewerWindow::TypeByte(uint8_t value) {
  const int address = cursor_;
  first_digit_ = -1;
  // When the write is refused the cursor stays on its byte and typed_ is not called.
  if (!WriteTypedByte(machine_, viewer_, address, value)) {
    Redraw();
    return;
  }
  // The last byte that can be typed over keeps the cursor.
  const int next = NextEditableByte(viewer_, address);
  MoveCursor(next >= 0 ? next : address);
  // Called last, so the listener finds the byte written and the cursor already moved on.
  if (typed_) typed_();
}

void ViewerWindow::SelectSet(int set) {
  set_ = set;
  Refresh();
}

void ViewerWindow::BookmarkReleased(int n, Qt::MouseButton button) {
  if (button == Qt::LeftButton) {
    // A bookmark that names no page of the list does nothing.
    const int index = bookmarks_[n];
    // Bookmarks come from the settings unchecked, so the index is tested here, at each use.
    if (index < 0 || index >= pages_->count()) return;
    pages_->setCurrentRow(index);
    // Selecting the row that is already current raises no signal, so the refresh is asked for
    // outright.
    Refresh();
  } else if (button == Qt::RightButton) {
    if (pages_->currentRow() < 0) return;
    bookmarks_[n] = pages_->currentRow();
    WriteBookmarkCaptions();
  }
}

void ViewerWindow::WriteBookmarkCaptions() {
  for (int n = 0; n < kBookmarkCount; ++n) {
    bookmark_buttons_[n]->setText(QString::fromStdString(BookmarkCaption(viewer_, bookmarks_[n])));
  }
}

void ViewerWindow::ReadSettings(const IniFile& ini) {
  place_.ReadSettings(ini);
  for (int n = 0; n < kBookmarkCount; ++n) {
    bookmarks_[n] = ini.ReadInteger(section_, kBookmarkKeys[n], 0);
  }
  WriteBookmarkCaptions();
}

void ViewerWindow::WriteSettings(IniFile& ini) const {
  place_.WriteSettings(ini);
  for (int n = 0; n < kBookmarkCount; ++n)
    ini.WriteInteger(section_, kBookmarkKeys[n], bookmarks_[n]);
}

void ViewerWindow::Save() {
  const std::string file = ChooseDumpFile(this);
  if (file.empty()) return;
  const std::optional<SaveRange> range =
      SaveRangeFromBoxes(viewer_, start_->text().toStdString(), end_->text().toStdString());
  // Without a usable range nothing is written, even though a file has been chosen.
  if (!range) {
    machine_.messages().Error(kNothingToSave);
    return;
  }
  const std::string error =
      SaveWholeFile(machine_.files().disk(), file, SaveBytes(machine_, viewer_, *range));
  if (!error.empty()) machine_.messages().Error(error);
}

std::string ViewerWindow::CellTip(int offset) const {
  const int address = PageBase() + offset;
  const DebugAids& debug = machine_.debug();
  // The tip is worked out when asked for, so it names the last writer at that moment, from the
  // record that matches the viewer's kind.
  return WrittenByText(
      viewer_ == Viewer::kMemory ? debug.LastWriter(address) : debug.LastEepromWriter(address),
      labels_);
}

TFMemory::TFMemory(Machine& machine, const Labels& labels, const RunControl& run, QWidget* parent)
    : ViewerWindow(machine, labels, run, Viewer::kMemory, kSectionMemory, "TFMemory", "Memory",
                   parent) {}

// The flags belong to the machine's bus and not to this window, so clearing them affects whatever
// else reads them.
void TFMemory::Commit() { machine_.bus().ClearAccessFlags(); }

TFEeprom::TFEeprom(Machine& machine, const Labels& labels, const RunControl& run, QWidget* parent)
    : ViewerWindow(machine, labels, run, Viewer::kEeprom, kSectionEeprom, "TFEeprom", "EEPROM",
                   parent) {}

}  // namespace orvane
