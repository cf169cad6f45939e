// TFAbout: the program's title and version over a picture. At start-up it
// shows for three seconds as a splash; a click anywhere closes it sooner.
#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;

namespace orvane {

inline constexpr int kSplashMs = 3000;

// "V" and the four parts of the program's version, joined by ".".
QString VersionLabelText();

class TFAbout : public QDialog {
 public:
  explicit TFAbout(QWidget* parent = nullptr);

  // Shows the box without waiting and starts the timer that hides it.
  void Splash();
  // Opened from the Help menu: stays until clicked.
  void ShowModal();

  QTimer& timer() { return timer_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QTimer timer_;
  QLabel* version_ = nullptr;
};

}  // namespace orvane
