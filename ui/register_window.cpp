/*
 * Builds a tool window from its spec and keeps it at least as wide as its title needs, by a
 * zero-height spacer in the layout.
 */
#include "ui/register_window.h"

#include <QFontMetrics>
#include <QLayout>
#include <QSpacerItem>

namespace orvane {

namespace {

// The window manager's buttons and the title's margins.
constexpr int kTitleBarButtons = 110;

}  // namespace

int TitleBarWidth(const QWidget& window) {
  QFont bold = window.font();
  bold.setBold(true);
  // A title 90 pixels wide in bold gives 90 + 110 = 200.
  return QFontMetrics(bold).horizontalAdvance(window.windowTitle()) + kTitleBarButtons;
}

void LeaveRoomForTitle(QWidget& window) {
  window.layout()->addItem(
      new QSpacerItem(TitleBarWidth(window), 0, QSizePolicy::Minimum, QSizePolicy::Minimum));
}

RegisterWindow::RegisterWindow(StateBlock& state, const RegisterWindowSpec& spec, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      view_(*this, state, spec.fields, spec.access),
      place_(*this, spec.section) {
  setObjectName(spec.object_name);
  setWindowTitle(spec.title);
  // Comes after the title is set, which it measures, and needs the layout to exist from view_'s
  // construction.
  LeaveRoomForTitle(*this);
  if (!spec.sizeable) layout()->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace orvane
