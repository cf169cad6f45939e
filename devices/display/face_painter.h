// The watch face painted with QtGui: the display draws its changed elements
// into three images (upper matrix, digits, main matrix) and the panel is put
// together from them and the shown indicators whenever it is asked for, so
// overlapping indicator pictures never leave traces of each other.
#pragma once

#include <QFont>
#include <QImage>
#include <QtGlobal>
#include <cstdint>
#include <memory>
#include <string>

#include "devices/display/face_surface.h"

class QGuiApplication;

namespace orvane {

class Lcd;

class FacePainter : public FaceSurface {
 public:
  // Needs a QGuiApplication for the labels' font (see FaceGuiScope).
  FacePainter();

  void FillGlass(FaceColour glass) override;
  void DrawMainDot(int column, int row, FaceColour colour) override;
  void DrawUpperDot(int column, int row, FaceColour colour) override;
  void DrawDigitBar(int digit, DigitBar bar, FaceColour colour) override;
  void DrawSeparatorDot(int separator, int dot, FaceColour colour) override;
  void ShowIndicator(Indicator indicator, bool shown, FaceColour colour) override;

  // The 297 x 173 panel in the glass colour with everything on it.
  QImage PanelImage() const;
  // How many times something was drawn: the panel changes only when this does.
  uint64_t drawings() const { return drawings_; }

  const QImage& upper_image() const { return upper_; }
  const QImage& segment_image() const { return segments_; }
  const QImage& main_image() const { return main_; }

 private:
  QImage upper_;
  QImage segments_;
  QImage main_;
  FaceColour glass_ = kFaceGlass;
  bool shown_[kIndicatorCount] = {};
  FaceColour indicator_colours_[kIndicatorCount] = {};
  QFont label_font_;
  uint64_t drawings_ = 0;
};

// Makes sure a QGuiApplication exists while it lives: when there is none (the
// headless runner) it creates one on the offscreen platform, so pictures of
// the face need no display, and keeps Qt's own notes off standard error
// meanwhile.
class FaceGuiScope {
 public:
  FaceGuiScope();
  ~FaceGuiScope();
  FaceGuiScope(const FaceGuiScope&) = delete;
  FaceGuiScope& operator=(const FaceGuiScope&) = delete;

 private:
  // QGuiApplication keeps references to its arguments for its whole life.
  char program_[8] = "orvane";
  char platform_option_[12] = "-platform";
  char platform_[12] = "offscreen";
  char* argv_[4] = {program_, platform_option_, platform_, nullptr};
  int argc_ = 3;
  std::unique_ptr<QGuiApplication> app_;
  QtMessageHandler previous_handler_ = nullptr;
};

// The face as last drawn (call Lcd::RefreshDisplay first to catch up with LCD
// RAM), painted on the side without touching the display's own surface.
QImage FacePanelImage(const Lcd& lcd);

// FacePanelImage as the bytes of a PNG file, for the save path.
std::string FacePngBytes(const Lcd& lcd);

}  // namespace orvane
