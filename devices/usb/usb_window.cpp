/*
 * Builds a small tool window whose check box state goes to the request line through Commit, on a
 * click or when called from outside.
 */
#include "devices/usb/usb_window.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "devices/usb/usb_request.h"
#include "ui/register_window.h"

namespace orvane {

TFUSB::TFUSB(Machine& machine, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      machine_(machine) {
  setObjectName("TFUSB");
  setWindowTitle("USB Interface");
  auto* layout = new QVBoxLayout(this);
  request_ = new QCheckBox("Request Communication", this);
  request_->setObjectName("CB_RequestCommunication");
  layout->addWidget(request_);
  LeaveRoomForTitle(*this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Qt emits clicked for user action but not for setChecked, so code that sets the box must call
  // Commit itself.
  connect(request_, &QCheckBox::clicked, this, [this] { Commit(); });
}

void TFUSB::Commit() { SetCommunicationRequest(machine_, request_->isChecked()); }

}  // namespace orvane
