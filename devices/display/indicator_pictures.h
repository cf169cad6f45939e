// The pictures of the seven picture indicators, drawn as paths so they stay
// crisp at their small sizes and take any colour (black, or the lamp's blue).
#pragma once

#include <QColor>
#include <QRect>

#include "devices/display/lcd_map.h"

class QPainter;

namespace orvane {

// Draws the picture of a picture indicator (ImRepeat ... ImChime) inside box,
// which has the indicator's place and size. Labels are not drawn here.
void DrawIndicatorPicture(QPainter& painter, Indicator indicator, const QRect& box,
                          const QColor& colour);

}  // namespace orvane
