// Settings every simple window keeps in Orvn.cfg: whether it is open and where
// it stands. Top and Left are the outer corner of the window.
#pragma once

class QWidget;

namespace orvane {

class IniFile;

// Top and Left.
void ReadWindowPosition(const IniFile& ini, const char* section, QWidget& window);
void WriteWindowPosition(IniFile& ini, const char* section, const QWidget& window);

// Visible, Top and Left, in that order; a window whose Visible is true is shown
// at once.
void ReadSimpleWindow(const IniFile& ini, const char* section, QWidget& window,
                      bool visible_by_default);
void WriteSimpleWindow(IniFile& ini, const char* section, const QWidget& window);

}  // namespace orvane
