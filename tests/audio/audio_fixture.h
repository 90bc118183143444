// Tests of the audio system on OpenAL Soft's null output (ALSOFT_DRIVERS=null): the global audioSystem opened
// on the default device with a chosen source count, sound buffers filled with a generated tone, and a scratch
// directory as the only search root.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_system.h"
#include "audio/sound_buffer.h"
#include "tests/support/file_fixtures.h"

namespace karvossa::testing {

// The scheduler's clock, set by the tests.
extern uint32_t fakeTicks;

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Reopens the device with this many sources (the first becomes the music source).
  void openWithSources(int count);
  void put(const std::string& name, const std::vector<uint8_t>& bytes) const;
  std::string logText() const { return logLines_.text(); }
  // Runs updates until the voice has no source (at most a few seconds of real time).
  void updateUntilStopped(const Voice* voice);
  int playingCount() const;
  // A sound buffer holding a mono 16-bit tone of the given length, kept until the device closes.
  SoundBuffer* makeTone(float seconds);

  ScratchDirectory root_;
  LogCapture logLines_;
  std::vector<std::unique_ptr<SoundBuffer>> tones_;
};

}  // namespace karvossa::testing
