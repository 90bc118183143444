#include <gtest/gtest.h>

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "base/leak_check_pause.h"
#include "platform/released_key_repeat_filter.h"
#include "platform/window_services.h"

extern char** environ;

namespace karvossa {
namespace {

// The game's window with its key handling: Unicode translation and a key repeat of 500 ms, then every 30 ms.
class ReleasedKeyRepeatTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const LeakCheckPause libraryStartUp;
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
    ASSERT_NE(SDL_SetVideoMode(320, 240, 0, SDL_OPENGL), nullptr) << SDL_GetError();
    SDL_EnableUNICODE(1);
    SDL_EnableKeyRepeat(500, 30);
  }
  static void TearDownTestSuite() { SDL_Quit(); }

  // Starts xdotool on the window with the given commands.
  pid_t startTyping(const std::vector<std::string>& commands) {
    std::vector<std::string> words = {"xdotool", "windowfocus", "--sync", std::to_string(gameWindowId())};
    words.insert(words.end(), commands.begin(), commands.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t typist = 0;
    EXPECT_EQ(posix_spawnp(&typist, "xdotool", nullptr, nullptr, argv.data(), environ), 0);
    return typist;
  }

  // One frame of the game's loop: the queue emptied through the filter, the presses of Down that pass counted.
  void takeQueuedKeys() {
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1)
      if (!filter_.drops(event) && event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_DOWN) ++downs_;
  }

  ReleasedKeyRepeatFilter filter_;
  int downs_ = 0;
};

TEST_F(ReleasedKeyRepeatTest, ATapTakenInOneFrameIsOnePressAndAHeldKeyStillRepeats) {
  takeQueuedKeys();
  int status = 0;
  // A tap, both its press and its release in the queue before the game's next frame; then slow frames, the
  // slowest longer than the repeat's delay, so that each of them would take a repeat.
  struct SlowFrames {
    int count;
    Uint32 milliseconds;
  };
  for (const SlowFrames frames : {SlowFrames{15, 100}, SlowFrames{4, 700}}) {
    downs_ = 0;
    const pid_t tap = startTyping({"keydown", "Down", "keyup", "Down"});
    waitpid(tap, &status, 0);
    ASSERT_EQ(status, 0) << "xdotool failed";
    SDL_Delay(300);
    for (int frame = 0; frame < frames.count; ++frame) {
      takeQueuedKeys();
      SDL_Delay(frames.milliseconds);
    }
    EXPECT_EQ(downs_, 1) << "frames of " << frames.milliseconds << " ms";
  }

  // Held for most of a second while the game's frames come quickly: the key repeats from half a second on.
  downs_ = 0;
  const pid_t hold = startTyping({"keydown", "Down", "sleep", "0.9", "keyup", "Down"});
  while (waitpid(hold, &status, WNOHANG) == 0) {
    takeQueuedKeys();
    SDL_Delay(10);
  }
  ASSERT_EQ(status, 0) << "xdotool failed";
  for (int frame = 0; frame < 20; ++frame) {
    takeQueuedKeys();
    SDL_Delay(10);
  }
  EXPECT_GT(downs_, 2);
}

}  // namespace
}  // namespace karvossa
