// The menu music asked for in a drawing program that opened no audio device: the track is read, nothing streams,
// and the program ends cleanly under the leak checker (the test runs in a process of its own).
#include <gtest/gtest.h>

#include "audio/audio_system.h"
#include "audio/music_tracks.h"
#include "core/resource_locator.h"
#include "tests/support/test_window.h"

namespace karvossa {
namespace {

TEST(MenuMusicWithoutDevice, ReadsTheTrackAndStreamsNothing) {
  testing::openTestWindowOnce(640, 480);
  resourceLocator.clear();
  addSearchRoot(KARVOSSA_GAME_DIR "/Data");
  musicMode = MusicMode::Silence;
  setMusicMode(MusicMode::Menu);
  EXPECT_TRUE(musicFile.holdsBytes());
  EXPECT_FALSE(audioSystem.isDeviceOpen());
  EXPECT_EQ(audioSystem.musicStream(), nullptr);
  audioSystem.update();
  EXPECT_EQ(audioSystem.music(), &musicFile);
}

}  // namespace
}  // namespace karvossa
