// What settings.cfg asks of the window and the display refuses: the window opens anyway, the key given up is
// named, and what was obtained goes back into the settings, so that the next start opens at once.
#include <GL/gl.h>
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/leak_check_pause.h"
#include "core/settings.h"
#include "render/window.h"
#include "tests/support/file_fixtures.h"

namespace karvossa {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// One start of the game's window: SDL up, the window opened from the settings, SDL down.
std::string startWindow(std::string& logged) {
  {
    const LeakCheckPause libraryStartUp;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return SDL_GetError();
  }
  testing::LogCapture log;
  const std::string missing = openWindow();
  logged = log.text();
  quitVideo();
  return missing;
}

TEST(WindowSettings, ARefusedDepthOrSampleCountIsGivenUpByNameAndTheNextStartOpensAtOnce) {
  struct Case {
    const char* lines;
    const char* namedKey;  // in the first start's warning; none: nothing is refused
    int depthBits;         // kept for the next start
    int antialias;
  };
  // This display offers a 24-bit depth buffer, 4 samples, and drops a sample count it has not.
  const Case cases[] = {
      {"Ren.BitsDepth = 99\n", "Ren.BitsDepth", 24, 0},
      {"Ren.BitsDepth = 99\nRen.Antialias = 4\n", "Ren.BitsDepth", 24, 4},
      {"Ren.Antialias = 1000\n", nullptr, 0, 0},
  };
  testing::ScratchDirectory scratch;
  const std::string path = scratch.at("settings.cfg");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    testing::writeBytes(path, std::string("Ren.FullScreen = no\n") + c.lines);
    settings.setDefaults();
    loadSettings(path);
    std::string logged;
    ASSERT_EQ(startWindow(logged), "") << logged;
    if (c.namedKey) {
      EXPECT_THAT(logged, HasSubstr(std::string("(") + c.namedKey + " in settings.cfg)"));
    }
    EXPECT_THAT(logged, Not(HasSubstr("Ren.WindowedSize")));
    saveSettings(path);
    const std::string saved = testing::readBytes(path);
    EXPECT_THAT(saved, HasSubstr("Ren.BitsDepth = " + std::to_string(c.depthBits) + "\n"));
    EXPECT_THAT(saved, HasSubstr("Ren.Antialias = " + std::to_string(c.antialias) + "\n"));

    settings.setDefaults();
    loadSettings(path);
    ASSERT_EQ(startWindow(logged), "") << logged;
    EXPECT_THAT(logged, Not(HasSubstr("refused")));
  }
  settings.setDefaults();
}

}  // namespace
}  // namespace karvossa
