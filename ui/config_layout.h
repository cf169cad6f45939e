// What a section of Orvn.cfg holds: its name and its keys with their kinds
// and defaults, in the order its window writes them. The sections themselves,
// in the order they are read and written, are the windows' (window_list.h).
// A section whose window is not there keeps what the file says and writes it
// back as it was read (KeptSection).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ui/settings_section.h"

namespace orvane {

inline constexpr const char* kConfigFileName = "Orvn.cfg";

enum class KeyKind { kInteger, kBoolean, kString };

struct KeyDefault {
  const char* key;
  KeyKind kind;
  const char* default_text;  // as it is written: "300", "1", ""
};

struct SectionLayout {
  const char* name = nullptr;
  std::span<const KeyDefault> keys;
};

// Stands in for a window that does not exist: reads each key of its section
// as its type says (defaults for absent or malformed values) and writes the
// values back.
class KeptSection : public SettingsSection {
 public:
  explicit KeptSection(const SectionLayout& layout);
  void ReadSettings(const IniFile& ini) override;
  void WriteSettings(IniFile& ini) const override;

 private:
  const SectionLayout& layout_;
  std::vector<std::string> values_;
};

}  // namespace orvane
