/*
 * Shows a fixed-size box with a title and version over a picture drawn in code. One object serves
 * both uses: Splash() shows it without blocking and leaves a one-shot timer to hide it, while
 * ShowModal() stops that timer and runs the box modally. A click hides it in either case.
 */
#include "ui/about_box.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStringList>
#include <QVBoxLayout>

#include "ui/version.h"

namespace orvane {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

// A watch: case, strap and a face with a few segments lit.
void PaintPicture(QPainter& painter, const QRect& area) {
  QLinearGradient sky(area.topLeft(), area.bottomLeft());
  sky.setColorAt(0, QColor(30, 60, 110));
  sky.setColorAt(1, QColor(10, 20, 40));
  painter.fillRect(area, sky);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF watch(24, 40, 100, 100);
  painter.setBrush(QColor(70, 70, 80));
  painter.setPen(Qt::NoPen);
  painter.drawRect(QRectF(watch.left() + 25, 10, 50, 160));  // the strap
  painter.setBrush(QColor(160, 160, 170));
  painter.drawRoundedRect(watch, 18, 18);
  painter.setBrush(QColor(217, 226, 215));  // the face's glass
  painter.drawRoundedRect(watch.adjusted(12, 16, -12, -16), 6, 6);
  painter.setBrush(Qt::black);
  // The left edges fall at x = 44, 60, 76 and 92; the last bar ends at 103, inside the face, which
  // spans 36 to 112.
  for (int i = 0; i < 4; ++i) painter.drawRect(QRectF(watch.left() + 20 + 16 * i, 78, 11, 4));
}

}  // namespace

QString VersionLabelText() {
  QStringList parts;
  for (int part : kVersionParts) parts << QString::number(part);
  return "V" + parts.join('.');
}

TFAbout::TFAbout(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName("TFAbout");
  setWindowTitle("About");
  setFixedSize(kWidth, kHeight);

  auto* title = new QLabel("Orvane", this);
  title->setObjectName("LbTitle");
  QFont font = title->font();
  font.setPixelSize(34);
  font.setBold(true);
  title->setFont(font);
  version_ = new QLabel(VersionLabelText(), this);
  version_->setObjectName("LbVersion");
  version_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (QLabel* label : {title, version_}) {
    label->setStyleSheet("color: white; background: transparent;");
  }
  auto* layout = new QVBoxLayout(this);
  // The left margin of 140 keeps the text clear of the watch, whose right edge is at 124.
  layout->setContentsMargins(140, 40, 16, 16);
  layout->addWidget(title);
  layout->addStretch();
  layout->addWidget(version_);

  timer_.setSingleShot(true);
  timer_.setInterval(kSplashMs);
  connect(&timer_, &QTimer::timeout, this, &QWidget::hide);
}

void TFAbout::Splash() {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // Centres the box: on a 1920x1080 screen at the origin, (959, 539) minus (159, 89) puts its
    // corner at (800, 450).
    move(screen->geometry().center() - rect().center());
  }
  show();
  raise();
  timer_.start();
}

void TFAbout::ShowModal() {
  // The splash may still be up: the box is then opened anew, and stays.
  timer_.stop();
  // Qt applies a change of modality only to a hidden window, so a visible splash must go before
  // exec().
  hide();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->geometry().center() - rect().center());
  }
  exec();
}

void TFAbout::mousePressEvent(QMouseEvent* event) {
  // The labels pass their clicks on to here.
  event->accept();
  timer_.stop();
  // Hiding a dialog also ends its exec() loop, so after ShowModal() this click lets the caller go
  // on.
  hide();
}

void TFAbout::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintPicture(painter, rect());
}

}  // namespace orvane
