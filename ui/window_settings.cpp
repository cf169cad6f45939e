/*
 * Carries a window's position, and for simple windows its visibility too, between a section of the
 * ini file and the widget, under the same keys in both directions.
 */
#include "ui/window_settings.h"

#include <QWidget>

#include "platform/ini_file.h"

namespace orvane {

void ReadWindowPosition(const IniFile& ini, const char* section, QWidget& window) {
  const int top = ini.ReadInteger(section, "Top", 0);
  const int left = ini.ReadInteger(section, "Left", 0);
  // For a top-level window, move and pos both count the frame, so a written position reads back as
  // the same place.
  window.move(left, top);
}

void WriteWindowPosition(IniFile& ini, const char* section, const QWidget& window) {
  ini.WriteInteger(section, "Top", window.pos().y());
  ini.WriteInteger(section, "Left", window.pos().x());
}

void ReadSimpleWindow(const IniFile& ini, const char* section, QWidget& window,
                      bool visible_by_default) {
  const bool visible = ini.ReadBool(section, "Visible", visible_by_default);
  ReadWindowPosition(ini, section, window);
  // Set last, so that a window that opens is already in place.
  window.setVisible(visible);
}

void WriteSimpleWindow(IniFile& ini, const char* section, const QWidget& window) {
  ini.WriteBool(section, "Visible", window.isVisible());
  WriteWindowPosition(ini, section, window);
}

}  // namespace orvane
