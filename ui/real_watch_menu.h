// The "&Real Watch" menu and the watch link behind it: the menu is enabled
// exactly while the link holds a watch. The host's HID devices are looked at
// once a second, so a watch plugged in or pulled out is noticed.
#pragma once

#include <QObject>
#include <QTimer>

class QMenu;

namespace orvane {

class WatchLink;

inline constexpr int kDeviceCheckIntervalMs = 1000;

class RealWatchMenu : public QObject {
 public:
  RealWatchMenu(WatchLink& link, QMenu& menu, QObject* parent = nullptr);

  // Claims the first watch found, as at start-up.
  void RefreshWatchDevice();
  // A look at the HID devices, as the timer takes.
  void CheckDevices();
  void GetRom();
  void GetState();

 private:
  void UpdateMenu();

  WatchLink& link_;
  QMenu& menu_;
  QTimer timer_;
};

}  // namespace orvane
