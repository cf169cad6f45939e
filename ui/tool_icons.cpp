/*
 * Turns a ToolPicture into a toolbar icon, either a standard one from the application's style or a
 * word painted on a coloured badge.
 */
#include "ui/tool_icons.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace orvane {

namespace {

constexpr int kIconSize = 32;

QPixmap Badge(const char* text, QRgb rgb) {
  const QColor colour(rgb);
  QPixmap pixmap(kIconSize, kIconSize);
  // A new pixmap's pixels are undefined, so the area around the badge must be cleared.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(colour.darker(140));
  painter.setBrush(colour);
  // The half-pixel offsets centre the one-pixel outline on whole pixels; it runs from 1.5 to 30.5
  // across and 5.5 to 26.5 down.
  painter.drawRoundedRect(QRectF(1.5, 5.5, kIconSize - 3, kIconSize - 11), 5, 5);
  QFont font = QApplication::font();
  font.setBold(true);
  // Long words get a smaller letter so they stay inside the badge.
  font.setPixelSize(qstrlen(text) <= 2 ? 15 : 10);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::fromLatin1(text));
  return pixmap;
}

}  // namespace

QIcon ToolIcon(const ToolPicture& picture) {
  if (picture.text == nullptr) return QApplication::style()->standardIcon(picture.standard);
  return QIcon(Badge(picture.text, picture.colour));
}

}  // namespace orvane
