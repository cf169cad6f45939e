// TFEndLoading, the "wristapp loaded" notice: a small window in the middle of
// the screen that shows the loaded notice's message and, once a second while
// the emulation runs, moves it on a step. It hides itself at the last step.
#pragma once

#include <QTimer>
#include <QWidget>

#include "wristapp/loaded_notice.h"

class QLabel;

namespace orvane {

class RunControl;

class TFEndLoading : public QWidget, public NoticeView {
 public:
  TFEndLoading(LoadedNotice& notice, const RunControl& run, QWidget* parent = nullptr);
  ~TFEndLoading() override;

  void NoticeChanged() override;
  // One tick of the one-second timer: a step only while the run flag is set.
  void TimerTick();

 private:
  LoadedNotice& notice_;
  const RunControl& run_;
  QLabel* message_ = nullptr;
  QTimer timer_;
};

}  // namespace orvane
