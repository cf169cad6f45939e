// The toolbar's pictures: Qt's standard icons where one fits, otherwise a
// small badge with a word on it, drawn here so no image files are needed.
#pragma once

#include <QColor>
#include <QIcon>
#include <QStyle>

namespace orvane {

struct ToolPicture {
  QStyle::StandardPixmap standard;  // used when text is null
  const char* text;
  QRgb colour;
};

QIcon ToolIcon(const ToolPicture& picture);

}  // namespace orvane
