// The memory viewer TFMemory ("Memory": the CPU's address space, each byte
// coloured by how the CPU touched it) and the EEPROM viewer TFEeprom
// ("EEPROM"). Both show one 256-byte page as a dump with a character column,
// let the user type bytes over while the watch is paused, have four bookmark
// buttons and save a range of bytes to a file; they differ only in what their
// Viewer (machine/inspect/viewer_pages.h, viewer_edits.h) gives them.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "machine/inspect/viewer_pages.h"
#include "ui/machine_window.h"
#include "ui/settings_section.h"
#include "ui/window_place.h"

class QKeyEvent;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace orvane {

class DumpView;
class Labels;
class Machine;
class RunControl;

inline constexpr int kBookmarkCount = 4;
inline constexpr const char* kBookmarkHint =
    "Right Click on the button to memorize the current area ";

class ViewerWindow : public QWidget, public MachineWindow, public SettingsSection {
 public:
  QWidget* widget() override { return this; }
  // Rebuilds the dump of the selected page; nothing is redrawn when the
  // page shows what it showed last time. A byte half typed is dropped: the
  // machine may have moved on under it.
  void Refresh() override;

  // Visible, Top and Left, then Bookmark1 ... Bookmark4.
  void ReadSettings(const IniFile& ini) override;
  void WriteSettings(IniFile& ini) const override;

  // The character set of the character column, 1-3.
  int character_set() const { return set_; }
  int bookmark(int n) const { return bookmarks_[n]; }
  // The start address of the page shown: the selected one, else the first.
  int PageBase() const;

  // The Save button: asks for the file, then writes the range of the boxes.
  void Save();

  // The tool tip of the cell of the page's byte at offset: who wrote it
  // ("written by 04E5 chrono_refresh", or "not written").
  std::string CellTip(int offset) const;

  // Typing over a byte. A click on a cell that can be typed over (RAM, LCD
  // RAM and SFRs with a byte; every EEPROM byte) while the watch is paused
  // puts the cursor on it, in the hex digits or the characters; a click
  // anywhere else takes it away. Two hex digits, or one character of the
  // selected set, write the byte at once and move on to the next byte that
  // can be typed over (showing its page); Escape drops a half-typed byte,
  // and then the cursor; the arrows move it. While the watch runs the cells
  // are read-only and the cursor is not shown.
  // The address under the cursor while it is shown, else -1.
  int CursorAddress() const;
  // Called after each byte typed over, to let the other windows that only
  // show the machine catch up.
  void SetByteTyped(std::function<void()> typed) { typed_ = std::move(typed); }

 protected:
  ViewerWindow(Machine& machine, const Labels& labels, const RunControl& run, Viewer viewer,
               WindowId window, const char* name, const char* caption, QWidget* parent);

  Machine& machine_;
  const Labels& labels_;

 private:
  void SelectSet(int set);
  // The dump and the cursor as the machine and the typing stand.
  void Redraw();
  void CellClicked(int offset, bool in_characters);
  bool KeyPressed(QKeyEvent* event);
  void TypeByte(uint8_t value);
  // Puts the cursor on an address, showing its page.
  void MoveCursor(int address);
  // A bookmark button let go: the left button shows its page, the right one
  // remembers the selected page.
  void BookmarkReleased(int n, Qt::MouseButton button);
  void WriteBookmarkCaptions();

  const RunControl& run_;
  Viewer viewer_;
  const char* section_;
  int set_;
  std::array<int, kBookmarkCount> bookmarks_{};
  QListWidget* pages_ = nullptr;
  DumpView* dump_ = nullptr;
  std::array<QRadioButton*, 3> set_buttons_{};
  std::array<QPushButton*, kBookmarkCount> bookmark_buttons_{};
  QLineEdit* start_ = nullptr;
  QLineEdit* end_ = nullptr;
  WindowPlace place_;
  std::function<void()> typed_;

  // The byte being typed over (-1 for none), in which half, and the first
  // hex digit typed (-1 until one is).
  int cursor_ = -1;
  bool cursor_in_characters_ = false;
  int first_digit_ = -1;

  // What the dump shows now, so a refresh of an unchanged page costs one
  // read of it.
  bool drawn_ = false;
  int drawn_base_ = 0;
  int drawn_set_ = 0;
  PageBytes drawn_page_;
  PageBytes page_;
};

class TFMemory : public ViewerWindow {
 public:
  TFMemory(Machine& machine, const Labels& labels, const RunControl& run,
           QWidget* parent = nullptr);
  // Before each run or step while the viewer is open: the access flags start
  // afresh, so the colours show what that run or step did.
  void Commit() override;
};

class TFEeprom : public ViewerWindow {
 public:
  TFEeprom(Machine& machine, const Labels& labels, const RunControl& run,
           QWidget* parent = nullptr);
};

}  // namespace orvane
