/*
 * Runs a modal Qt open dialog over the active window and hands back the one existing file picked
 * in it, or nullopt when the user cancels.
 */
#include "ui/qt_file_chooser.h"

#include <QApplication>
#include <QFileDialog>

namespace orvane {

// A filter without a '|' is shown whole: find then gives npos, and substr(0, npos) takes the
// entire string.
std::optional<std::string> QtFileChooser::ChooseFileToOpen(const OpenFileRequest& request) {
  // "Text (*.ext)|*.ext": Qt shows the text and takes the pattern from it.
  const std::string shown = request.filter.substr(0, request.filter.find('|'));
  QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.title),
                     QString::fromStdString(request.initial_dir), QString::fromStdString(shown));
  dialog.setObjectName("OpenFileDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QString::fromStdString(request.default_extension));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}

}  // namespace orvane
