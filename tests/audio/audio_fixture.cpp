/*
 * Opens the global audioSystem for each test and puts it back afterwards, so that no test sees
 * another's track, volumes, hooks or search roots. Time has two sides here: the device plays in
 * real time, while the scheduler reads fakeTicks, which moves only when a test moves it.
 */
#include "tests/audio/audio_fixture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "core/resource_locator.h"
#include "core/settings.h"

namespace karvossa::testing {

uint32_t fakeTicks = 100000;

SoundBuffer* AudioTest::makeTone(float seconds) {
  // Held by pointer, so a returned buffer keeps its address while the vector grows.
  tones_.push_back(std::make_unique<SoundBuffer>());
  SoundBuffer* buffer = tones_.back().get();
  const int rate = 22050;
  std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(8000 * std::sin(0.05 * i));
  ALuint id = 0;
  alGenBuffers(1, &id);
  alBufferData(id, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * 2), rate);
  buffer->id = static_cast<int32_t>(id);
  return buffer;
}

void AudioTest::SetUp() {
  settings.setDefaults();
  resourceLocator.clear();
  addSearchRoot(root_.path());
  audioSystem.setTickSource([] { return fakeTicks; });
  openWithSources(64);
}

// Voices stop before the tones they play are freed, and the track is dropped before the device
// closes.
void AudioTest::TearDown() {
  audioSystem.stopAll();
  tones_.clear();
  audioSystem.playMusic(nullptr, true);
  audioSystem.shutdown();
  audioSystem.setMusicVolume(1.0f);
  audioSystem.setEffectsVolume(1.0f);
  audioSystem.setListener(Vector3(), Vector3(), Matrix3());
  audioSystem.setTickSource(nullptr);
  audioSystem.setResourceHooks(nullptr, nullptr);
  resourceLocator.clear();
}

void AudioTest::openWithSources(int count) {
  // Set before the opening, which takes its source count from the settings.
  settings.maxChannels = static_cast<float>(count);
  ASSERT_TRUE(audioSystem.openDevice("")) << "needs ALSOFT_DRIVERS=null";
}

void AudioTest::put(const std::string& name, const std::vector<uint8_t>& bytes) const {
  writeBytes(root_.at(name), std::string(bytes.begin(), bytes.end()));
}

void AudioTest::updateUntilStopped(const Voice* voice) {
  // Sleeps and advances the fake clock by the same 10 ms, for 400 rounds or 4 seconds at most.
  for (int i = 0; i < 400 && voice->holdsSource(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    fakeTicks += 10;
    audioSystem.update();
  }
}

int AudioTest::playingCount() const { return static_cast<int>(audioSystem.activeVoices().size()); }

}  // namespace karvossa::testing
