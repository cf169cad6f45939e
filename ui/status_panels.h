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
  // What stopped the last run (StopCauseText), as the bar's message, which
  // stands in for the panels at any width of the window until the next run
  // or step begins; empty takes it away.
  void ShowStopCause(const std::string& text);

 private:
  QStatusBar& bar_;
  std::array<QLabel*, kStatusPanelCount> panels_{};
  std::string stop_cause_;
};

}  // namespace orvane
