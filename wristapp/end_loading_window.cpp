#include "wristapp/end_loading_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "machine/run_control.h"

namespace orvane {

TFEndLoading::TFEndLoading(LoadedNotice& notice, const RunControl& run, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      notice_(notice),
      run_(run) {
  setObjectName("TFEndLoading");
  setWindowTitle("Orvane");
  auto* title = new QLabel(kNoticeTitle, this);
  title->setObjectName("LabelLoaded");
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  message_ = new QLabel(this);
  message_->setObjectName("LabelMessage");
  message_->setAlignment(Qt::AlignCenter);
  // As wide as its longest message, so that the notice keeps its size, and
  // its place in the middle of the screen, as the message changes.
  int widest = 0;
  for (const char* text : {kNoticeWaiting, kNoticeStarting, kNoticeInitialising}) {
    message_->setText(text);
    widest = std::max(widest, message_->sizeHint().width());
  }
  message_->setMinimumWidth(widest);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 16, 24, 16);
  layout->setSpacing(12);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(title, 0, Qt::AlignCenter);
  layout->addWidget(message_);

  timer_.setInterval(1000);
  connect(&timer_, &QTimer::timeout, this, &TFEndLoading::TimerTick);
  notice_.SetView(this);
}

TFEndLoading::~TFEndLoading() { notice_.SetView(nullptr); }

void TFEndLoading::TimerTick() {
  if (run_.running()) notice_.Step();
}

void TFEndLoading::NoticeChanged() {
  message_->setText(QString::fromStdString(notice_.message()));
  if (!notice_.visible()) {
    timer_.stop();
    hide();
    return;
  }
  if (notice_.counter() == 0) {
    // Shown by an install, or restarted by the next one: the seconds count
    // from here.
    timer_.start();
    adjustSize();
    if (QScreen* screen = isVisible() ? this->screen() : QGuiApplication::primaryScreen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      move(frame.topLeft());
    }
    show();
    raise();
  }
}

}  // namespace orvane
