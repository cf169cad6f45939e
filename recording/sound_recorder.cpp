/*
 * Turns the buzzer's level changes into 8-bit samples and hands them to libsndfile, which writes
 * the WAV file through callbacks on the StreamedFile. While a recording is open the buzzer's
 * changes gather in changes_; CatchUp replays them through the synth at each refresh point and at
 * the end, then goes on to the machine's present time. Samples collect in buffer_, which is
 * written when full and once more at the end.
 */
#include "recording/sound_recorder.h"

#include <cstdio>
#include <span>

#include "machine/machine.h"
#include "platform/file_system.h"
#include "recording/sndfile_library.h"

namespace orvane {

namespace {

// Room for a pass of the run loop's changes several times over, so that the
// buzzer's copy does not grow on the hot path in a run.
constexpr size_t kChangesReserved = 16384;

StreamedFile& Stream(void* user_data) { return *static_cast<StreamedFile*>(user_data); }

// libsndfile writes through the streamed file: the header first, the samples
// as they come, and the header's sizes again as the file closes.
sf_count_t StreamLength(void* user_data) {
  return static_cast<sf_count_t>(Stream(user_data).size());
}

sf_count_t StreamSeek(sf_count_t offset, int whence, void* user_data) {
  StreamedFile& stream = Stream(user_data);
  const sf_count_t base = whence == SEEK_CUR   ? static_cast<sf_count_t>(stream.position())
                          : whence == SEEK_END ? static_cast<sf_count_t>(stream.size())
                                               : 0;
  // The sum is tested while still signed: position 10 with offset -20 gives -10, which as a
  // uint64_t would be a huge position.
  if (base + offset < 0 || !stream.Seek(static_cast<uint64_t>(base + offset))) return -1;
  return base + offset;
}

// A file being written is not read back.
sf_count_t StreamRead(void*, sf_count_t, void*) { return 0; }

sf_count_t StreamWrite(const void* bytes, sf_count_t count, void* user_data) {
  return Stream(user_data).Write(bytes, static_cast<size_t>(count)) ? count : 0;
}

sf_count_t StreamTell(void* user_data) {
  return static_cast<sf_count_t>(Stream(user_data).position());
}

SF_VIRTUAL_IO kStreamIo = {StreamLength, StreamSeek, StreamRead, StreamWrite, StreamTell};

}  // namespace

SoundRecorder::SoundRecorder(Machine& machine, RunControl& run, FileSystem& disk,
                             SndfileLibrary* library)
    : Recorder(run, disk), machine_(machine), library_(library ? *library : HostSndfile()) {}

SoundRecorder::~SoundRecorder() { StopSilently(); }

bool SoundRecorder::Load(std::string& reason) {
  if (library_.Load()) return true;
  reason = library_.error();
  return false;
}

bool SoundRecorder::Begin(StreamedFile& stream, std::string& reason) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(kSamplesPerMs * 1000);
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
  sound_file_ = library_.open_virtual(&kStreamIo, SFM_WRITE, &info, &stream);
  if (sound_file_ == nullptr) {
    reason = library_.strerror(nullptr);
    return false;
  }
  const StateBlock& s = machine_.state();
  // Bit 0 of the register gives the starting level, 0 or 255, since a level set before the
  // recording is not among the copied changes.
  synth_.Restart(s.time_ms, (s.sfr[kSfrBuzzerOutput] & 1) * 255);
  buffered_ = 0;
  samples_ = 0;
  changes_.clear();
  changes_.reserve(kChangesReserved);
  machine_.buzzer().CopyEventsTo(&changes_);
  return true;
}

bool SoundRecorder::Continue(std::string& reason) { return CatchUp(reason); }

bool SoundRecorder::End(std::string& reason) {
  // Whatever fails here, the buzzer is detached and the file closed. sound_file_ is then null, so
  // the Discard that Recorder::Fail calls next does not close it twice.
  const bool caught_up = CatchUp(reason) && WriteBuffer(reason);
  machine_.buzzer().CopyEventsTo(nullptr);
  // Closing writes the header's sizes.
  const int closed = library_.close(sound_file_);
  sound_file_ = nullptr;
  if (!caught_up) return false;
  if (closed != 0) {
    reason = "the sound library could not finish the file";
    return false;
  }
  return true;
}

void SoundRecorder::Discard() {
  machine_.buzzer().CopyEventsTo(nullptr);
  changes_.clear();
  if (sound_file_ != nullptr) library_.close(sound_file_);
  sound_file_ = nullptr;
}

bool SoundRecorder::CatchUp(std::string& reason) {
  // A new level holds from its own time on, so the samples before it are made with the old level
  // first.
  for (const BuzzerEvent& change : changes_) {
    if (change.time_jump) {
      // What was made before stays; the samples go on from the new time.
      synth_.MoveTo(change.time_ms);
    } else if (!MakeUntil(change.time_ms, reason)) {
      return false;
    }
    synth_.SetLevel(change.level);
  }
  changes_.clear();
  return MakeUntil(machine_.state().time_ms, reason);
}

bool SoundRecorder::MakeUntil(double time_ms, std::string& reason) {
  // With the next sample due at 1000 ms, a target of 61001 ms is skipped to without samples; 61000
  // ms is still filled.
  if (time_ms - synth_.next_time_ms() > kLongestStepMs) {
    synth_.MoveTo(time_ms);
    return true;
  }
  for (;;) {
    const std::span<uint8_t> room = std::span(buffer_).subspan(buffered_);
    // There is always room here, as a full buffer is written out before the loop goes round or the
    // method returns. With 4000 bytes buffered, 96 fit: fewer made means time_ms is reached, while
    // exactly 96 may leave more to make.
    const int made = synth_.MakeUntil(time_ms, room);
    buffered_ += made;
    samples_ += made;
    if (made < static_cast<int>(room.size())) return true;
    if (!WriteBuffer(reason)) return false;
  }
}

bool SoundRecorder::WriteBuffer(std::string& reason) {
  if (buffered_ == 0) return true;
  // One mono 8-bit sample is one byte, so the count of samples serves as the byte count.
  const sf_count_t written = library_.write_raw(sound_file_, buffer_.data(), buffered_);
  const bool ok = written == buffered_;
  buffered_ = 0;
  if (!ok) reason = library_.strerror(sound_file_);
  return ok;
}

}  // namespace orvane
