#include "devices/display/face_painter.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cstdio>

#include "devices/display/face_geometry.h"
#include "devices/display/indicator_pictures.h"
#include "devices/display/lcd.h"

namespace orvane {

namespace {

// The labels are set in a bold narrow sans of 19 pixels. The font file comes
// with Debian's fonts-liberation; loading it ourselves makes it available on
// every platform plugin, offscreen included.
constexpr const char* kLabelFontFile =
    "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf";
constexpr const char* kLabelFontFamily = "Liberation Sans Narrow";
constexpr int kLabelPixelSize = 19;

QRgb ToRgb(FaceColour c) { return qRgb(c.red, c.green, c.blue); }
QColor ToColor(FaceColour c) { return QColor(c.red, c.green, c.blue); }

QImage MakeImage(const ImagePlace& place) {
  QImage image(place.width, place.height, QImage::Format_RGB32);
  image.fill(ToRgb(kFaceGlass));
  return image;
}

// Elements are plain rectangles of pixels: written directly, so every pixel
// is exactly the one the geometry names, with no smoothing.
void FillPixels(QImage& image, const PixelRect& r, FaceColour colour) {
  const int left = std::max(r.left, 0);
  const int right = std::min(r.right, image.width() - 1);
  const int top = std::max(r.top, 0);
  const int bottom = std::min(r.bottom, image.height() - 1);
  const QRgb value = ToRgb(colour);
  for (int y = top; y <= bottom; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = left; x <= right; ++x) line[x] = value;
  }
}

// A glass fill with its right and bottom edges exclusive.
void FillGlassRect(QImage& image, const PixelRect& r, FaceColour glass) {
  FillPixels(image, {r.left, r.top, r.right - 1, r.bottom - 1}, glass);
}

QString LabelFontFamily() {
  if (QFontDatabase::hasFamily(kLabelFontFamily)) return kLabelFontFamily;
  int id = QFontDatabase::addApplicationFont(kLabelFontFile);
  QStringList families = QFontDatabase::applicationFontFamilies(id);
  // Without the file the font database picks the nearest sans it has.
  return families.isEmpty() ? QString(kLabelFontFamily) : families.first();
}

}  // namespace

FacePainter::FacePainter()
    : upper_(MakeImage(kUpperImage)),
      segments_(MakeImage(kSegmentImage)),
      main_(MakeImage(kMainImage)),
      label_font_(LabelFontFamily()) {
  label_font_.setPixelSize(kLabelPixelSize);
  label_font_.setBold(true);
  label_font_.setStyleHint(QFont::SansSerif);
  for (auto& c : indicator_colours_) c = kFaceOn;
}

void FacePainter::FillGlass(FaceColour glass) {
  ++drawings_;
  glass_ = glass;
  FillGlassRect(upper_, kUpperGlassFill, glass);
  FillGlassRect(segments_, kSegmentGlassFill, glass);
  FillGlassRect(main_, kMainGlassFill, glass);
}

void FacePainter::DrawMainDot(int column, int row, FaceColour colour) {
  ++drawings_;
  FillPixels(main_, MainDotRect(column, row), colour);
}

void FacePainter::DrawUpperDot(int column, int row, FaceColour colour) {
  ++drawings_;
  FillPixels(upper_, UpperDotRect(column, row), colour);
}

void FacePainter::DrawDigitBar(int digit, DigitBar bar, FaceColour colour) {
  ++drawings_;
  const BarShape shape = DigitBarShape(digit, bar);
  for (int i = 0; i < shape.count; ++i) FillPixels(segments_, shape.parts[i], colour);
}

void FacePainter::DrawSeparatorDot(int separator, int dot, FaceColour colour) {
  ++drawings_;
  FillPixels(segments_, SeparatorDotRect(separator, dot), colour);
}

void FacePainter::ShowIndicator(Indicator indicator, bool shown, FaceColour colour) {
  if (indicator >= kIndicatorCount) return;
  ++drawings_;
  shown_[indicator] = shown;
  indicator_colours_[indicator] = colour;
}

QImage FacePainter::PanelImage() const {
  QImage panel(kPanelWidth, kPanelHeight, QImage::Format_RGB32);
  panel.fill(ToRgb(glass_));
  QPainter painter(&panel);
  painter.drawImage(kUpperImage.left, kUpperImage.top, upper_);
  painter.drawImage(kSegmentImage.left, kSegmentImage.top, segments_);
  painter.drawImage(kMainImage.left, kMainImage.top, main_);

  const QFontMetrics metrics(label_font_);
  for (int n = 0; n < kIndicatorCount; ++n) {
    if (!shown_[n]) continue;
    const IndicatorInfo& info = kIndicators[n];
    const QColor colour = ToColor(indicator_colours_[n]);
    if (n <= kLbLapP) {
      // A label sized to its letter: the letter's cell starts at the place.
      painter.setFont(label_font_);
      painter.setPen(colour);
      painter.drawText(QPoint(info.left, info.top + metrics.ascent()),
                       QString(QChar(kIndicatorLetters[n])));
    } else {
      DrawIndicatorPicture(painter, static_cast<Indicator>(n),
                           QRect(info.left, info.top, info.width, info.height), colour);
    }
  }
  return panel;
}

namespace {

// The headless runner's standard error carries the emulator's own messages;
// Qt's notes about the offscreen session (no runtime directory and the like)
// would only muddle them. Critical messages still get through.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  }
}

}  // namespace

FaceGuiScope::FaceGuiScope() {
  if (QGuiApplication::instance() == nullptr) {
    previous_handler_ = qInstallMessageHandler(QuietQtMessages);
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
  }
}

FaceGuiScope::~FaceGuiScope() {
  if (app_ != nullptr) {
    app_.reset();
    qInstallMessageHandler(previous_handler_);
  }
}

QImage FacePanelImage(const Lcd& lcd) {
  FaceGuiScope gui;
  FacePainter painter;
  lcd.DrawAll(painter);
  return painter.PanelImage();
}

std::string FacePngBytes(const Lcd& lcd) {
  FaceGuiScope gui;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  FacePanelImage(lcd).save(&buffer, "PNG");
  return bytes.toStdString();
}

}  // namespace orvane
