// TFSystem, the "System" window: the variables that System_Read.cfg in the
// program directory describes, in a grid of Address, Description, Type and
// Value under a header control whose section widths drive the grid's
// columns, with "Save to disk". It only reads the machine.
#pragma once

#include <QWidget>
#include <array>

#include "machine/inspect/system_variables.h"
#include "ui/file_watch.h"
#include "ui/machine_window.h"
#include "ui/settings_section.h"
#include "ui/window_place.h"

class QHeaderView;
class QTableWidget;

namespace orvane {

class Machine;

inline constexpr const char* kSystemReloadQuestion = "The Config file was modified !\r\nReload it?";
inline constexpr int kSystemColumns = 4;

class TFSystem : public QWidget, public MachineWindow, public SettingsSection, public FileWatch {
 public:
  explicit TFSystem(Machine& machine, QWidget* parent = nullptr);

  QWidget* widget() override { return this; }
  // RefreshSystemValues: the Value of every variable row; only the cells
  // whose value moved are written.
  void Refresh() override;
  // Start-up: the grid's columns from the header, then the file.
  void StartUp() override;

  // The file changed on disk: offers the reload once per change.
  void CheckChangedFile() override;

  // LoadSystemConfig: the grid rebuilt from System_Read.cfg; cleared, with
  // an error box, when the file cannot be opened.
  void LoadSystemConfig();
  // "Save to disk": asks for the file, then writes the grid.
  void SaveToDisk();

  // AddressSize ... ValueSize, then Visible, Width, Height, Top, Left.
  void ReadSettings(const IniFile& ini) override;
  void WriteSettings(IniFile& ini) const override;

  const SystemVariables& variables() const { return variables_; }
  QTableWidget* grid() const { return grid_; }
  QHeaderView* header() const { return header_; }

 private:
  // Each grid column follows its header section.
  void ApplyColumnWidth(int column);

  Machine& machine_;
  SystemVariables variables_;
  QHeaderView* header_ = nullptr;
  QTableWidget* grid_ = nullptr;
  WindowPlace place_;
};

}  // namespace orvane
