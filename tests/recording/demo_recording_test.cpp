// Ten seconds of the demo firmware's chronograph recorded as an animated GIF:
// a frame at the start and one at every refresh point of the run loop (the
// hundredths change at each), each delay the emulated time the frame shows,
// and every frame the face as --lcd-png paints it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "devices/display/buttons.h"
#include "devices/display/face_geometry.h"
#include "devices/display/face_painter.h"
#include "devices/display/lcd.h"
#include "recording/face_recorder.h"
#include "recording/lcd_face_source.h"
#include "tests/recording/recorded_files.h"
#include "tests/support/run_rig.h"

namespace orvane {
namespace {

struct DemoRig : testing::RunRig {
  DemoRig() {
    std::ifstream in(ORVANE_DEMO_ROM, std::ios::binary);
    const std::string rom((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(rom.empty());
    std::copy(rom.begin(), rom.end(), t.machine().bus().WritableRom().begin());
    t.machine().ResetMachine();
  }
  void RunFor(double ms) {
    run.SetTimeLimit(t.state().time_ms + ms);
    run.Run();
  }
  void Tap(WatchButton button) {
    PressButton(t.machine().ports(), button);
    RunFor(100);
    ReleaseButton(t.machine().ports(), button);
    RunFor(200);
  }
};

// At each refresh point, after the recorder: the time and the face, and the
// end of the recording once ten seconds are recorded.
struct Watcher : RunListener {
  bool WantsRefreshPoints() const override { return true; }
  void RunEnded() override {}
  Watcher(DemoRig& r, FaceRecorder& f) : rig(r), recorder(f), start_ms(r.t.state().time_ms) {}
  void AtRefreshPoint() override {
    Lcd& lcd = rig.t.machine().lcd();
    lcd.RefreshDisplay();
    times.push_back(rig.t.state().time_ms);
    faces.push_back(lcd.shadow());
    if (times.size() == kPictured) picture = FacePngBytes(lcd);
    if (times.back() - start_ms >= 10000) {
      EXPECT_EQ(recorder.Stop(), "");
      rig.run.Pause();
    }
  }
  static constexpr size_t kPictured = 128;
  DemoRig& rig;
  FaceRecorder& recorder;
  double start_ms;
  std::vector<double> times;
  std::vector<std::array<uint8_t, kShadowSize>> faces;
  std::string picture;
};

TEST(DemoRecordingTest, TenSecondsOfTheChronograph) {
  DemoRig r;
  r.Tap(kButtonMode);
  r.Tap(kButtonStart);
  LcdFaceSource face(r.t.machine().lcd());
  FaceRecorder recorder(r.t.machine(), r.run, r.t.disk(), face);
  const std::string file = r.t.dir().File("chrono.gif");
  // Started between runs, as from the menu with the watch paused.
  ASSERT_EQ(recorder.Start(file), "");
  Watcher watcher(r, recorder);
  r.t.machine().lcd().RefreshDisplay();
  const std::array<uint8_t, kShadowSize> first_face = r.t.machine().lcd().shadow();
  r.run.AddListener(&watcher);
  r.RunFor(20000);
  ASSERT_FALSE(recorder.recording());
  const size_t points = watcher.times.size();
  ASSERT_GT(points, 250u);  // a point every 37.853 ms or a little more
  ASSERT_LT(points, 270u);
  // The chronograph runs: every point shows a new face.
  ASSERT_NE(watcher.faces[0], first_face);
  for (size_t i = 1; i < points; ++i) ASSERT_NE(watcher.faces[i], watcher.faces[i - 1]) << i;

  const testing::GifFile gif = testing::ReadGif(r.t.dir().Read("chrono.gif"));
  ASSERT_TRUE(gif.valid);
  EXPECT_TRUE(gif.loops_for_ever);
  EXPECT_EQ(gif.width, kPanelWidth);
  EXPECT_EQ(gif.height, kPanelHeight);
  // The first face, one per point, and the last shown for a hundredth.
  ASSERT_EQ(gif.delays.size(), points + 1);
  ASSERT_EQ(gif.frames.size(), points + 1);
  auto hundredths = [&](double time_ms) {
    return static_cast<int>(std::floor((time_ms - watcher.start_ms) / 10));
  };
  std::vector<int> expected;
  for (size_t i = 0; i < points; ++i) {
    expected.push_back(hundredths(watcher.times[i]) -
                       (i == 0 ? 0 : hundredths(watcher.times[i - 1])));
  }
  expected.push_back(1);
  EXPECT_EQ(gif.delays, expected);

  // Frame k is the face at point k; the file's frames hold only what changed.
  const QImage png = testing::PngImage(watcher.picture);
  ASSERT_EQ(png.size(), QSize(kPanelWidth, kPanelHeight));
  EXPECT_EQ(gif.frames[Watcher::kPictured], png);
  EXPECT_NE(gif.frames[Watcher::kPictured - 1], png);
}

}  // namespace
}  // namespace orvane
