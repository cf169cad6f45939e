// TFProgress: shows how far a transfer with the real watch has come. It stays
// above the other windows while it is open.
#pragma once

#include <QWidget>
#include <string>

#include "link/transfer_progress.h"

class QLabel;
class QProgressBar;

namespace orvane {

class TFProgress : public QWidget, public TransferProgress {
 public:
  explicit TFProgress(QWidget* parent = nullptr);

  // Bar to 0, the message shown, and the window drawn before the caller goes
  // back to its transfer.
  void Start(const std::string& message) override;
  // 0 ... 100.
  void SetPosition(int value) override;
  void Close() override;

 private:
  QLabel* message_ = nullptr;
  QProgressBar* bar_ = nullptr;
};

}  // namespace orvane
