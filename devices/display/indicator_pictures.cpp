#include "devices/display/indicator_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace orvane {

namespace {

// Each picture is drawn in its own box's coordinates, 0,0 at the top left.

void DrawRepeat(QPainter& p) {
  // A loop running left along the top, round both ends, and back along the
  // top to an arrow head that points at where it started.
  QPainterPath loop;
  loop.moveTo(13, 2.5);
  loop.lineTo(6, 2.5);
  loop.arcTo(QRectF(1.5, 2.5, 9, 9), 90, 180);
  loop.lineTo(22, 11.5);
  loop.arcTo(QRectF(17.5, 2.5, 9, 9), 270, 180);
  loop.lineTo(20, 2.5);
  p.strokePath(loop, QPen(p.brush().color(), 2));
  p.drawPolygon(QPolygonF({QPointF(15.5, 2.5), QPointF(21, -0.5), QPointF(21, 5.5)}));
}

void DrawTimer(QPainter& p) {
  p.drawRect(QRectF(1, 0, 13, 2));
  p.drawRect(QRectF(1, 17, 13, 2));
  QPainterPath glass;
  glass.moveTo(2.5, 2);
  glass.lineTo(12.5, 2);
  glass.lineTo(8.3, 9.5);
  glass.lineTo(12.5, 17);
  glass.lineTo(2.5, 17);
  glass.lineTo(6.7, 9.5);
  glass.closeSubpath();
  p.strokePath(glass, QPen(p.brush().color(), 1.2));
  // Sand running from the upper bulb into a small pile below.
  p.drawPolygon(QPolygonF({QPointF(4.5, 4.5), QPointF(10.5, 4.5), QPointF(7.5, 8.5)}));
  p.drawPolygon(QPolygonF({QPointF(4, 17), QPointF(11, 17), QPointF(7.5, 13.5)}));
}

void DrawArrow(QPainter& p) {
  p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(9, 0), QPointF(4.5, 6)}));
}

void DrawChrono(QPainter& p) {
  const QColor c = p.brush().color();
  p.drawRect(QRectF(4.5, 0, 4, 2));      // crown
  p.drawRect(QRectF(5.8, 2, 1.4, 2.8));  // stem
  p.setPen(QPen(c, 1.4));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(6.5, 10.8), 5.4, 5.4);
  p.drawLine(QPointF(10.3, 5.6), QPointF(11.8, 4.1));  // side pusher
  p.setPen(QPen(c, 1.2));
  p.drawLine(QPointF(6.5, 10.8), QPointF(9, 8.2));  // hand
}

void DrawMoon(QPainter& p) {
  QPainterPath outer;
  outer.addEllipse(QRectF(0.4, 0.4, 17.2, 17.2));
  QPainterPath inner;
  inner.addEllipse(QRectF(4.6, -1.2, 16, 16));
  p.drawPath(outer.subtracted(inner));
}

void DrawAlarm(QPainter& p) {
  const QColor c = p.brush().color();
  // Two bells on top, facing outward.
  p.drawChord(QRectF(0, 0.5, 6, 6), 45 * 16, 180 * 16);
  p.drawChord(QRectF(7, 0.5, 6, 6), -45 * 16, 180 * 16);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(c, 1.3));
  p.drawEllipse(QPointF(6.5, 10), 5, 5);
  p.drawLine(QPointF(3, 14.5), QPointF(1.5, 17.5));
  p.drawLine(QPointF(10, 14.5), QPointF(11.5, 17.5));
  p.setPen(QPen(c, 1.1));
  p.drawLine(QPointF(6.5, 10), QPointF(6.5, 7));
  p.drawLine(QPointF(6.5, 10), QPointF(8.8, 10));
}

void DrawChime(QPainter& p) {
  const QColor c = p.brush().color();
  // An eighth note: tilted head, stem, and a flag curling down.
  p.save();
  p.translate(4.6, 13.8);
  p.rotate(-20);
  p.drawEllipse(QPointF(0, 0), 3.7, 2.6);
  p.restore();
  p.setPen(QPen(c, 1.4));
  p.drawLine(QPointF(7.6, 13.5), QPointF(7.6, 1));
  p.setPen(Qt::NoPen);
  QPainterPath flag;
  flag.moveTo(7.6, 0.6);
  flag.cubicTo(8.6, 4.5, 13.8, 5, 12.6, 10.8);
  flag.cubicTo(12.2, 7.6, 9.8, 6.6, 7.6, 6.6);
  flag.closeSubpath();
  p.drawPath(flag);
}

}  // namespace

void DrawIndicatorPicture(QPainter& painter, Indicator indicator, const QRect& box,
                          const QColor& colour) {
  painter.save();
  painter.translate(box.topLeft());
  painter.setClipRect(QRect(0, 0, box.width(), box.height()));
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  switch (indicator) {
    case kImRepeat:
      DrawRepeat(painter);
      break;
    case kImTimer:
      DrawTimer(painter);
      break;
    case kImArrow:
      DrawArrow(painter);
      break;
    case kImChrono:
      DrawChrono(painter);
      break;
    case kImMoon:
      DrawMoon(painter);
      break;
    case kImAlarm:
      DrawAlarm(painter);
      break;
    case kImChime:
      DrawChime(painter);
      break;
    default:
      break;
  }
  painter.restore();
}

}  // namespace orvane
