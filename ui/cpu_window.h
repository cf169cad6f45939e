// TFCPU, "CPU": the register file in edit boxes and check boxes, the
// instruction in flight and how far it has got, and the code from PC on with
// the line at PC in green and a red dot beside each line a breakpoint stops
// at (a ring when that breakpoint is switched off). Its commit writes back
// only what the user changed since its last refresh (ui/edit_tracker.h); its
// code list's selected line is the target of Run to Cursor, and "Break here"
// (F2 or the list's context menu) toggles a breakpoint on it. Below, the call
// stack (LBCallStack), the newest frame first; double-clicking a frame shows
// the code it was called from. At the bottom, the source pane (LBSource):
// the source file's lines around PC's line, or around the selected code
// line's while one is selected, under a caption naming both lines as
// file:line (LSourceLine), from the line tables that apply to the code
// running now.
#pragma once

#include <QColor>
#include <QWidget>
#include <array>
#include <functional>

#include "cpu/code_listing.h"
#include "cpu/disassembler.h"
#include "machine/debug/breakpoints.h"
#include "machine/debug/register_edits.h"
#include "machine/debug/source_text.h"
#include "ui/edit_tracker.h"
#include "ui/machine_window.h"
#include "ui/window_place.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace orvane {

class Labels;
class Machine;
class Messages;
class SourceLines;

inline constexpr const char* kCpuWindowTitle = "CPU";
inline constexpr int kCpuClientWidth = 586;
inline constexpr int kCpuClientHeight = 380;
inline constexpr int kCodeLineHeight = 16;
// The margin left of the code list's text, where a line's breakpoint dot
// stands, and the dot's colour.
inline constexpr int kBreakMarginWidth = 14;
inline constexpr QColor kBreakDotColour{0xE0, 0x10, 0x10};
// The call stack's list under the registers and the code.
inline constexpr int kCallStackHeight = 118;
// The source pane under the call stack: its caption and its lines, PC's
// (or the selected code line's) in the middle.
inline constexpr int kSourceLinesShown = 7;
inline constexpr int kSourcePaneHeight = 22 + kSourceLinesShown * kCodeLineHeight + 10;

class TFCPU : public QWidget, public MachineWindow {
 public:
  TFCPU(Machine& machine, const Labels& labels, SourceLines& lines, BreakpointList& breakpoints,
        Messages& messages, QWidget* parent = nullptr);
  ~TFCPU() override;

  QWidget* widget() override { return this; }
  // Registers, flags, the instruction in flight and the code list.
  void Refresh() override;
  // Writes the boxes the user changed since the last refresh.
  void Commit() override;

  // The address the code list's selected line carries; 0 when no line is
  // selected (Run to Cursor then does nothing).
  int SelectedLineAddress() const;
  // Empties the code list: the next refresh builds it from PC.
  void ClearCodeList();
  // Toggles a breakpoint on the selected line, named after its label or its
  // address, with the one condition PC = that address; with the list full it
  // says so and adds nothing.
  void BreakHere();
  // Called after Break here changed the breakpoints, so that their window
  // shows it.
  void SetBreakpointsChanged(std::function<void()> changed) { breakpoints_changed_ = changed; }

  // Shows in the code list the code of the call stack's row (0 = the newest
  // frame): from its caller's address, that line selected.
  void ShowFrame(int row);

  // The PC the code list was last drawn for (its green line).
  int pc() const { return pc_; }
  // The dot the code list draws in the margin of an instruction line.
  BreakMark MarkAt(int address) const;
  // Draws the code list again, its dots as the breakpoints now are.
  void RepaintCodeList();

  // Section CPU: Visible, Top and Left.
  WindowPlace& place() { return place_; }

 private:
  void BuildRegisterBoxes();
  void BuildFlags();
  void BuildInstructionFields();
  void ShowCodeList();
  void ShowCallStack(const LineLookup& lines);
  // The caption and the pane, for PC and the selected code line as they are.
  void ShowSource();

  Machine& machine_;
  const Labels& labels_;
  SourceLines& lines_;
  SourceFiles sources_;
  BreakpointList& breakpoints_;
  Messages& messages_;
  Disassembler disassembler_;
  CodeListing listing_;
  EditTracker edits_;
  std::array<QLineEdit*, kRegisterBoxCount> boxes_{};
  std::array<QAbstractButton*, 8> sc_flags_{};
  std::array<QAbstractButton*, 4> cc_flags_{};
  QLineEdit* op_ = nullptr;
  QLineEdit* clocks_done_ = nullptr;
  QLineEdit* clocks_needed_ = nullptr;
  QListWidget* code_ = nullptr;       // LDisAsm
  QListWidget* calls_ = nullptr;      // LBCallStack
  QLabel* source_caption_ = nullptr;  // LSourceLine
  QListWidget* source_ = nullptr;     // LBSource
  int pc_ = -1;
  std::function<void()> breakpoints_changed_;
  WindowPlace place_{*this, kWindowCpu};
};

}  // namespace orvane
