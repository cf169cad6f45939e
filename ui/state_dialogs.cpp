/*
 * Lets the user pick a state file, to save to or to open. The choosers all run the dialog in
 * Choose and differ in title, mode and what becomes of the directory. Save and load pass the
 * result through Remembered, which moves the caller's directory to the chosen file's, so the next
 * call given that string starts there.
 */
#include "ui/state_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace orvane {

namespace {

std::string Choose(QWidget* parent, const char* title, const char* suffix,
                   QFileDialog::AcceptMode mode, const std::string& directory) {
  QFileDialog dialog(parent, title, QString::fromStdString(directory), kStateFilter);
  dialog.setObjectName("StateFileDialog");
  // Qt's own dialog behaves the same on every desktop, and tests can drive it.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(mode);
  // A file to save need not exist yet, a file to open must.
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  dialog.setDefaultSuffix(suffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return "";
  return dialog.selectedFiles().first().toStdString();
}

std::string Remembered(const std::string& file, std::string& directory) {
  // A cancel gives an empty name and leaves the directory alone; "/a/b/x.sta" sets it to "/a/b/".
  if (!file.empty())
    directory = QFileInfo(QString::fromStdString(file)).absolutePath().toStdString() + "/";
  return file;
}

}  // namespace

std::string ChooseStateFileToSave(QWidget* parent, std::string& directory) {
  return Remembered(Choose(parent, kSaveStateTitle, "sta", QFileDialog::AcceptSave, directory),
                    directory);
}

std::string ChooseStateFileToLoad(QWidget* parent, std::string& directory) {
  return Remembered(Choose(parent, kLoadStateTitle, "sta", QFileDialog::AcceptOpen, directory),
                    directory);
}

// The start directory is only read, so a choice made here does not move it.
std::string ChooseAutoLoadStateFile(QWidget* parent, const std::string& start_directory) {
  return Choose(parent, "Open", "STA", QFileDialog::AcceptOpen, start_directory);
}

}  // namespace orvane
