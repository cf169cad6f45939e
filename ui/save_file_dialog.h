// The save dialog of the windows that write a file (the viewers' data, the
// System grid, the report, the trace): Qt's own dialog, the same on every
// desktop and one tests can find by its object name.
#pragma once

#include <QStringList>
#include <string>

class QWidget;

namespace orvane {

struct SaveFileRequest {
  const char* title;
  const char* object_name;
  QStringList filters;
  const char* default_suffix;
  std::string directory;  // where it starts; empty: the current directory
};

// The chosen file, or "" when the user cancelled. The dialog asks before a
// file is overwritten.
std::string ChooseFileToSave(QWidget* parent, const SaveFileRequest& request);

}  // namespace orvane
