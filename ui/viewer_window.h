// The memory viewer TFMemory ("Memory": the CPU's address space, each byte
// coloured by how the CPU touched it) and the EEPROM viewer TFEeprom
// ("EEPROM"). Both show one 256-byte page as a dump with a character column,
// have four bookmark buttons and save a range of bytes to a file; they differ
// only in what their Viewer (machine/inspect/viewer_pages.h) gives them.
#pragma once

#include <QWidget>
#include <array>

#include "machine/inspect/viewer_pages.h"
#include "ui/machine_window.h"
#include "ui/settings_section.h"
#include "ui/window_place.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace orvane {

class DumpView;
class Labels;
class Machine;

inline constexpr int kBookmarkCount = 4;
inline constexpr const char* kBookmarkHint =
    "Right Click on the button to memorize the current area ";

class ViewerWindow : public QWidget, public MachineWindow, public SettingsSection {
 public:
  QWidget* widget() override { return this; }
  // Rebuilds the dump of the selected page; nothing is redrawn when the
  // page shows what it showed last time.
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

 protected:
  ViewerWindow(Machine& machine, const Labels& labels, Viewer viewer, SettingsSlot slot,
               const char* name, const char* caption, QWidget* parent);

  Machine& machine_;
  const Labels& labels_;

 private:
  void SelectSet(int set);
  // A bookmark button let go: the left button shows its page, the right one
  // remembers the selected page.
  void BookmarkReleased(int n, Qt::MouseButton button);
  void WriteBookmarkCaptions();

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
  TFMemory(Machine& machine, const Labels& labels, QWidget* parent = nullptr);
  // Before each run or step while the viewer is open: the access flags start
  // afresh, so the colours show what that run or step did.
  void Commit() override;
};

class TFEeprom : public ViewerWindow {
 public:
  TFEeprom(Machine& machine, const Labels& labels, QWidget* parent = nullptr);
};

}  // namespace orvane
