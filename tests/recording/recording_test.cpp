// The recorders on a small machine: their files, their errors, and how the
// emulated time becomes samples and delays.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "devices/buzzer/buzzer.h"
#include "recording/face_recorder.h"
#include "recording/gif_library.h"
#include "recording/sndfile_library.h"
#include "recording/sound_recorder.h"
#include "tests/recording/recorded_files.h"
#include "tests/support/run_rig.h"

namespace orvane {
namespace {

using testing::ReadGif;
using testing::ReadWav;
using testing::RunRig;

constexpr const char* kIdle = ".org 0\n.dw start\n.org 0x100\nstart: NOP\n       JRS start\n";

// A face of one colour that the test picks, or of noise that no encoder can
// squeeze (a new picture at every look).
struct FakeFace : FaceSource {
  bool Changed() override { return noise || colour != taken; }
  void Take(FacePicture& picture) override {
    picture.width = noise ? 297 : 8;
    picture.height = noise ? 173 : 4;
    picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
    for (uint8_t& byte : picture.rgb) {
      seed = seed * 1103515245 + 12345;
      byte = noise ? static_cast<uint8_t>(seed >> 16) : colour;
    }
    taken = colour;
  }
  bool noise = false;
  uint8_t colour = 0;
  int taken = -1;
  uint32_t seed = 1;
};

struct Rig : RunRig {
  Rig() : RunRig(kIdle) {}
  void RunTo(double ms) {
    run.SetTimeLimit(ms);
    run.Run();
  }
  FakeFace face;
  SoundRecorder sound{t.machine(), run, t.disk()};
  FaceRecorder gif{t.machine(), run, t.disk(), face};
};

// The temporary files of the save path start with a dot.
bool NoTemporaryFiles(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string()[0] == '.') return false;
  }
  return true;
}

TEST(RecordingTest, AnEncoderThatCannotBeLoadedStartsNothing) {
  Rig r;
  SndfileLibrary no_sndfile("libsndfile-not-here.so.1");
  GifLibrary no_gif("libgif-not-here.so.7");
  SoundRecorder sound(r.t.machine(), r.run, r.t.disk(), &no_sndfile);
  FaceRecorder gif(r.t.machine(), r.run, r.t.disk(), r.face, &no_gif);
  const std::pair<Recorder*, std::string> cases[] = {
      {&sound, "libsndfile-not-here.so.1"},
      {&gif, "libgif-not-here.so.7"},
  };
  for (const auto& [recorder, library] : cases) {
    const std::string file = r.t.dir().File("rec");
    const std::string error = recorder->Start(file);
    EXPECT_EQ(error.rfind("Could not write " + file + ": Could not load " + library + ": ", 0), 0u)
        << error;
    EXPECT_FALSE(recorder->recording());
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(r.run.has_listeners());
  }
}

// The recording stops at the refresh point where a write failed, the run goes
// on, and the file is left as it was before the recording.
TEST(RecordingTest, AWriteErrorStopsTheRecordingAndTheRunGoesOn) {
  Rig r;
  r.face.noise = true;
  for (Recorder* recorder : {static_cast<Recorder*>(&r.sound), static_cast<Recorder*>(&r.gif)}) {
    const std::string file = r.t.dir().File("rec");
    r.t.dir().Write("rec", "the old file");
    std::vector<std::string> errors;
    recorder->SetErrorHandler([&](const std::string& text) { errors.push_back(text); });
    r.t.disk().FailWritesAfter(1000);
    ASSERT_EQ(recorder->Start(file), "");
    const double end = r.t.state().time_ms + 3000;
    r.RunTo(end);
    EXPECT_EQ(errors,
              std::vector<std::string>{"Could not write " + file + ": no space left on device"});
    EXPECT_FALSE(recorder->recording());
    EXPECT_FALSE(r.run.has_listeners());
    EXPECT_GE(r.t.state().time_ms, end);
    EXPECT_EQ(recorder->Stop(), "");
    EXPECT_EQ(r.t.dir().Read("rec"), "the old file");
    EXPECT_TRUE(NoTemporaryFiles(r.t.dir().path()));
    r.t.disk().FailWritesAfter(SIZE_MAX);
  }
}

