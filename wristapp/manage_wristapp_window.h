// TFManageWristapp, the "Wristapp manager": the list of wristapps in mode
// order, the periodic task, the limits summary, and Load. The main window
// opens it modally; everything it does goes through the WristappManager.
#pragma once

#include <QDialog>

#include "ui/machine_window.h"
#include "ui/settings_section.h"
#include "ui/window_place.h"

class QListWidget;
class QLabel;
class QPlainTextEdit;
class QTabWidget;

namespace orvane {

class WristappManager;

class TFManageWristapp : public QDialog, public MachineWindow, public SettingsSection {
 public:
  TFManageWristapp(WristappManager& manager, QWidget* parent = nullptr);

  QWidget* widget() override { return this; }
  // The list box, the task's panel and the text area from the manager.
  void Refresh() override;

  void ReadSettings(const IniFile& ini) override;
  void WriteSettings(IniFile& ini) const override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* BuildWristappGroup();
  QWidget* BuildTaskGroup();
  // Runs one of the manager's list operations on the selected entry, then
  // refills the list box and selects the entry it returns.
  void OnSelected(int (WristappManager::*operation)(int));
  void Add();
  void ChooseTask();
  void ForgetTask();
  void Load();

  WristappManager& manager_;
  QListWidget* list_ = nullptr;
  QLabel* task_panel_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  QTabWidget* pages_ = nullptr;
  WindowPlace place_{*this, kWindowManageWristapp};
};

}  // namespace orvane
