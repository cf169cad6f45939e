#include "ui/window_place.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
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

}  // namespace

WindowPlace::WindowPlace(QWidget& window, SettingsSlot slot)
    : window_(window), section_(SectionLayoutOf(slot).name) {
  static constexpr struct {
    const char* name;
    Key key;
  } kNames[] = {{"Visible", Key::kVisible},
                {"Top", Key::kTop},
                {"Left", Key::kLeft},
                {"Width", Key::kWidth},
                {"Height", Key::kHeight}};
  for (const KeyDefault& entry : SectionLayoutOf(slot).keys) {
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
  Place(corner, outer);
  if (visible) window_.setVisible(*visible);
}

void WindowPlace::WriteSettings(IniFile& ini) const {
  const QRect frame = Frame();
  for (const PlaceKey& k : keys_) {
    switch (k.key) {
      case Key::kVisible:
        ini.WriteBool(section_, k.entry->key, window_.isVisible());
        break;
      case Key::kTop:
        ini.WriteInteger(section_, k.entry->key, frame.top());
        break;
      case Key::kLeft:
        ini.WriteInteger(section_, k.entry->key, frame.left());
        break;
      case Key::kWidth:
        ini.WriteInteger(section_, k.entry->key, frame.width());
        break;
      case Key::kHeight:
        ini.WriteInteger(section_, k.entry->key, frame.height());
        break;
    }
  }
}

QRect WindowPlace::Frame() const {
  // A window not shown since its place was read keeps that place.
  if (pending_) {
    return QRect(pending_->corner, pending_->outer.isValid() ? pending_->outer : window_.size());
  }
  // A hidden window keeps the frame it had when it was last shown.
  return window_.frameGeometry();
}

void WindowPlace::Place(QPoint corner, QSize outer) {
  if (shown_) {
    PlaceInside(corner, outer, FrameAround(window_));
    return;
  }
  // Moved before its native window exists, a window has its position taken as
  // the corner of its frame. The size is settled when the frame is known.
  window_.move(corner);
  if (outer.isValid()) window_.resize(outer);
  pending_ = Pending{corner, outer};
}

void WindowPlace::PlaceInside(QPoint corner, QSize outer, const QMargins& frame) {
  if (minimum_.isValid()) window_.setMinimumSize(minimum_.shrunkBy(frame));
  const QSize client = outer.isValid() ? outer.shrunkBy(frame) : window_.size();
  window_.setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), client));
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
