// A device's tool window that is one register view: its boxes come from the
// device's table of fields. The window keeps Visible, Top and Left in its
// section of Orvn.cfg.
#pragma once

#include <QWidget>
#include <span>

#include "ui/config_layout.h"
#include "ui/machine_window.h"
#include "ui/register_view.h"
#include "ui/settings_section.h"

namespace orvane {

// Makes a fixed-size tool window at least as wide as its title bar needs to
// show the whole title beside the window manager's buttons.
void LeaveRoomForTitle(QWidget& window);

struct RegisterWindowSpec {
  const char* object_name;  // "TFClockTimer"
  const char* title;        // "Clock Timer"
  std::span<const RegisterField> fields;
  RegisterView::Access access;
  bool sizeable;
  SettingsSlot section;
};

class RegisterWindow : public QWidget, public MachineWindow, public SettingsSection {
 public:
  RegisterWindow(StateBlock& state, const RegisterWindowSpec& spec, QWidget* parent);

  QWidget* widget() override { return this; }
  void Refresh() override { view_.Refresh(); }
  void Commit() override { view_.Commit(); }

  // The window's section of Orvn.cfg.
  SettingsSection& place() { return *this; }
  void ReadSettings(const IniFile& ini) override;
  void WriteSettings(IniFile& ini) const override;

 private:
  RegisterView view_;
  const char* section_;
};

}  // namespace orvane
