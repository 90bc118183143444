// A key and a mouse button pressed on the X server, as a player presses them, reach the actions of the shipped
// controls through SDL's own state: xdotool presses them through XTest on this program's window.
#include <SDL.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "base/leak_check_pause.h"
#include "core/controls.h"
#include "core/input_devices.h"
#include "core/resource_locator.h"
#include "platform/window_services.h"

extern char** environ;

namespace karvossa {
namespace {

class SdlInputDevicesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const LeakCheckPause libraryStartUp;
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
    ASSERT_NE(SDL_SetVideoMode(320, 240, 0, SDL_OPENGL), nullptr) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }

  void SetUp() override {
    resourceLocator.clear();
    addSearchRoot("Data");
    controls_.loadDefaults();
    resourceLocator.clear();
  }

  // xdotool on this window, run to its end.
  static void act(const std::vector<std::string>& commands) {
    std::vector<std::string> words = {"xdotool", "windowfocus", "--sync", std::to_string(gameWindowId())};
    words.insert(words.end(), commands.begin(), commands.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t tool = 0;
    ASSERT_EQ(posix_spawnp(&tool, "xdotool", nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    waitpid(tool, &status, 0);
    ASSERT_EQ(status, 0) << "xdotool failed";
  }
  // Polls as the World does, after SDL has taken the server's events, until the action is held as wanted (or a
  // few seconds have passed).
  bool heldAfterEvents(const InputAction& action, bool held) {
    for (int tries = 0; tries < 500; ++tries) {
      SDL_PumpEvents();
      controls_.update(1.0f / 30);
      if (action.isHeld() == held) return true;
      SDL_Delay(10);
    }
    return false;
  }

  Controls controls_;
};

TEST_F(SdlInputDevicesTest, AKeyAndAButtonHeldOnTheServerHoldTheirActions) {
  // The pointer over the window first, so that the server gives the window its buttons.
  const std::string window = std::to_string(gameWindowId());
  struct Case {
    const char* what;
    const InputAction& action;
    std::vector<std::string> press, release;
  };
  const Case cases[] = {
      {"Space fires", controls_.fire, {"keydown", "space"}, {"keyup", "space"}},
      {"Tab boosts", controls_.boost, {"keydown", "Tab"}, {"keyup", "Tab"}},
      {"the right button is Special",
       controls_.special,
       {"mousemove", "--window", window, "20", "20", "mousedown", "3"},
       {"mouseup", "3"}},
      {"the left button fires",
       controls_.fire,
       {"mousemove", "--window", window, "20", "20", "mousedown", "1"},
       {"mouseup", "1"}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(heldAfterEvents(c.action, false)) << c.what;
    ASSERT_NO_FATAL_FAILURE(act(c.press));
    EXPECT_TRUE(heldAfterEvents(c.action, true)) << c.what;
    ASSERT_NO_FATAL_FAILURE(act(c.release));
    EXPECT_TRUE(heldAfterEvents(c.action, false)) << c.what << ", let go";
  }
}

TEST_F(SdlInputDevicesTest, WHeldOnTheServerStepsTheThrottle) {
  ASSERT_NO_FATAL_FAILURE(act({"keydown", "w"}));
  bool stepping = false;
  for (int tries = 0; tries < 500 && !stepping; ++tries) {
    SDL_PumpEvents();
    controls_.update(1.0f / 30);
    stepping = controls_.throttle.delta > 0;
    if (!stepping) SDL_Delay(10);
  }
  ASSERT_NO_FATAL_FAILURE(act({"keyup", "w"}));
  ASSERT_TRUE(stepping);
  EXPECT_FLOAT_EQ(controls_.throttle.delta, 1.0f / 30);
  EXPECT_FLOAT_EQ(controls_.throttle.heldDelta, 1.0f / 30) << "a held key is a rate";
}

}  // namespace
}  // namespace karvossa
