#include "ui/status_panels.h"

#include <QStatusBar>

namespace orvane {

namespace {

struct PanelLayout {
  int width;
  Qt::Alignment alignment;
};

constexpr PanelLayout kPanels[kStatusPanelCount] = {
    {150, Qt::AlignLeft | Qt::AlignVCenter},   // "Running..."
    {110, Qt::AlignRight | Qt::AlignVCenter},  // emulated time
    {80, Qt::AlignCenter},                     // "High Speed"
    {120, Qt::AlignCenter},                    // HS ticks
    {120, Qt::AlignCenter},                    // LS ticks
};

}  // namespace

StatusPanels::StatusPanels(QStatusBar& bar) {
  for (int i = 0; i < kStatusPanelCount; ++i) {
    QLabel* label = new QLabel(&bar);
    label->setObjectName(QString("StatusPanel%1").arg(i));
    label->setFixedWidth(kPanels[i].width);
    label->setAlignment(kPanels[i].alignment);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar.addWidget(label);
    panels_[i] = label;
  }
}

void StatusPanels::Show(const std::array<std::string, kStatusPanelCount>& texts) {
  for (int i = 0; i < kStatusPanelCount; ++i) {
    const QString text = QString::fromStdString(texts[i]);
    if (panels_[i]->text() != text) panels_[i]->setText(text);
  }
}

}  // namespace orvane
