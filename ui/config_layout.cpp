/*
 * Keeps one settings section as text, in a list that runs parallel to the layout's keys, so that
 * what ReadSettings puts in slot i is what WriteSettings writes under key i.
 */
#include "ui/config_layout.h"

#include "platform/ini_file.h"

namespace orvane {

KeptSection::KeptSection(const SectionLayout& layout) : layout_(layout) {
  for (const KeyDefault& key : layout_.keys) values_.emplace_back(key.default_text);
}

void KeptSection::ReadSettings(const IniFile& ini) {
  for (size_t i = 0; i < layout_.keys.size(); ++i) {
    const KeyDefault& key = layout_.keys[i];
    switch (key.kind) {
      case KeyKind::kInteger: {
        // The default's text has to parse as an integer, since the result is dereferenced without
        // a test.
        const int fallback = *ParseConfigInteger(key.default_text);
        values_[i] = std::to_string(ini.ReadInteger(layout_.name, key.key, fallback));
        break;
      }
      case KeyKind::kBoolean: {
        const bool fallback = *ParseConfigInteger(key.default_text) != 0;
        // Whatever spelling was read, a boolean is kept as the single character 1 or 0.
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
    ini.WriteString(layout_.name, layout_.keys[i].key, values_[i]);
  }
}

}  // namespace orvane
