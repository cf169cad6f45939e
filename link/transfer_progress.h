// Where a transfer with the watch shows how far it has come: the progress
// window in the GUI, nothing in the headless runner.
#pragma once

#include <string>

namespace orvane {

class TransferProgress {
 public:
  virtual ~TransferProgress() = default;
  // Shown with the message and the bar at 0.
  virtual void Start(const std::string& message) = 0;
  // 0 ... 100.
  virtual void SetPosition(int percent) = 0;
  virtual void Close() = 0;
};

class NoProgress : public TransferProgress {
 public:
  void Start(const std::string&) override {}
  void SetPosition(int) override {}
  void Close() override {}
};

}  // namespace orvane
