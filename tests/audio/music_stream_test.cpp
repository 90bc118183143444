/*
 * Plays small Ogg files, generated in memory, through the global audioSystem and checks the
 * stream, its OpenAL source and the log. The helpers at the top encode, chain and damage such
 * files and query the source; two tests without a device cover the memory cursor and the decoder's
 * error texts. Playback runs in real time, so a state that needs sound to be heard is polled with
 * eventually, and one that must hold at once is checked directly. The audio system keeps a pointer
 * to the track it was given, so a test with a local MemoryFile hands over another track or null
 * before the file goes out of scope.
 */
#include "audio/music_stream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "audio/memory_cursor.h"
#include "audio/memory_file.h"
#include "base/leak_check_pause.h"
#include "tests/audio/audio_fixture.h"
#include "tools/datakit/formats/ogg_writer.h"

namespace karvossa::testing {
namespace {

using ::testing::HasSubstr;

// Stereo with the same tone on both sides: i / 2 gives the two interleaved samples of a frame one
// phase.
std::vector<uint8_t> oggTone(float seconds) {
  const int rate = 22050;
  std::vector<float> samples(static_cast<size_t>(seconds * rate) * 2);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * std::sin(0.02f * static_cast<float>(i / 2));
  return encodeOggVorbis(samples, 2, rate, 0.1f);
}

// A quiet tone of every channel, in its own serial number so that such files can be chained.
std::vector<uint8_t> oggOf(int channels, int rate, int frames, uint32_t serial = 1) {
  // Interleaved samples: 2000 frames of 6 channels make 12000 floats.
  std::vector<float> samples(static_cast<size_t>(frames) * static_cast<size_t>(channels));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.2f * std::sin(0.03f * static_cast<float>(i));
  // libvorbisenc keeps a block of its own set-up for more than two channels.
  const LeakCheckPause encoderSetUp;
  return encodeOggVorbis(samples, channels, rate, 0.1f, serial);
}

// Ogg files simply joined end to end form a chained one, whose links need different serial
// numbers.
std::vector<uint8_t> chained(std::vector<uint8_t> first, const std::vector<uint8_t>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The Ogg file without its first page that starts past the fraction of its bytes: the decoder meets a hole
// there, while the file still opens (its last page is kept).
std::vector<uint8_t> withPageCutOut(const std::vector<uint8_t>& ogg, float fraction) {
  // An Ogg page is a 27-byte header whose last byte counts the segments, a table with one length
  // byte for each, then the data. Two segments of 255 and 10 bytes make 27 + 2 + 265 = 294.
  const auto pageLength = [&](size_t at) {
    const size_t segments = ogg[at + 26];
    size_t length = 27 + segments;
    for (size_t i = 0; i < segments; ++i) length += ogg[at + 27 + i];
    return length;
  };
  // Walks from page to page, so that the cut falls on page boundaries, and stops at the last page
  // at the latest.
  size_t at = 0;
  while (at + pageLength(at) < ogg.size() && at < fraction * static_cast<float>(ogg.size())) at += pageLength(at);
  EXPECT_LT(at + pageLength(at), ogg.size()) << "the cut page is not the last";
  std::vector<uint8_t> cut(ogg.begin(), ogg.begin() + static_cast<std::ptrdiff_t>(at));
  // The later pages keep their sequence numbers, and the jump in these is what shows the decoder a
  // hole.
  cut.insert(cut.end(), ogg.begin() + static_cast<std::ptrdiff_t>(at + pageLength(at)), ogg.end());
  return cut;
}

ALint sourceState(ALint source) {
  ALint state = 0;
  alGetSourcei(static_cast<ALuint>(source), AL_SOURCE_STATE, &state);
  return state;
}

// Starts from -1, which is no valid gain, so a failed query cannot pass for silence.
float sourceGain(ALint source) {
  float gain = -1;
  alGetSourcef(static_cast<ALuint>(source), AL_GAIN, &gain);
  return gain;
}

// Polls (real time, at most five seconds) until the condition holds.
template <class Condition>
bool eventually(Condition condition) {
  for (int i = 0; i < 500; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // One more look, for a condition that came true during the last sleep.
  return condition();
}

TEST(MemoryCursor, ReadsWholeItemsAndNeverLeavesItsBytes) {
  const uint8_t bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  MemoryCursor cursor;
  cursor.attach(bytes, bytes + 10);
  uint8_t out[10] = {};
  // Three items of four bytes are asked for and ten bytes are there: two items are copied, the
  // cursor stops at 8 and the last two bytes stay unread.
  EXPECT_EQ(memoryRead(out, 4, 3, &cursor), 2u) << "two whole items of four bytes are left";
  EXPECT_EQ(memoryTell(&cursor), 8);
  EXPECT_EQ(memorySeek(&cursor, 0, SEEK_END), 0);
  EXPECT_EQ(memoryRead(out, 1, 5, &cursor), 0u);
  // One byte before the start, one past the end and an unknown origin are each refused; the end
  // itself, 10, is a valid position.
  EXPECT_EQ(memorySeek(&cursor, -11, SEEK_END), -1);
  EXPECT_EQ(memorySeek(&cursor, 1, SEEK_END), -1);
  EXPECT_EQ(memorySeek(&cursor, 3, 7), -1);
  EXPECT_EQ(memoryTell(&cursor), 10) << "a refused seek leaves the cursor";
  // Back from 10 to 6, so the next byte read is 6.
  EXPECT_EQ(memorySeek(&cursor, -4, SEEK_CUR), 0);
  EXPECT_EQ(memoryRead(out, 2, 1, &cursor), 1u);
  EXPECT_EQ(out[0], 6);
  memoryClose(&cursor);
  EXPECT_EQ(memoryRead(out, 1, 1, &cursor), 0u);
}

// Codes without a text of their own keep their number in the message, with different wording for
// negative and positive ones.
TEST(OggErrorText, NamesTheDecodersCodes) {
  EXPECT_EQ(oggErrorText(0), "No error");
  EXPECT_EQ(oggErrorText(-132), "Bitstream is not Vorbis data.");
  EXPECT_EQ(oggErrorText(-131), "Invalid argment");
  EXPECT_EQ(oggErrorText(-5), "Unknown Ogg Vorbis error (-5)");
  EXPECT_EQ(oggErrorText(3), "Success (3)");
}

class MusicStreaming : public AudioTest {
 protected:
  // The base set-up comes first, since it makes the scratch directory the search root that load
  // looks in.
  void SetUp() override {
    AudioTest::SetUp();
    put("track.ogg", oggTone(0.4f));
    ASSERT_TRUE(track_.load("track.ogg"));
  }
  // Valid only while a stream exists: there is none at volume 0 or on a device without sources.
  const MusicStream& stream() const { return *audioSystem.musicStream(); }

  MemoryFile track_;
};

TEST_F(MusicStreaming, ALoopingTrackPlaysOnPastItsEnd) {
  audioSystem.playMusic(&track_, true);
  // Three times the track's 0.4 seconds. No update is called meanwhile, so the refills must not
  // depend on the frame loop.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  EXPECT_EQ(stream().state(), StreamState::Playing);
  EXPECT_EQ(sourceState(audioSystem.musicSource()), AL_PLAYING);
  ALint queued = 0;
  alGetSourcei(static_cast<ALuint>(audioSystem.musicSource()), AL_BUFFERS_QUEUED, &queued);
  EXPECT_EQ(queued, MusicStream::kBufferCount) << "the refills keep the queue full";
}

TEST_F(MusicStreaming, ATrackThatDoesNotLoopStopsTheSourceAtItsEnd) {
  audioSystem.playMusic(&track_, false);
  EXPECT_TRUE(eventually([&] { return stream().state() == StreamState::Stopped; }));
  EXPECT_TRUE(eventually([&] { return sourceState(audioSystem.musicSource()) == AL_STOPPED; }));
}

// Reads either queue counter; -1 marks a query that failed.
ALint sourceQueue(ALint source, ALenum which) {
  ALint count = -1;
  alGetSourcei(static_cast<ALuint>(source), which, &count);
  return count;
}

// A mono tone at 22050 Hz is 44100 bytes a second, so the seven buffers hold some 2.6 seconds of it.
TEST_F(MusicStreaming, ATrackThatDoesNotLoopCountsAsEndedOnlyWhenItsQueueHasPlayed) {
  // Half a second is 22050 bytes and fits in the queue at the start; four seconds are 176400 bytes
  // and need refills. The end must be judged alike in both.
  const struct {
    const char* name;
    int frames;
  } cases[] = {
      {"shorter than the queue", 22050 / 2},
      {"longer than the queue", 22050 * 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    put("once.ogg", oggOf(1, 22050, c.frames));
    MemoryFile once;
    ASSERT_TRUE(once.load("once.ogg"));
    ASSERT_TRUE(audioSystem.playMusic(&once, false));
    const ALint source = audioSystem.musicSource();
    EXPECT_EQ(stream().state(), StreamState::Playing) << "its buffers are still to be heard";
    EXPECT_GT(sourceQueue(source, AL_BUFFERS_QUEUED), sourceQueue(source, AL_BUFFERS_PROCESSED));
    ASSERT_TRUE(eventually([&] { return stream().state() == StreamState::Stopped; }));
    EXPECT_EQ(sourceState(source), AL_STOPPED);
    EXPECT_EQ(sourceQueue(source, AL_BUFFERS_QUEUED), 0) << "every buffer was played before the end";
    // The source must let go of the track before the next round destroys it.
    audioSystem.playMusic(nullptr, true);
  }
}

// The one-second track is decoded whole at the start, so the stop comes while its buffers are
// still queued. The checks don't poll: the queue must be empty as soon as the call returns.
TEST_F(MusicStreaming, StopEndsATrackAtOnceWhileItsLastBuffersPlay) {
  put("once.ogg", oggOf(1, 22050, 22050));
  MemoryFile once;
  ASSERT_TRUE(once.load("once.ogg"));
  ASSERT_TRUE(audioSystem.playMusic(&once, false));
  audioSystem.playMusic(nullptr, true);
  EXPECT_EQ(stream().state(), StreamState::Stopped);
  EXPECT_EQ(sourceState(audioSystem.musicSource()), AL_STOPPED);
  EXPECT_EQ(sourceQueue(audioSystem.musicSource(), AL_BUFFERS_QUEUED), 0);
}

TEST_F(MusicStreaming, PauseLetsTheQueueRunOutAndResumeGoesOn) {
  audioSystem.playMusic(&track_, true);
  audioSystem.pauseAll(true);
  EXPECT_EQ(stream().state(), StreamState::Paused);
  // Some 1.3 seconds of stereo may still be queued, hence the wait. Any state but playing will do.
  EXPECT_TRUE(eventually([&] { return sourceState(audioSystem.musicSource()) != AL_PLAYING; }));
  audioSystem.pauseAll(false);
  EXPECT_EQ(stream().state(), StreamState::Playing);
  EXPECT_TRUE(eventually([&] { return sourceState(audioSystem.musicSource()) == AL_PLAYING; }));
}

TEST_F(MusicStreaming, VolumeAndFadeSetTheMusicGain) {
  audioSystem.playMusic(&track_, true);
  audioSystem.update();
  EXPECT_FLOAT_EQ(sourceGain(audioSystem.musicSource()), 0.9999f);
  // Fades to silence with no duration, so the next update already shows gain 0. Playing the track
  // again must undo the fade.
  audioSystem.fadeMusic(0, 0);
  audioSystem.update();
  EXPECT_EQ(sourceGain(audioSystem.musicSource()), 0);
  audioSystem.playMusic(&track_, true);
  audioSystem.update();
  EXPECT_FLOAT_EQ(sourceGain(audioSystem.musicSource()), 0.9999f);

  // Volume 0 removes the stream but not the stored track, so raising the volume can make a new
  // one. The gain of 0.5 is expected without an update.
  audioSystem.setMusicVolume(0);
  EXPECT_EQ(audioSystem.musicStream(), nullptr);
  audioSystem.setMusicVolume(0.5f);
  ASSERT_NE(audioSystem.musicStream(), nullptr);
  EXPECT_EQ(stream().state(), StreamState::Playing);
  EXPECT_FLOAT_EQ(sourceGain(audioSystem.musicSource()), 0.5f);
}

// The bytes in all of the device's buffers.
long bufferedBytes() {
  // Tries each low buffer name, and names not in use add nothing. Sounds would count too, so
  // callers compare with a total taken earlier.
  long total = 0;
  for (ALuint name = 1; name < 1024; ++name) {
    ALint size = 0;
    if (alIsBuffer(name)) alGetBufferi(name, AL_SIZE, &size);
    total += size;
  }
  return total;
}

// A track shorter than the queue is decoded whole when it starts, into buffers that leave the queue as they
// are heard. The stream's buffers are made with it, so what they hold is what it decoded from where it began.
TEST_F(MusicStreaming, TheVolumeRaisedFromZeroStartsTheTrackAgainFromItsBeginning) {
  // One second of mono 16-bit sound, 44100 bytes. A buffer holds about 16 kB, so two are filled
  // and a third takes the rest.
  const int frames = 22050;
  const long trackBytes = 2 * frames;
  put("short.ogg", oggOf(1, 22050, frames));
  MemoryFile once;
  ASSERT_TRUE(once.load("short.ogg"));
  const long before = bufferedBytes();
  ASSERT_TRUE(audioSystem.playMusic(&once, false));
  const ALint source = audioSystem.musicSource();
  EXPECT_EQ(bufferedBytes() - before, trackBytes);
  EXPECT_EQ(sourceQueue(source, AL_BUFFERS_QUEUED), 3);
  // Once a buffer has been heard, a stream that went on from there would decode less than the
  // whole track, which the byte count below would show.
  ASSERT_TRUE(eventually([&] { return sourceQueue(source, AL_BUFFERS_QUEUED) < 3; })) << "a buffer was heard";

  audioSystem.setMusicVolume(0);
  EXPECT_EQ(bufferedBytes(), before) << "the stream's buffers went with it";
  audioSystem.setMusicVolume(0.5f);
  ASSERT_NE(audioSystem.musicStream(), nullptr);
  EXPECT_EQ(bufferedBytes() - before, trackBytes);
  EXPECT_EQ(sourceQueue(source, AL_BUFFERS_QUEUED), 3);
  EXPECT_EQ(sourceState(source), AL_PLAYING);
  audioSystem.playMusic(nullptr, true);
}

// Every way of starting the stored track again meets the same bytes: none lets the error out or logs it again.
TEST_F(MusicStreaming, ATrackThatIsNotVorbisIsLoggedOnceAndLeavesSilence) {
  MemoryFile junk;
  std::vector<uint8_t> bytes(5000, 0x42);
  std::copy_n("OggS", 4, bytes.begin());  // past the first look, which reads no further
  put("junk.ogg", bytes);
  ASSERT_TRUE(junk.load("junk.ogg"));
  int pendingLoads = 0;
  // Counts the batch loads that follow a device opening. The first opening was in the set-up,
  // before this hook, so only the device change below counts.
  audioSystem.setResourceHooks(nullptr, [&] { ++pendingLoads; });
  ASSERT_NO_THROW(audioSystem.playMusic(&junk, true));
  struct Restart {
    const char* name;
    std::function<void()> run;
  };
  const Restart restarts[] = {
      {"the volume raised from 0", [] { audioSystem.setMusicVolume(0), audioSystem.setMusicVolume(0.5f); }},
      {"a device change", [] { audioSystem.shutdown(), selectAudioDevice("Default"); }},
      {"frame updates", [] { audioSystem.update(), audioSystem.update(); }},
  };
  for (const Restart& restart : restarts) ASSERT_NO_THROW(restart.run()) << restart.name;
  EXPECT_EQ(pendingLoads, 1) << "the device change still loads the sounds";
  const std::string text = logText();
  EXPECT_THAT(text, HasSubstr("ERROR: Could not play music \"junk.ogg\": Bitstream is not Vorbis data."));
  // The first and the last match are at the same place, so the message is there exactly once.
  EXPECT_EQ(text.find("Could not play music"), text.rfind("Could not play music"));
  // A refused track must not keep a good one from playing.
  audioSystem.playMusic(&track_, true);
  EXPECT_EQ(stream().state(), StreamState::Playing);
}

TEST_F(MusicStreaming, AHoleLaterInTheStreamEndsItsThreadAndTheUpdateSaysSoOnce) {
  // Of eight seconds, the hole comes at about 3.2, well past the 1.3 or so that the queue holds.
  // The start therefore succeeds, and only a later refill meets the damage.
  put("damaged.ogg", withPageCutOut(oggTone(8), 0.4f));
  MemoryFile damaged;
  ASSERT_TRUE(damaged.load("damaged.ogg"));
  ASSERT_NO_THROW(audioSystem.playMusic(&damaged, true)) << "the first buffers decode";
  EXPECT_TRUE(eventually([&] { return sourceState(audioSystem.musicSource()) == AL_STOPPED; }));
  EXPECT_EQ(stream().state(), StreamState::Playing) << "so a playlist does not move on";
  // The second update must not report the same error again.
  audioSystem.update();
  audioSystem.update();
  const std::string text = logText();
  EXPECT_THAT(text, HasSubstr("Music stream stopped: Interruption in Vorbis bitstream."));
  EXPECT_EQ(text.find("Music stream stopped: "), text.rfind("Music stream stopped: "));
  // Closing the device must also work for a stream whose thread has already ended.
  audioSystem.shutdown();
  EXPECT_EQ(audioSystem.musicStream(), nullptr);
}

TEST_F(MusicStreaming, ATrackPlaysOnlyInOneFormatOfMonoOrStereo) {
  const char* const moreChannels = ": only mono and stereo are played";
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string refusal;  // empty: plays
  } cases[] = {
      {"mono.ogg", oggOf(1, 22050, 2000), ""},
      {"stereo.ogg", oggOf(2, 44100, 2000), ""},
      {"three.ogg", oggOf(3, 44100, 2000), std::string("3 channels") + moreChannels},
      {"six.ogg", oggOf(6, 48000, 2000), std::string("6 channels") + moreChannels},
      {"chained.ogg", chained(oggOf(1, 22050, 2000), oggOf(3, 44100, 2000, 2)),
       std::string("3 channels") + moreChannels},
      {"same.ogg", chained(oggOf(2, 44100, 2000), oggOf(2, 44100, 2000, 2)), ""},
      {"wider.ogg", chained(oggOf(1, 22050, 2000), oggOf(2, 22050, 2000, 2)),
       "link 2 is 2 channels at 22050 Hz after 1 channel at 22050 Hz: a track plays in one format"},
      {"faster.ogg", chained(oggOf(2, 22050, 2000), oggOf(2, 44100, 2000, 2)),
       "link 2 is 2 channels at 44100 Hz after 2 channels at 22050 Hz: a track plays in one format"},
  };
  // The result and the log must agree: a refused track returns false and names its reason, a
  // playable one returns true and logs no refusal.
  for (const auto& c : cases) {
    put(c.name, c.bytes);
    MemoryFile track;
    ASSERT_TRUE(track.load(c.name));
    EXPECT_EQ(audioSystem.playMusic(&track, true), c.refusal.empty()) << c.name;
    const std::string refusal = std::string("Could not play music \"") + c.name + "\": ";
    const size_t said = logText().find(refusal);
    EXPECT_EQ(said != std::string::npos, !c.refusal.empty()) << logText();
    if (!c.refusal.empty()) {
      // Finding the full message at the same position shows that the reason follows the file name
      // directly.
      EXPECT_EQ(logText().find(refusal + c.refusal), said) << logText();
    }
    audioSystem.playMusic(nullptr, true);
  }
}

TEST_F(MusicStreaming, ADeviceWithoutSourcesOnlyStoresTheTrack) {
  // With no source to take for music, musicSource() is -1 and playing only remembers the track.
  // Reopening with 8 sources then starts it without another playMusic call.
  openWithSources(0);
  EXPECT_EQ(audioSystem.musicSource(), -1);
  audioSystem.playMusic(&track_, true);
  EXPECT_EQ(audioSystem.musicStream(), nullptr);
  openWithSources(8);
  ASSERT_NE(audioSystem.musicStream(), nullptr) << "the track starts when a device opens";
  EXPECT_EQ(stream().state(), StreamState::Playing);
}

}  // namespace
}  // namespace karvossa::testing
