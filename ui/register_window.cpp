/*
 * Makes a tool window whose boxes are a register view, titled, sized and placed from its spec.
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

// The title and the layout must be set before the call: the width comes from the one, and the
// spacer, which has no height, goes into the other.
void LeaveRoomForTitle(QWidget& window) {
  QFont bold = window.font();
  bold.setBold(true);
  const int width = QFontMetrics(bold).horizontalAdvance(window.windowTitle()) + kTitleBarButtons;
  window.layout()->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));
}

RegisterWindow::RegisterWindow(StateBlock& state, const RegisterWindowSpec& spec, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      view_(*this, state, spec.fields, spec.access),
      place_(*this, spec.section) {
  // The view has already installed the window's layout, in the initialiser list; the layout calls
  // below depend on that.
  setObjectName(spec.object_name);
  setWindowTitle(spec.title);
  LeaveRoomForTitle(*this);
  if (!spec.sizeable) layout()->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace orvane
