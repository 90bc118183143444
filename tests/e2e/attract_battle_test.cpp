// The attract battle behind the first screen of the real game: it is entered at start-up, its ships fly in
// front of the backdrop in the screenshot, and the game still stops cleanly; and the same program run through
// its own loop in one process, with leak checking on, stops on SIGTERM with nothing leaked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "game_session.h"

namespace karvossa::e2e {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

constexpr auto kExitLimit = 60s;
// A lit metal hull, grey under white light, fills a block of the frame; the backdrop's stars are points, its
// nebulas dim and its planets tinted.
bool isHullGrey(const uint8_t* p) {
  const int low = std::min({p[0], p[1], p[2]});
  const int high = std::max({p[0], p[1], p[2]});
  return brightness(p) > 150 && high - low < 40;
}

bool showsAHull(Picture& shot) {
  constexpr int kBlock = 16;
  for (int top = 0; top + kBlock <= shot.height; top += kBlock / 2) {
    for (int left = 0; left + kBlock <= shot.width; left += kBlock / 2) {
      const int lit = countPixels(shot, left, top, left + kBlock, top + kBlock, isHullGrey);
      if (lit >= kBlock * kBlock * 3 / 4) return true;
    }
  }
  return false;
}

TEST(AttractBattle, RunsBehindTheFirstScreenWithItsShipsInFrontOfTheBackdrop) {
  GameDirectory directory;
  GameProcess game(directory);
  const unsigned long window = waitForWindow("Karvossa", kGameStartLimit);
  ASSERT_NE(window, 0u) << game.errorOutput();
  // The squads leave the carrier over the first seconds; the showcase's camera moves between the ships, so a
  // few shots are taken.
  std::this_thread::sleep_for(10s);
  bool hull = false;
  for (int shot = 1; shot <= 4 && !hull; ++shot) {
    Picture picture = takeScreenshot(directory, window, kGameStartLimit);
    ASSERT_GT(picture.width, 0);
    hull = showsAHull(picture);
    if (hull || shot == 1) savePicture(picture, KARVOSSA_GAME_DIR "/attract_battle.png");
    if (!hull) std::this_thread::sleep_for(3s);
  }
  EXPECT_TRUE(hull) << "no ship in the shots; see attract_battle.png";

  game.terminate();
  EXPECT_EQ(game.waitForExit(kExitLimit), 0);
  // The battle's batch load brings the ships' pictures from their archive before start-up completes.
  const std::string log = directory.read("run.log");
  const size_t ships = log.find("Opening resource file \"Data/Images/Ships.box\"");
  ASSERT_NE(ships, std::string::npos) << log;
  const size_t loaded = log.find("] Load complete\n", ships);
  EXPECT_LT(loaded, log.find("] Startup complete\n")) << log;
}

TEST(AttractBattle, TheProgramsOwnLoopStopsOnSigtermWithNothingLeaked) {
  GameDirectory directory;
  GameProcess game(directory, {}, {KARVOSSA_SOAK_DRIVER, "10"});
  const unsigned long window = waitForWindow("Karvossa", kGameStartLimit);
  ASSERT_NE(window, 0u) << game.errorOutput();
  // SIGTERM's quit is taken by the loop, which a game still starting has not reached: the screenshot shows it runs.
  ASSERT_GT(takeScreenshot(directory, window, kGameStartLimit).width, 0) << game.errorOutput();
  std::this_thread::sleep_for(10s);
  ASSERT_TRUE(game.isRunning()) << game.errorOutput();
  game.terminate();
  EXPECT_EQ(game.waitForExit(kExitLimit), 0) << game.errorOutput();
  EXPECT_THAT(game.errorOutput(), ::testing::Not(HasSubstr("LeakSanitizer")));
}

}  // namespace
}  // namespace karvossa::e2e
