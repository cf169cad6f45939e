/*
 * Runs a modal Qt save dialog set up from the request and gives back the path picked in it.
 */
#include "ui/save_file_dialog.h"

#include <QFileDialog>

namespace orvane {

std::string ChooseFileToSave(QWidget* parent, const SaveFileRequest& request) {
  QFileDialog dialog(parent, request.title, QString::fromStdString(request.directory));
  dialog.setObjectName(request.object_name);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(request.filters);
  // A name typed without a suffix gets this one: "trace" with "txt" becomes "trace.txt".
  dialog.setDefaultSuffix(request.default_suffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return "";
  return dialog.selectedFiles().first().toStdString();
}

}  // namespace orvane
