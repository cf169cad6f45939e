#include "ui/status_panels.h"

#include <QHBoxLayout>
#include <QStatusBar>
#include <algorithm>

namespace orvane {

namespace {

struct PanelLayout {
  int width;
  Qt::Alignment alignment;
};

constexpr int kTimePanel = 1;

constexpr PanelLayout kPanels[kStatusPanelCount] = {
    {150, Qt::AlignLeft | Qt::AlignVCenter},   // "Running..."
    {110, Qt::AlignRight | Qt::AlignVCenter},  // emulated time, at least
    {80, Qt::AlignCenter},                     // "High Speed"
    {120, Qt::AlignCenter},                    // HS ticks
    {120, Qt::AlignCenter},                    // LS ticks
};

// Room around a panel's text: its sunken frame and a pixel's breath each side.
int TextRoom(const QLabel& label) { return 2 * label.frameWidth() + 2 * label.margin() + 4; }

// The emulated time needs the room of its longest text, whatever the digits.
int TimePanelWidth(const QLabel& label) {
  const QFontMetrics metrics = label.fontMetrics();
  QChar widest = '0';
  for (char digit = '1'; digit <= '9'; ++digit) {
    if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest)) {
      widest = QChar(digit);
    }
  }
  QString text = QString::fromStdString(kLongestEmulatedTime);
  for (QChar& c : text) {
    if (c.isDigit()) c = widest;
  }
  return std::max(kPanels[kTimePanel].width, metrics.horizontalAdvance(text) + TextRoom(label));
}

}  // namespace

StatusPanels::StatusPanels(QStatusBar& bar) : bar_(bar) {
  // The row of panels has its own fixed width inside a view that the status
  // bar may make as narrow as it likes; the view shows what fits.
  auto* view = new QWidget(&bar);
  view->setObjectName("StatusPanels");
  view->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* row = new QWidget(view);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  for (int i = 0; i < kStatusPanelCount; ++i) {
    QLabel* label = new QLabel(row);
    label->setObjectName(QString("StatusPanel%1").arg(i));
    label->setAlignment(kPanels[i].alignment);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setFixedWidth(i == kTimePanel ? TimePanelWidth(*label) : kPanels[i].width);
    layout->addWidget(label);
    panels_[i] = label;
  }

  row->setFixedSize(row->sizeHint());
  view->setMinimumHeight(row->height());
  bar.addWidget(view, 1);
}

void StatusPanels::ShowStopCause(const std::string& text) {
  if (text == stop_cause_) return;
  stop_cause_ = text;
  if (text.empty()) {
    bar_.clearMessage();
  } else {
    bar_.showMessage(QString::fromStdString(text));
  }
}

void StatusPanels::Show(const std::array<std::string, kStatusPanelCount>& texts) {
  for (int i = 0; i < kStatusPanelCount; ++i) {
    const QString text = QString::fromStdString(texts[i]);
    if (panels_[i]->text() != text) panels_[i]->setText(text);
  }
}

}  // namespace orvane
