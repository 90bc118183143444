// The real game in a window whose size changes under it, as a tiling window manager does: the screenshot holds
// the whole window at its new size.
#include <gtest/gtest.h>

#include "game_session.h"

namespace karvossa::e2e {
namespace {

using namespace std::chrono_literals;

constexpr auto kResizedStartLimit = 300s;
constexpr auto kStepLimit = 60s;
constexpr auto kResizedExitLimit = 30s;

class WindowSizeTest : public ::testing::Test {
 protected:
  bool windowBecomes(int width, int height) {
    return eventually(
        [&] {
          const std::vector<unsigned long> windows = findWindows("Karvossa");
          if (windows.empty()) return false;
          window_ = windows.front();
          const WindowInfo info = windowInfo(window_);
          return info.width == width && info.height == height;
        },
        kStepLimit);
  }

  GameDirectory directory_;
  unsigned long window_ = 0;
};

TEST_F(WindowSizeTest, AResizedWindowIsScreenshotWhole) {
  GameProcess game(directory_);
  window_ = waitForWindow("Karvossa", kResizedStartLimit);
  ASSERT_NE(window_, 0u) << game.errorOutput();
  std::this_thread::sleep_for(20s);
  runCommand({"xdotool", "windowsize", "--sync", std::to_string(window_), "960", "540"});
  ASSERT_TRUE(windowBecomes(960, 540));
  std::this_thread::sleep_for(3s);
  Picture shot = takeScreenshot(directory_, window_, kResizedStartLimit);
  EXPECT_EQ(shot.width, 960);
  EXPECT_EQ(shot.height, 540);
  if (shot.width > 0) savePicture(shot, KARVOSSA_GAME_DIR "/resized_window.png");
  game.terminate();
  EXPECT_EQ(game.waitForExit(kResizedExitLimit), 0) << game.errorOutput();
}

}  // namespace
}  // namespace karvossa::e2e
