// File > "Record sound..." and "Record face...": check items, each marked
// while its recording runs. Choosing one that is off asks for a file and
// starts recording into it; opening the menu paused the watch, so the
// recording starts with the watch paused and follows it from its next run.
// Choosing it again stops the recording and puts the file in place; Exit
// stops both. A write error during a run stops that recording, takes its
// mark off and says "Could not write " + the file; the run goes on.
#pragma once

#include <memory>
#include <string>

class QAction;
class QWidget;

namespace orvane {

class Emulator;
class FaceRecorder;
class LcdFaceSource;
class Recorder;
class SoundRecorder;
struct SaveFileRequest;

class RecordMenu {
 public:
  RecordMenu(Emulator& emulator, QAction& sound_item, QAction& face_item, QWidget* dialog_parent);
  ~RecordMenu();
  RecordMenu(const RecordMenu&) = delete;
  RecordMenu& operator=(const RecordMenu&) = delete;

  // The items' commands.
  void ToggleSound();
  void ToggleFace();
  // Both recordings end, their files put in place.
  void StopAll();

  SoundRecorder& sound() { return *sound_; }
  FaceRecorder& face() { return *face_; }

 private:
  void Toggle(Recorder& recorder, QAction& item, const SaveFileRequest& request);
  void Stop(Recorder& recorder, QAction& item);

  Emulator& emulator_;
  QAction& sound_item_;
  QAction& face_item_;
  QWidget* dialog_parent_;
  std::unique_ptr<LcdFaceSource> face_source_;
  std::unique_ptr<SoundRecorder> sound_;
  std::unique_ptr<FaceRecorder> face_;
  std::string directory_;  // where the last file was chosen
};

}  // namespace orvane
