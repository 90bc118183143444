// The real game under the test display: window, screenshot key, clean stop, run log, settings, the single
// instance and the refusal of a driver without a required feature.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <regex>

#include "game_session.h"

namespace karvossa::e2e {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr auto kProgramExitLimit = 30s;

// Input sent the moment the window maps races SDL's own focus handling (a key press then repeats), so the
// tests let the game settle first.
void letTheGameSettle() { std::this_thread::sleep_for(1500ms); }

uint32_t little32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

// The positions of the status lines, each of which must carry a time stamp.
std::vector<size_t> statusLinePositions(const std::string& log, const std::vector<std::string>& lines) {
  std::vector<size_t> positions;
  for (const std::string& text : lines) {
    std::smatch match;
    const std::regex line("(^|\n)\\[[ 12]\\d:[0-5]\\d:[0-5]\\d\\] " + text + "\n");
    positions.push_back(std::regex_search(log, match, line) ? match.position(0) : std::string::npos);
  }
  return positions;
}

TEST(Game, OpensItsWindowTakesAScreenshotAndStopsCleanlyOnSigterm) {
  GameDirectory directory;
  const std::string originalSettings = directory.read("settings.cfg");
  GameProcess game(directory);
  const unsigned long window = waitForWindow("Karvossa", kGameStartLimit);
  ASSERT_NE(window, 0u) << game.errorOutput();
  const WindowInfo info = windowInfo(window);
  EXPECT_EQ(info.width, 640);
  EXPECT_EQ(info.height, 480);
  EXPECT_TRUE(info.viewable);

  ASSERT_GT(takeScreenshot(directory, window, kGameStartLimit).width, 0)
      << game.errorOutput() << directory.read("run.log");
  const std::string bmp = directory.read("ScreenShot1.bmp");
  EXPECT_EQ(bmp.size(), 54u + 640 * 480 * 3);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(little32(bmp, 18), 640u);
  EXPECT_EQ(little32(bmp, 22), 480u);
  EXPECT_EQ(bmp[28], 24);
  // Behind the menus the sky of the attract battle: stars and tinted nebulas, not a black frame.
  Picture shot = screenshotPicture(bmp);
  ASSERT_EQ(shot.width, 640);
  savePicture(shot, KARVOSSA_GAME_DIR "/start_screen.png");
  int lit = 0;
  int tinted = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const uint8_t* p = shot.at(x, y);
      lit += p[0] + p[1] + p[2] > 30;
      tinted += std::abs(p[0] - p[2]) > 8;
    }
  }
  EXPECT_GT(lit, 640 * 480 / 50);
  EXPECT_GT(tinted, 640 * 480 / 100);

  game.terminate();
  EXPECT_EQ(game.waitForExit(kProgramExitLimit), 0);

  const std::string log = directory.read("run.log");
  const std::vector<size_t> at =
      statusLinePositions(log, {"Started Karvossa 2\\.1", "Startup complete", "Exiting\\.\\.\\.", "Exit"});
  for (size_t position : at) ASSERT_NE(position, std::string::npos) << log;
  EXPECT_LT(at[0], at[1]);
  EXPECT_LT(at[1], at[2]);
  EXPECT_LT(at[2], at[3]);

  const std::string settings = directory.read("settings.cfg");
  EXPECT_NE(settings, originalSettings);
  EXPECT_THAT(settings, StartsWith("# Game configuation.  Edit at your own peril.\n\n"));
  EXPECT_THAT(settings, HasSubstr("Ren.FullScreen = no\n"));
  EXPECT_THAT(settings, HasSubstr("Ren.WindowedSize.x = 640\n"));
  EXPECT_THAT(settings, HasSubstr("Ren.Bump = yes\n"));
}

// A second copy in the same folder on the same display: under the same private runtime directory, or under
// another (a start from su, sudo or ssh), which only the game folder's lock shares with the first.
struct SecondStart {
  const char* name;
  bool ownRuntimeDirectory;
};

class SecondStartTest : public ::testing::TestWithParam<SecondStart> {};

TEST_P(SecondStartTest, RaisesTheRunningCopyAndLeavesItsLogAlone) {
  GameDirectory directory;
  GameProcess first(directory);
  const unsigned long window = waitForWindow("Karvossa", kGameStartLimit);
  ASSERT_NE(window, 0u) << first.errorOutput();
  letTheGameSettle();
  runCommand({"xdotool", "windowunmap", "--sync", std::to_string(window)});
  ASSERT_FALSE(windowInfo(window).viewable);

  testing::ScratchDirectory runtime;  // made 0700, as a session's runtime directory is
  std::vector<std::string> environment;
  if (GetParam().ownRuntimeDirectory) environment.push_back("XDG_RUNTIME_DIR=" + runtime.path());
  GameProcess second(directory, environment);
  EXPECT_EQ(second.waitForExit(20s), 0) << "the second copy runs on";
  EXPECT_EQ(findWindows("Karvossa").size(), 1u);
  EXPECT_TRUE(eventually([&] { return windowInfo(window).viewable; }, kGameStartLimit)) << first.errorOutput();

  first.terminate();
  EXPECT_EQ(first.waitForExit(kProgramExitLimit), 0);
  const std::string log = directory.read("run.log");
  EXPECT_EQ(log.find('\0'), std::string::npos) << "the log was truncated under the running copy";
  const std::vector<size_t> at = statusLinePositions(log, {"Started Karvossa 2\\.1", "Exit"});
  EXPECT_NE(at[0], std::string::npos) << log;
  EXPECT_NE(at[1], std::string::npos) << log;
  EXPECT_EQ(log.find("Started Karvossa"), log.rfind("Started Karvossa"));
}

INSTANTIATE_TEST_SUITE_P(Table, SecondStartTest,
                         ::testing::Values(SecondStart{"SameRuntimeDirectory", false},
                                           SecondStart{"AnotherRuntimeDirectory", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Mesa hides the three texture-rectangle extensions as asked, while hiding multitexture, cube maps or dot3 takes
// other extensions with them: the refusal order and bump mapping are tested on probed capabilities instead.
TEST(Game, ADriverWithoutTextureRectanglesGetsTheWarningBoxAndExit255) {
  GameDirectory directory;
  GameProcess game(
      directory,
      {"MESA_EXTENSION_OVERRIDE=-GL_NV_texture_rectangle -GL_EXT_texture_rectangle -GL_ARB_texture_rectangle"});
  constexpr const char* kSorry =
      "Karvossa: Sorry, you must have a OpenGL video card with texture rectangle support to play this game.";
  // The text reaches stderr with the box; by then the game window is closed and the box is the only
  // window of that title.
  ASSERT_TRUE(eventually([&] { return game.errorOutput().find(kSorry) != std::string::npos; }, kGameStartLimit))
      << game.errorOutput();
  ASSERT_NE(waitForWindow("Karvossa", 20s), 0u);
  EXPECT_TRUE(game.isRunning()) << "the box waits for the user";
  ASSERT_TRUE(eventually(
      [&] {
        for (unsigned long window : findWindows("Karvossa")) pressKey(window, "Return");
        return !game.isRunning();
      },
      20s));
  EXPECT_EQ(game.waitForExit(kProgramExitLimit), 255);
  EXPECT_THAT(directory.read("run.log"), HasSubstr(std::string("ERROR: ") + kSorry));
}

}  // namespace
}  // namespace karvossa::e2e
