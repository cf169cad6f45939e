// TFCurrentWristapp, the "Current Wristapp" window: the running mode, state
// and event and that mode's ACB and ACD in a grid of Description, Type and
// Value under a header whose section widths drive the grid's columns, and the
// three stop boxes of the monitor. It only reads the machine; the boxes, the
// state number and the event go straight to the CurrentWristappMonitor that
// the run loop asks.
#pragma once

#include <QWidget>

#include "ui/machine_window.h"
#include "ui/settings_section.h"
#include "ui/window_place.h"

class QCheckBox;
class QComboBox;
class QHeaderView;
class QLineEdit;
class QTableWidget;
class QToolButton;

namespace orvane {

class CurrentWristappMonitor;
class Machine;

inline constexpr int kCurrentWristappColumns = 3;

class TFCurrentWristapp : public QWidget, public MachineWindow, public SettingsSection {
 public:
  TFCurrentWristapp(Machine& machine, CurrentWristappMonitor& monitor, QWidget* parent = nullptr);

  QWidget* widget() override { return this; }
  // RefreshCurrentWristapp: column 2 from the watch; only changed cells are
  // written.
  void Refresh() override;

  // DescriptionSize, TypeSize, ValueSize, then Visible, Width, Height, Top,
  // Left.
  void ReadSettings(const IniFile& ini) override;
  void WriteSettings(IniFile& ini) const override;

  QTableWidget* grid() const { return grid_; }
  QHeaderView* header() const { return header_; }

 private:
  // InitCurrentWristapp: the first event chosen, the number taken from the
  // up-down control, the columns from the header, columns 0 and 1 written.
  void InitCurrentWristapp();
  QWidget* BuildStopPanel();
  // A header section resized: the column its caption names follows it.
  void SectionResized(int section, int width);
  void StepStateNumber(int step);
  void ShowStateNumber();

  Machine& machine_;
  CurrentWristappMonitor& monitor_;
  QHeaderView* header_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QCheckBox* state_box_ = nullptr;
  QLineEdit* state_number_ = nullptr;
  QToolButton* state_down_ = nullptr;
  QToolButton* state_up_ = nullptr;
  QCheckBox* event_box_ = nullptr;
  QComboBox* events_ = nullptr;
  QCheckBox* background_box_ = nullptr;
  int state_number_value_;
  WindowPlace place_;
};

}  // namespace orvane
