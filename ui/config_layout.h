// The sections of Orvn.cfg in the order they are read and written, and the
// keys of the sections whose windows the program does not have yet: those are
// kept, so what the file says is written back as it was read.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ui/settings_section.h"

namespace orvane {

inline constexpr const char* kConfigFileName = "Orvn.cfg";

// One per section, in file order.
enum SettingsSlot {
  kSectionCurrentWristapp,
  kSectionSystem,
  kSectionMemory,
  kSectionPorts,
  kSectionStopWatch,
  kSectionSvd,
  kSectionEeprom,
  kSectionBreak,
  kSectionBuzzer,
  kSectionClockTimer,
  kSectionCpu,
  kSectionDisplay,
  kSectionMain,
  kSectionReport,
  kSectionManageWristapp,
  kSectionOptions,
  kSettingsSlotCount
};

enum class KeyKind { kInteger, kBoolean, kString };

struct KeyDefault {
  const char* key;
  KeyKind kind;
  const char* default_text;  // as it is written: "300", "1", ""
};

struct SectionLayout {
  const char* name;
  std::span<const KeyDefault> keys;
};

// Every section with every key in the order its window writes them.
const SectionLayout& SectionLayoutOf(SettingsSlot slot);

// Stands in for a window that does not exist yet: reads each key of its
// section as its type says (defaults for absent or malformed values) and
// writes the values back.
class KeptSection : public SettingsSection {
 public:
  explicit KeptSection(SettingsSlot slot);
  void ReadSettings(const IniFile& ini) override;
  void WriteSettings(IniFile& ini) const override;

 private:
  const SectionLayout& layout_;
  std::vector<std::string> values_;
};

}  // namespace orvane
