// A window's share of Orvn.cfg: its reader applies the section's values to the
// window at once, its writer takes them from the window as it is.
#pragma once

namespace orvane {

class IniFile;

class SettingsSection {
 public:
  virtual ~SettingsSection() = default;
  virtual void ReadSettings(const IniFile& ini) = 0;
  virtual void WriteSettings(IniFile& ini) const = 0;
};

}  // namespace orvane
