#include "devices/display/display_window.h"

#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "devices/display/face_geometry.h"
#include "machine/machine.h"

namespace orvane {

// The lowered panel the face is painted in.
class FacePanel : public QFrame {
 public:
  explicit FacePanel(QWidget* parent) : QFrame(parent) {
    setObjectName("FacePanel");
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setGeometry(1, 1, kPanelWidth, kPanelHeight);
  }
  // update() only queues a repaint, so the picture is kept for paintEvent, which Qt may also call
  // when nothing has changed.
  void SetImage(QImage image) {
    image_ = std::move(image);
    update();
  }
  const QImage& image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
    // Drawn after the image, which starts at 0,0 and would cover the one-pixel border.
    drawFrame(&painter);
  }

 private:
  QImage image_;
};

// One of the watch's buttons. Key auto-repeat would otherwise release and
// press again, raising a key interrupt for every repeat.
class WatchButtonWidget : public QPushButton {
 public:
  WatchButtonWidget(Ports& ports, WatchButton button, QWidget* parent)
      : QPushButton(kButtons[button].caption, parent), ports_(ports), button_(button) {
    const ButtonInfo& info = kButtons[button];
    setObjectName(info.control_name);
    setGeometry(info.left, info.top, info.width, info.height);
    setAutoDefault(false);
  }

  // Comes up if it is held; a button that is not held leaves its line alone.
  void LetGo() {
    if (!held_) return;
    held_ = false;
    setDown(false);
    ReleaseButton(ports_, button_);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    Hold();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    event->accept();
    LetGo();
  }
  void keyPressEvent(QKeyEvent* event) override {
    event->accept();
    if (event->isAutoRepeat()) return;
    Hold();
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    event->accept();
    if (event->isAutoRepeat()) return;
    LetGo();
  }
  // The release of a key or of the mouse would go to the widget that has the
  // focus now.
  void focusOutEvent(QFocusEvent* event) override {
    LetGo();
    QPushButton::focusOutEvent(event);
  }

 private:
  void Hold() {
    held_ = true;
    setDown(true);
    PressButton(ports_, button_);
  }

  Ports& ports_;
  WatchButton button_;
  bool held_ = false;
};

TFDisplay::TFDisplay(Machine& machine, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      machine_(machine) {
  setObjectName("TFDisplay");
  setWindowTitle(kDisplayWindowTitle);
  setFixedSize(kDisplayClientWidth, kDisplayClientHeight);
  panel_ = new FacePanel(this);
  for (int b = 0; b < kWatchButtonCount; ++b) {
    buttons_[b] = new WatchButtonWidget(machine_.ports(), static_cast<WatchButton>(b), this);
  }
  machine_.lcd().AttachSurface(&painter_);
  panel_drawings_ = painter_.drawings();
  panel_->SetImage(painter_.PanelImage());
}

// Runs before painter_ is destroyed, so the Lcd keeps no pointer to a dead surface. The machine
// must outlive the window.
TFDisplay::~TFDisplay() { machine_.lcd().AttachSurface(nullptr); }

void TFDisplay::ReleaseHeldInput() {
  for (WatchButtonWidget* button : buttons_) button->LetGo();
}

bool TFDisplay::event(QEvent* event) {
  // A modal dialog takes the mouse and the keys.
  if (event->type() == QEvent::WindowBlocked) ReleaseHeldInput();
  return QWidget::event(event);
}

void TFDisplay::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) ReleaseHeldInput();
  QWidget::changeEvent(event);
}

void TFDisplay::Refresh() {
  machine_.lcd().RefreshDisplay();
  // The panel is put together again only when something was drawn on it.
  if (painter_.drawings() == panel_drawings_) return;
  panel_drawings_ = painter_.drawings();
  panel_->SetImage(painter_.PanelImage());
}

}  // namespace orvane
