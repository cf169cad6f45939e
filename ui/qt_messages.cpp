/*
 * Puts each message in a modal box over the active window, after its line breaks are turned into
 * plain "\n", and blocks until the user answers.
 */
#include "ui/qt_messages.h"

#include <QApplication>
#include <QMessageBox>

namespace orvane {

namespace {

// "\r\n" and "\n\r" are one line break each on screen.
QString ForDisplay(const std::string& text) {
  QString s = QString::fromStdString(text);
  // The pairs must go before the lone '\r': replaced first, it would turn "\r\n" into "\n\n", two
  // breaks.
  s.replace("\r\n", "\n");
  s.replace("\n\r", "\n");
  s.replace('\r', '\n');
  return s;
}

// Null when no window of the application is active; the box then opens without a parent.
QWidget* Owner() { return QApplication::activeWindow(); }

}  // namespace

void QtMessages::Error(const std::string& text) {
  QMessageBox::critical(Owner(), QApplication::applicationName(), ForDisplay(text));
}

void QtMessages::Info(const std::string& text) {
  QMessageBox::information(Owner(), QApplication::applicationName(), ForDisplay(text));
}

// Escape counts as No, so it gives false.
bool QtMessages::Confirm(const std::string& text) {
  return QMessageBox::question(Owner(), QApplication::applicationName(), ForDisplay(text),
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool QtMessages::ConfirmOkCancel(const std::string& text) {
  return QMessageBox::question(Owner(), QApplication::applicationName(), ForDisplay(text),
                               QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

}  // namespace orvane
