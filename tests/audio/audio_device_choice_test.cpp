// The choice of the sound device at start-up and in the options, on OpenAL Soft's null output: the wanted one,
// else the one in Audio.Device, else the default one, and the batch load of the sounds after every opening.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_system.h"
#include "core/settings.h"
#include "tests/audio/audio_fixture.h"

namespace karvossa::testing {
namespace {

class AudioDeviceChoiceTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    audioSystem.setResourceHooks([this] { ++soundsLost; }, [this] { ++batchLoads; });
  }
  int soundsLost = 0;
  int batchLoads = 0;
};

TEST_F(AudioDeviceChoiceTest, TheNullOutputIsListedAfterDefault) {
  ASSERT_GE(audioSystem.listDevices(), 2);
  EXPECT_EQ(audioSystem.deviceNames()[0], "Default");
  const size_t listed = audioSystem.deviceNames().size();
  audioSystem.listDevices();
  EXPECT_EQ(audioSystem.deviceNames().size(), listed) << "built once";
}

TEST_F(AudioDeviceChoiceTest, AFailedChoiceFallsBackToTheStoredDeviceThenToTheDefault) {
  audioSystem.listDevices();
  const std::string real = audioSystem.deviceNames()[1];
  struct Case {
    const char* what;
    std::string stored, wanted;
    std::string storedAfter;
    std::vector<std::string> lines;  // in this order in the log
  };
  const Case cases[] = {
      {"the wanted one opens", "Default", real, real, {"OpenAL device: "}},
      {"the stored one",
       real,
       "Bogus",
       real,
       {"Could not open OpenAL device \"Bogus\"", "OpenAL: Trying \"" + real + "\" device.", "OpenAL device: "}},
      {"the default one",
       "Gone",
       "Bogus",
       "",
       {"Could not open OpenAL device \"Bogus\"", "OpenAL: Trying \"Gone\" device.",
        "Could not open OpenAL device \"Gone\"", "OpenAL: Trying default device.", "OpenAL device: "}},
      {"the stored one is the wanted one",
       "Bogus",
       "Bogus",
       "",
       {"Could not open OpenAL device \"Bogus\"", "OpenAL: Trying default device.", "OpenAL device: "}},
  };
  for (const Case& c : cases) {
    audioSystem.shutdown();
    settings.audioDevice = c.stored;
    batchLoads = 0;
    const size_t before = logText().size();
    selectAudioDevice(c.wanted);
    EXPECT_TRUE(audioSystem.isDeviceOpen()) << c.what;
    EXPECT_EQ(settings.audioDevice, c.storedAfter) << c.what;
    EXPECT_EQ(batchLoads, 1) << c.what;
    size_t at = before;
    for (const std::string& line : c.lines) {
      at = logText().find(line, at);
      ASSERT_NE(at, std::string::npos) << c.what << ": " << line << "\n" << logText().substr(before);
    }
  }
}

TEST_F(AudioDeviceChoiceTest, TheOpenDeviceChosenAgainIsLeftAsItIs) {
  audioSystem.listDevices();
  const std::string real = audioSystem.deviceNames()[1];
  selectAudioDevice(real);
  ASSERT_EQ(settings.audioDevice, real);
  soundsLost = batchLoads = 0;
  const size_t before = logText().size();
  selectAudioDevice(real);
  EXPECT_EQ(soundsLost, 0);
  EXPECT_EQ(batchLoads, 0);
  EXPECT_EQ(logText().size(), before) << "nothing reopened";
  // Another choice closes the device first: its sounds are lost, then loaded again into the new one.
  selectAudioDevice("Default");
  EXPECT_EQ(soundsLost, 1);
  EXPECT_EQ(batchLoads, 1);
  EXPECT_EQ(settings.audioDevice, "Default");
}

}  // namespace
}  // namespace karvossa::testing