// 44.1 samples per ms of emulated time, whatever the run: a level held from
// before the start is silence, and after a reset the samples go on from the
// new time.
TEST(RecordingTest, TheSamplesFollowTheEmulatedTime) {
  Rig r;
  r.t.Sfr(0xFF78) |= 1;  // the buzzer's output high, and the buzzer off
  const std::string file = r.t.dir().File("rec.wav");
  ASSERT_EQ(r.sound.Start(file), "");
  r.RunTo(300);
  ASSERT_EQ(r.sound.Stop(), "");
  testing::WavFile wav = ReadWav(r.t.dir().Read("rec.wav"));
  ASSERT_TRUE(wav.valid);
  // The run ends at the first tick at or past 300 ms.
  EXPECT_EQ(wav.samples.size(), 300 * 441 / 10 + 1);
  EXPECT_EQ(std::count(wav.samples.begin(), wav.samples.end(), static_cast<char>(128)),
            static_cast<ptrdiff_t>(wav.samples.size()));

  ASSERT_EQ(r.sound.Start(file), "");
  r.RunTo(600);
  r.t.machine().ResetMachine();
  r.RunTo(200);
  ASSERT_EQ(r.sound.Stop(), "");
  wav = ReadWav(r.t.dir().Read("rec.wav"));
  ASSERT_TRUE(wav.valid);
  // What ran between the last refresh point and the reset is left out.
  EXPECT_GE(wav.samples.size(), (500 - kRefreshIntervalMs - 4) * 44.1);
  EXPECT_LE(wav.samples.size(), 500 * 44.1 + 2);
}

// Each frame's delay is its time in hundredths, the remainder carried: a face
// shown for less than the hundredth it would get is left out, one shown past
// GIF's longest delay goes on in a frame of one pixel, and time set back or
// jumped forward adds nothing.
TEST(RecordingTest, FrameDelaysAddUpToTheRecordedTime) {
  Rig r;
  r.t.state().time_ms = 1000;
  const std::string file = r.t.dir().File("rec.gif");
  r.face.colour = 'A';
  ASSERT_EQ(r.gif.Start(file), "");
  struct Look {
    double time_ms;
    uint8_t colour;
  };
  std::vector<Look> looks = {{1040, 'B'}, {1045, 'C'}, {1078, 'D'}};
  for (int k = 1; k <= 12; ++k) looks.push_back({1078 + k * 58340.0, 'D'});  // 700 s in all
  looks.push_back({701158, 'E'});
  looks.push_back({100, 'E'});     // set back: a reset, a loaded state
  looks.push_back({130, 'F'});     // 30 ms later
  looks.push_back({120130, 'F'});  // a jump forward
  looks.push_back({120155, 'G'});  // 25 ms later
  for (const Look& look : looks) {
    r.t.state().time_ms = look.time_ms;
    r.face.colour = look.colour;
    r.run.TellRefreshPoint();
  }
  ASSERT_EQ(r.gif.Stop(), "");

  const testing::GifFile gif = ReadGif(r.t.dir().Read("rec.gif"));
  ASSERT_TRUE(gif.valid);
  EXPECT_TRUE(gif.loops_for_ever);
  EXPECT_EQ(gif.delays, (std::vector<int>{4, 3, 65535, 4473, 3, 3, 1}));
  EXPECT_EQ(gif.disposals, std::vector<int>(7, DISPOSE_DO_NOT));
  ASSERT_EQ(gif.frames.size(), 7u);
  const char shown[] = "ACDDEFG";
  for (size_t i = 0; i < gif.frames.size(); ++i) {
    const QImage& frame = gif.frames[i];
    ASSERT_EQ(frame.size(), QSize(8, 4));
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 8; ++x) {
        ASSERT_EQ(frame.pixel(x, y), qRgb(shown[i], shown[i], shown[i])) << i;
      }
    }
  }
}

}  // namespace
}  // namespace orvane
