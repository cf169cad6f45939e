// TFUSB, the "USB Interface" window: one check box that drives the USB
// communication-request line P03 from outside the watch. Clicking the box
// drives the line at once; every commit drives it again, so an open window
// undoes whatever else moved the line (the wristapp installer's release) each
// time the machine is started. It is shown without a refresh and keeps no
// settings.
#pragma once

#include <QWidget>

#include "ui/machine_window.h"

class QCheckBox;

namespace orvane {

class Machine;

class TFUSB : public QWidget, public MachineWindow {
 public:
  explicit TFUSB(Machine& machine, QWidget* parent = nullptr);

  QWidget* widget() override { return this; }
  void Commit() override;

 private:
  Machine& machine_;
  QCheckBox* request_ = nullptr;
};

}  // namespace orvane
