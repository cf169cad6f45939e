// TFProgress: shows how far a transfer with the real watch has come. It stays
// above the other windows while it is open.
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace orvane {

class TFProgress : public QWidget {
 public:
  explicit TFProgress(QWidget* parent = nullptr);

  // Bar to 0, the message shown, and the window drawn before the caller goes
  // back to its transfer.
  void Start(const QString& message);
  // 0 ... 100.
  void SetPosition(int value);
  void Close();

 private:
  QLabel* message_ = nullptr;
  QProgressBar* bar_ = nullptr;
};

}  // namespace orvane
