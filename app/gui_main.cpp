// orvane: the desktop emulator and debugger. The one optional argument is a
// ROM image to load at address 0 instead of the program directory's images.
#include <QApplication>
#include <memory>

#include "platform/hidapi/hidapi_service.h"
#include "platform/host_files.h"
#include "platform/sdl_audio/sdl_audio_out.h"
#include "ui/gui.h"
#include "ui/main_window.h"
#include "ui/qt_messages.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(orvane::kApplicationTitle);

  orvane::HostFiles files;
  files.program_dir = orvane::ExecutableDirectory();
  // Qt has taken its own options out of the list by now.
  const QStringList args = QApplication::arguments();
  if (args.size() == 2) {
    files.has_rom_argument = true;
    files.rom_argument = args[1].toStdString();
  }

  orvane::QtMessages messages;
  orvane::SteadyClock clock;
  orvane::SdlAudioOut audio;
  orvane::HidapiService hid;
  auto gui = std::make_unique<orvane::Gui>(files, messages, orvane::HostDevices{clock, audio, hid});
  gui->Show();
  return app.exec();
}
