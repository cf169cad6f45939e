/*
 * Keeps a table of configuration sections, each with its keys, their kinds and their default
 * texts, and moves one section's values between an ini file and memory by walking its row of that
 * table. A KeptSection starts out with the default texts, replaces them when it reads and writes
 * them out as they stand, so writing without an earlier read yields the defaults. Values are tied
 * to keys by position alone: entry i of the value list belongs to key i of the layout.
 */
#include "ui/config_layout.h"

#include "platform/ini_file.h"

namespace orvane {

namespace {

using K = KeyKind;

constexpr KeyDefault kGridWindow[] = {
    {"DescriptionSize", K::kInteger, "300"},
    {"TypeSize", K::kInteger, "50"},
    {"ValueSize", K::kInteger, "200"},
    {"Visible", K::kBoolean, "0"},
    {"Width", K::kInteger, "600"},
    {"Height", K::kInteger, "380"},
    {"Top", K::kInteger, "0"},
    {"Left", K::kInteger, "0"},
};

constexpr KeyDefault kSystem[] = {
    {"AddressSize", K::kInteger, "50"}, {"DescriptionSize", K::kInteger, "300"},
    {"TypeSize", K::kInteger, "50"},    {"ValueSize", K::kInteger, "200"},
    {"Visible", K::kBoolean, "0"},      {"Width", K::kInteger, "600"},
    {"Height", K::kInteger, "380"},     {"Top", K::kInteger, "0"},
    {"Left", K::kInteger, "0"},
};

constexpr KeyDefault kViewer[] = {
    {"Visible", K::kBoolean, "0"},   {"Top", K::kInteger, "0"},
    {"Left", K::kInteger, "0"},      {"Bookmark1", K::kInteger, "0"},
    {"Bookmark2", K::kInteger, "0"}, {"Bookmark3", K::kInteger, "0"},
    {"Bookmark4", K::kInteger, "0"},
};

constexpr KeyDefault kHidden[] = {
    {"Visible", K::kBoolean, "0"}, {"Top", K::kInteger, "0"}, {"Left", K::kInteger, "0"}};

constexpr KeyDefault kShown[] = {
    {"Visible", K::kBoolean, "1"}, {"Top", K::kInteger, "0"}, {"Left", K::kInteger, "0"}};

constexpr KeyDefault kMain[] = {
    {"Top", K::kInteger, "0"},           {"Left", K::kInteger, "0"},
    {"Height", K::kInteger, "200"},      {"Width", K::kInteger, "200"},
    {"DirLoadWristApp", K::kString, ""}, {"DirWatchDump", K::kString, ""},
    {"DirPeriodicTsk", K::kString, ""},  {"DirLoadState", K::kString, ""},
    {"DirSaveState", K::kString, ""},    {"RealTime", K::kBoolean, "1"},
};

constexpr KeyDefault kReport[] = {
    {"Visible", K::kBoolean, "0"}, {"Width", K::kInteger, "600"}, {"Height", K::kInteger, "380"},
    {"Top", K::kInteger, "0"},     {"Left", K::kInteger, "0"},
};

constexpr KeyDefault kManageWristapp[] = {
    {"Visible", K::kBoolean, "0"},
    {"Width", K::kInteger, "600"},
    {"Height", K::kInteger, "380"},
    {"Top", K::kInteger, "0"},
    {"Left", K::kInteger, "0"},
    {"MemoDirWristapp", K::kString, ""},
    {"MemoDirPeriodicTask", K::kString, ""},
};

constexpr KeyDefault kOptions[] = {
    {"Top", K::kInteger, "0"},
    {"Left", K::kInteger, "0"},
    {"StateAutoLoadFilename", K::kString, ""},
    {"StateAutoLoadEnable", K::kBoolean, "0"},
};

// Indexed directly by SettingsSlot, so the rows must follow the order of the enum: kSectionMemory
// is 2 and has to find "Memory" in the third row. A row left out would still compile, moving later
// sections up and leaving the last one without a name or keys.
const SectionLayout kLayouts[kSettingsSlotCount] = {
    {"CurrentWristapp", kGridWindow},
    {"System", kSystem},
    {"Memory", kViewer},
    {"Ports", kHidden},
    {"StopWatch", kHidden},
    {"SVD", kHidden},
    {"Eeprom", kViewer},
    {"Break", kHidden},
    {"Buzzer", kHidden},
    {"ClockTimer", kHidden},
    {"CPU", kShown},
    {"Display", kShown},
    {"Main", kMain},
    {"Report", kReport},
    {"ManageWristapp", kManageWristapp},
    {"Options", kOptions},
};

}  // namespace

// The slot must be below kSettingsSlotCount, as it is not checked. The table has static storage,
// which lets KeptSection hold the reference as a member.
const SectionLayout& SectionLayoutOf(SettingsSlot slot) { return kLayouts[slot]; }

KeptSection::KeptSection(SettingsSlot slot) : layout_(SectionLayoutOf(slot)) {
  for (const KeyDefault& key : layout_.keys) values_.emplace_back(key.default_text);
}

void KeptSection::ReadSettings(const IniFile& ini) {
  for (size_t i = 0; i < layout_.keys.size(); ++i) {
    const KeyDefault& key = layout_.keys[i];
    switch (key.kind) {
      case KeyKind::kInteger: {
        // The parse result is used unchecked, so an integer or Boolean key needs a default text
        // that is a number; "" is only possible for string keys.
        const int fallback = *ParseConfigInteger(key.default_text);
        values_[i] = std::to_string(ini.ReadInteger(layout_.name, key.key, fallback));
        break;
      }
      case KeyKind::kBoolean: {
        const bool fallback = *ParseConfigInteger(key.default_text) != 0;
        // One character, '0' or '1', whatever spelling the file used for the value.
        values_[i].assign(1, ini.ReadBool(layout_.name, key.key, fallback) ? '1' : '0');
        break;
      }
      case KeyKind::kString:
        values_[i] = ini.ReadString(layout_.name, key.key, key.default_text);
        break;
    }
  }
}

void KeptSection::WriteSettings(IniFile& ini) const {
  for (size_t i = 0; i < layout_.keys.size(); ++i) {
    // Reading has already turned numbers and Booleans into text, so one string write serves the
    // three kinds.
    ini.WriteString(layout_.name, layout_.keys[i].key, values_[i]);
  }
}

}  // namespace orvane
