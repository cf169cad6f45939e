#include "ui/window_place.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/ini_file.h"
#include "ui/frame_extents.h"

namespace orvane {

namespace {

// The frame around a window that has been shown, as the window manager drew it.
QMargins FrameAround(const QWidget& window) {
  const QRect outer = window.frameGeometry();
  const QRect inner = window.geometry();
  return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                  outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

// The frame the window manager will draw around a window about to be mapped.
QMargins FrameToCome(QWidget& window) {
  if (std::optional<QMargins> frame = RequestFrameExtents(window)) return *frame;
  // Platforms that draw the frame themselves know it once the window exists.
  QWindow* handle = window.windowHandle();
  return handle ? handle->frameMargins() : QMargins();
}

std::vector<QRect> ScreenAreas() {
  std::vector<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) {
    areas.push_back(screen->availableGeometry());
  }
  return areas;
}

}  // namespace

QRect FitOnScreens(QPoint corner, QSize outer, const std::vector<QRect>& areas) {
  if (areas.empty()) return QRect(corner, outer);
  // In 64 bits, right and bottom exclusive: a corner and size from the file
  // may each be as large as an int goes.
  const int64_t left = corner.x();
  const int64_t top = corner.y();
  const int64_t right = left + std::max(outer.width(), 1);
  const int64_t bottom = top + std::max(outer.height(), 1);
  const QRect* best = nullptr;
  int64_t best_overlap = -1;
  int64_t best_distance = 0;
  for (const QRect& area : areas) {
    const int64_t a_left = area.left();
    const int64_t a_top = area.top();
    const int64_t a_right = a_left + area.width();
    const int64_t a_bottom = a_top + area.height();
    const int64_t overlap =
        std::max<int64_t>(0, std::min(right, a_right) - std::max(left, a_left)) *
        std::max<int64_t>(0, std::min(bottom, a_bottom) - std::max(top, a_top));
    const int64_t distance = std::max({int64_t{0}, a_left - right, left - a_right}) +
                             std::max({int64_t{0}, a_top - bottom, top - a_bottom});
    if (overlap > best_overlap || (overlap == 0 && best_overlap == 0 && distance < best_distance)) {
      best = &area;
      best_overlap = overlap;
      best_distance = distance;
    }
  }
  const int width = std::min(outer.width(), best->width());
  const int height = std::min(outer.height(), best->height());
  const int64_t x =
      std::clamp<int64_t>(left, best->left(), int64_t{best->left()} + best->width() - width);
  const int64_t y =
      std::clamp<int64_t>(top, best->top(), int64_t{best->top()} + best->height() - height);
  return QRect(static_cast<int>(x), static_cast<int>(y), width, height);
}

WindowPlace::WindowPlace(QWidget& window, WindowId id)
    : window_(window), section_(SectionLayoutOf(id).name) {
  static constexpr struct {
    const char* name;
    Key key;
  } kNames[] = {{"Visible", Key::kVisible},
                {"Top", Key::kTop},
                {"Left", Key::kLeft},
                {"Width", Key::kWidth},
                {"Height", Key::kHeight}};
  for (const KeyDefault& entry : SectionLayoutOf(id).keys) {
    for (const auto& name : kNames) {
      if (std::strcmp(entry.key, name.name) == 0) keys_.push_back({name.key, &entry});
    }
  }
  window_.installEventFilter(this);
}

void WindowPlace::SetMinimumSize(QSize outer) {
  minimum_ = outer;
  window_.setMinimumSize(shown_ ? outer.shrunkBy(FrameAround(window_)) : outer);
}

void WindowPlace::ReadSettings(const IniFile& ini) {
  std::optional<bool> visible;
  QPoint corner;
  int width = -1;
  int height = -1;
  for (const PlaceKey& k : keys_) {
    const int fallback = *ParseConfigInteger(k.entry->default_text);
    const int value = ini.ReadInteger(section_, k.entry->key, fallback);
    switch (k.key) {
      case Key::kVisible:
        visible = ini.ReadBool(section_, k.entry->key, fallback != 0);
        break;
      case Key::kTop:
        corner.setY(value);
        break;
      case Key::kLeft:
        corner.setX(value);
        break;
      case Key::kWidth:
        width = value;
        break;
      case Key::kHeight:
        height = value;
        break;
    }
  }
  QSize outer(width, height);
  if (outer.isValid() && minimum_.isValid()) outer = outer.expandedTo(minimum_);
  unfitted_.reset();
  Place(corner, outer);
  if (visible) window_.setVisible(*visible);
}

void WindowPlace::WriteSettings(IniFile& ini) const {
  OuterFrame frame = Frame();
  // Still where the screens put it: the file keeps the place it held.
  if (unfitted_ && frame.corner == unfitted_->given_corner &&
      (!unfitted_->given_outer.isValid() || frame.size == unfitted_->given_outer)) {
    frame = {unfitted_->stored_corner,
             unfitted_->stored_outer.isValid() ? unfitted_->stored_outer : frame.size};
  }
  for (const PlaceKey& k : keys_) {
    switch (k.key) {
      case Key::kVisible:
        ini.WriteBool(section_, k.entry->key, window_.isVisible());
        break;
      case Key::kTop:
        ini.WriteInteger(section_, k.entry->key, frame.corner.y());
        break;
      case Key::kLeft:
        ini.WriteInteger(section_, k.entry->key, frame.corner.x());
        break;
      case Key::kWidth:
        ini.WriteInteger(section_, k.entry->key, frame.size.width());
        break;
      case Key::kHeight:
        ini.WriteInteger(section_, k.entry->key, frame.size.height());
        break;
    }
  }
}

WindowPlace::OuterFrame WindowPlace::Frame() const {
  // A window not shown since its place was read keeps that place.
  if (pending_) {
    return {pending_->corner, pending_->outer.isValid() ? pending_->outer : window_.size()};
  }
  // A hidden window keeps the frame it had when it was last shown.
  const QRect shown = window_.frameGeometry();
  return {shown.topLeft(), shown.size()};
}

void WindowPlace::Place(QPoint corner, QSize outer) {
  if (shown_) {
    PlaceInside(corner, outer, FrameAround(window_));
    return;
  }
  // Moved before its native window exists, a window has its position taken as
  // the corner of its frame. The place is fitted on the screens again when
  // the frame is known; meanwhile the window is never larger than a screen.
  const QRect fitted =
      FitOnScreens(corner, outer.isValid() ? outer : window_.size(), ScreenAreas());
  window_.move(fitted.topLeft());
  if (outer.isValid()) window_.resize(fitted.size());
  pending_ = Pending{corner, outer};
}

void WindowPlace::PlaceInside(QPoint corner, QSize outer, const QMargins& frame) {
  if (minimum_.isValid()) window_.setMinimumSize(minimum_.shrunkBy(frame));
  // A window that keeps no size has its own, frame included.
  const QRect fitted =
      FitOnScreens(corner, outer.isValid() ? outer : window_.size().grownBy(frame), ScreenAreas());
  const QSize given_outer = outer.isValid() ? fitted.size() : outer;
  if (fitted.topLeft() != corner || given_outer != outer) {
    unfitted_ = Unfitted{corner, outer, fitted.topLeft(), given_outer};
  }
  const QSize client = outer.isValid() ? fitted.size().shrunkBy(frame) : window_.size();
  window_.setGeometry(QRect(fitted.topLeft() + QPoint(frame.left(), frame.top()), client));
}

bool WindowPlace::eventFilter(QObject* watched, QEvent* event) {
  // The first Show comes when the native window exists but is not mapped yet:
  // the last moment to give the window manager the whole place.
  if (watched == &window_ && event->type() == QEvent::Show && !shown_) {
    shown_ = true;
    if (pending_) {
      const Pending place = *pending_;
      pending_.reset();
      PlaceInside(place.corner, place.outer, FrameToCome(window_));
    } else if (minimum_.isValid()) {
      window_.setMinimumSize(minimum_.shrunkBy(FrameToCome(window_)));
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace orvane
