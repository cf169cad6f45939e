// TFOptions: the watch's time of day, and the state file loaded at start-up.
// Its check box and file name are the settings themselves: OK and Cancel only
// close the dialog, and what was changed stays in force either way.
#pragma once

#include <QDialog>
#include <string>

#include "ui/settings_section.h"
#include "ui/window_place.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace orvane {

struct StateBlock;

class TFOptions : public QDialog, public SettingsSection {
 public:
  // start_directory: where "File..." opens while no file is chosen.
  TFOptions(StateBlock& state, std::string start_directory, QWidget* parent = nullptr);

  // The start-up's auto-load query.
  bool auto_load_enabled() const;
  std::string state_file() const;

  void ReadSettings(const IniFile& ini) override;
  void WriteSettings(IniFile& ini) const override;

 private:
  QWidget* BuildTimeTab();
  QWidget* BuildStateTab();
  void CopyPcTime();
  void SetTime();
  void ChooseStateFile();

  StateBlock& state_;
  std::string start_directory_;
  QTabWidget* tabs_ = nullptr;
  QSpinBox* hour_ = nullptr;
  QSpinBox* minute_ = nullptr;
  QSpinBox* second_ = nullptr;
  QCheckBox* enable_auto_state_ = nullptr;
  QLineEdit* state_file_ = nullptr;
  WindowPlace place_{*this, kWindowOptions};
};

}  // namespace orvane
