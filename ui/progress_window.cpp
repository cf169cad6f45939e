#include "ui/progress_window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWindow>

namespace orvane {

namespace {

// How long the first showing waits for the window manager to map the window.
constexpr int kExposeWaitMs = 500;

}  // namespace

TFProgress::TFProgress(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("TFProgress");
  setWindowTitle("Progress");
  message_ = new QLabel(this);
  message_->setObjectName("Lmsg");
  bar_ = new QProgressBar(this);
  bar_->setObjectName("ProgressBar");
  bar_->setRange(0, 100);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(message_);
  layout->addWidget(bar_);
  resize(300, 80);
}

void TFProgress::Start(const std::string& message) {
  bar_->setValue(0);
  message_->setText(QString::fromStdString(message));
  show();
  // Only drawing: the transfer must not see the user's clicks in between. A
  // window just shown is on the screen only once the window manager has
  // mapped it, a few round trips later; until then nothing it draws shows,
  // and the transfer would keep the event loop from ever getting there.
  QElapsedTimer waited;
  waited.start();
  do {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  } while (!(windowHandle() && windowHandle()->isExposed()) && waited.elapsed() < kExposeWaitMs);
}

void TFProgress::SetPosition(int value) {
  bar_->setValue(value);
  // Drawn at once: the transfer keeps the event loop from running.
  bar_->repaint();
}

void TFProgress::Close() { hide(); }

}  // namespace orvane
