// File > Record sound... and Record face...: check items that ask for a file
// and start, stop on a second choice, stop on Exit, and take their mark off
// when a write fails during a run.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <string>

#include "machine/machine.h"
#include "tests/recording/recorded_files.h"
#include "tests/ui/gui_fixture.h"
#include "ui/main_window.h"

namespace orvane {
namespace {

using testing::GuiFixture;

// Answers the next file dialog, after checking that it is the recording's.
void AnswerRecordDialog(const QString& title, const QString& filter, const QString& suffix,
                        const std::string& file) {
  QTimer::singleShot(0, [=] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), title);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->nameFilters(), (QStringList{filter, "All files (*.*)"}));
    EXPECT_EQ(dialog->defaultSuffix(), suffix);
    dialog->selectFile(QString::fromStdString(file));
    QMetaObject::invokeMethod(dialog, "accept");
  });
}

void RunFor(TFMain& m, Machine& machine, double ms) {
  m.run_control().SetTimeLimit(machine.state().time_ms + ms);
  m.DoCommand(Command::kRun);
}

TEST(RecordMenuTest, RecordingsStartFromTheMenuAndStopOnASecondChoiceOrOnExit) {
  GuiFixture f;
  f.Start();
  f.messages().errors.clear();  // no labels.cfg
  TFMain& m = f.main();
  m.run_control().SetRealTime(false);
  QAction& sound = *m.menus().record_sound;
  QAction& face = *m.menus().record_face;

  // Chosen from the menu during a run: opening the menu pauses the watch,
  // and the recording starts where it stands.
  QMenu* file_menu = m.menus().top_menus[0];
  QTimer::singleShot(50, [&] {
    QTest::mouseClick(m.menuBar(), Qt::LeftButton, {},
                      m.menuBar()->actionGeometry(file_menu->menuAction()).center());
  });
  m.DoCommand(Command::kRun);
  file_menu->hide();
  ASSERT_FALSE(m.run_control().running());
  AnswerRecordDialog("Record sound", "WAV sound (*.wav)", "wav", f.dir().File("sound"));
  sound.trigger();
  EXPECT_TRUE(sound.isChecked());
  AnswerRecordDialog("Record face", "GIF picture (*.gif)", "gif", f.dir().File("face"));
  face.trigger();
  EXPECT_TRUE(face.isChecked());
  EXPECT_FALSE(std::filesystem::exists(f.dir().File("sound.wav")));

  RunFor(m, f.machine(), 500);
  sound.trigger();  // stops, without asking
  EXPECT_FALSE(sound.isChecked());
  const testing::WavFile wav = testing::ReadWav(f.dir().Read("sound.wav"));
  ASSERT_TRUE(wav.valid);
  EXPECT_NEAR(static_cast<double>(wav.samples.size()), 500 * 44.1, 2);

  RunFor(m, f.machine(), 100);
  m.DoCommand(Command::kExit);
  EXPECT_FALSE(face.isChecked());
  const testing::GifFile gif = testing::ReadGif(f.dir().Read("face.gif"));
  ASSERT_TRUE(gif.valid);
  ASSERT_FALSE(gif.frames.empty());
  EXPECT_TRUE(f.messages().errors.empty());
}

TEST(RecordMenuTest, AWriteErrorDuringARunTakesTheMarkOffAndSaysSo) {
  GuiFixture f;
  f.Start();
  f.messages().errors.clear();  // no labels.cfg
  TFMain& m = f.main();
  m.run_control().SetRealTime(false);
  const std::string file = f.dir().File("sound.wav");
  AnswerRecordDialog("Record sound", "WAV sound (*.wav)", "wav", file);
  m.DoCommand(Command::kRecordSound);
  ASSERT_TRUE(m.menus().record_sound->isChecked());
  f.disk().FailWritesAfter(1000);
  const double end = f.machine().state().time_ms + 3000;
  RunFor(m, f.machine(), 3000);
  EXPECT_EQ(f.messages().errors,
            std::vector<std::string>{"Could not write " + file + ": no space left on device"});
  EXPECT_FALSE(m.menus().record_sound->isChecked());
  EXPECT_GE(f.machine().state().time_ms, end);  // the run went on
  EXPECT_FALSE(std::filesystem::exists(file));

  // Cancelling the dialog starts nothing.
  f.disk().FailWritesAfter(SIZE_MAX);
  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      QMetaObject::invokeMethod(dialog, "reject");
    }
  });
  m.DoCommand(Command::kRecordSound);
  EXPECT_FALSE(m.menus().record_sound->isChecked());
}

}  // namespace
}  // namespace orvane
