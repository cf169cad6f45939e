/*
 * Runs two recorders from two checkable menu items through one shared toggle path and one stop
 * path. A toggle stops a recorder that is running; otherwise it pauses the run, asks for a file
 * and starts recording into it. Errors come back as text, where empty means success, or through
 * the handlers set in the constructor.
 */
#include "ui/record_menu.h"

#include <QAction>
#include <QFileInfo>

#include "emulator/emulator.h"
#include "platform/messages.h"
#include "recording/face_recorder.h"
#include "recording/lcd_face_source.h"
#include "recording/sound_recorder.h"
#include "ui/save_file_dialog.h"

namespace orvane {

namespace {

const SaveFileRequest kSoundRequest{"Record sound", "RecordSoundDialog",
                                    QStringList{"WAV sound (*.wav)", "All files (*.*)"}, "wav", ""};
const SaveFileRequest kFaceRequest{"Record face", "RecordFaceDialog",
                                   QStringList{"GIF picture (*.gif)", "All files (*.*)"}, "gif",
                                   ""};

}  // namespace

// Members are initialised in declaration order, so face_source_ must stay declared before face_,
// whose recorder is built on it.
RecordMenu::RecordMenu(Emulator& emulator, QAction& sound_item, QAction& face_item,
                       QWidget* dialog_parent)
    : emulator_(emulator),
      sound_item_(sound_item),
      face_item_(face_item),
      dialog_parent_(dialog_parent),
      face_source_(std::make_unique<LcdFaceSource>(emulator.machine().lcd())),
      sound_(std::make_unique<SoundRecorder>(emulator.machine(), emulator.run(), emulator.disk())),
      face_(std::make_unique<FaceRecorder>(emulator.machine(), emulator.run(), emulator.disk(),
                                           *face_source_)) {
  sound_item_.setCheckable(true);
  face_item_.setCheckable(true);
  // At a refresh point of a run: the recording has stopped, the run goes on.
  sound_->SetErrorHandler([this](const std::string& text) {
    sound_item_.setChecked(false);
    emulator_.messages().Error(text);
  });
  face_->SetErrorHandler([this](const std::string& text) {
    face_item_.setChecked(false);
    emulator_.messages().Error(text);
  });
}

// The recordings end before their face source goes.
RecordMenu::~RecordMenu() {
  face_.reset();
  sound_.reset();
}

void RecordMenu::ToggleSound() { Toggle(*sound_, sound_item_, kSoundRequest); }

void RecordMenu::ToggleFace() { Toggle(*face_, face_item_, kFaceRequest); }

void RecordMenu::StopAll() {
  // Neither recorder is asked whether it is recording, so Stop has to work on an idle one too.
  Stop(*sound_, sound_item_);
  Stop(*face_, face_item_);
}

void RecordMenu::Toggle(Recorder& recorder, QAction& item, const SaveFileRequest& request) {
  if (recorder.recording()) {
    Stop(recorder, item);
    return;
  }
  // Opening the menu has paused the watch already; a command from elsewhere
  // pauses it too, so the recording starts where the watch stands.
  emulator_.run().Pause();
  SaveFileRequest ask = request;
  // Both items share directory_, so a face dialog opens where the last sound file was chosen.
  ask.directory = directory_;
  const std::string file = ChooseFileToSave(dialog_parent_, ask);
  if (!file.empty()) {
    // Kept even if the start below fails: "/a/b.wav" leaves "/a".
    directory_ = QFileInfo(QString::fromStdString(file)).absolutePath().toStdString();
    const std::string error = recorder.Start(file);
    if (!error.empty()) emulator_.messages().Error(error);
  }
  // Qt flips the mark of a checkable item on the click itself; after a cancelled dialog or a
  // failed start this takes it off again.
  item.setChecked(recorder.recording());
}

void RecordMenu::Stop(Recorder& recorder, QAction& item) {
  const std::string error = recorder.Stop();
  item.setChecked(false);
  if (!error.empty()) emulator_.messages().Error(error);
}

}  // namespace orvane
