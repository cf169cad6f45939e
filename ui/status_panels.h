// The main window's five status panels, with their fixed widths and
// alignments. They keep their widths whatever the window's: a window narrower
// than the row cuts the last panels off at its edge.
#pragma once

#include <QLabel>
#include <array>
#include <string>

#include "ui/status_text.h"

class QStatusBar;

namespace orvane {

class StatusPanels {
 public:
  explicit StatusPanels(QStatusBar& bar);
  void Show(const std::array<std::string, kStatusPanelCount>& texts);
  // The panel after the five: what stopped the last run (StopCauseText).
  void ShowStopCause(const std::string& text);

 private:
  std::array<QLabel*, kStatusPanelCount> panels_{};
  QLabel* stop_cause_ = nullptr;
};

}  // namespace orvane
