#include "ui/real_watch_menu.h"

#include <QAction>
#include <QMenu>

#include "link/watch_link.h"

namespace orvane {

RealWatchMenu::RealWatchMenu(WatchLink& link, QMenu& menu, QObject* parent)
    : QObject(parent), link_(link), menu_(menu) {
  timer_.setInterval(kDeviceCheckIntervalMs);
  connect(&timer_, &QTimer::timeout, this, [this] { CheckDevices(); });
  UpdateMenu();
}

void RealWatchMenu::RefreshWatchDevice() {
  link_.RefreshWatchDevice();
  UpdateMenu();
  timer_.start();
}

void RealWatchMenu::CheckDevices() {
  if (link_.CheckDevices()) UpdateMenu();
}

// A failed transfer looks for the watch again, so an unplugged one disables
// the menu at once.
void RealWatchMenu::GetRom() {
  link_.GetRomFromWatch();
  UpdateMenu();
}

void RealWatchMenu::GetState() {
  link_.GetStateFromWatch();
  UpdateMenu();
}

void RealWatchMenu::UpdateMenu() { menu_.menuAction()->setEnabled(link_.attached()); }

}  // namespace orvane
