// The real game in a window whose size changes under it, as a tiling window manager does, and switched to
// fullscreen and back: the screenshot holds the whole window at its new size, and the menus take clicks where
// they are laid out for the size the window has. Every step waits for what the game shows or writes.
#include <X11/Xlib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "game_session.h"
#include "ui/menu_layout.h"

namespace karvossa::e2e {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

constexpr auto kResizedStartLimit = 300s;
constexpr auto kResizedStepLimit = 120s;
constexpr auto kResizedExitLimit = 60s;

// Points inside the menu items the test clicks, in the 1024 x 768 UI space the menus are laid out in (the row
// step of the stacked buttons is 1.3 lines of the 27-pixel large font).
constexpr int kRowStep = 27 * 13 / 10;
// The main menu's Settings: two rows above the bottom-left corner of the menu area.
constexpr Vector2i kSettings{menuArea.x0 + 20, menuArea.y1 - 2 * kRowStep - 12};
// The settings menu's Video: centred, two rows above the middle of the menu area.
constexpr Vector2i kVideo{(menuArea.x0 + menuArea.x1) / 2, (menuArea.y0 + menuArea.y1) / 2 - 2 * kRowStep};
// The Video page's check boxes: row r of the panel, its box at the label column.
constexpr Vector2i checkBoxOfRow(int row) {
  return {menuColumn.x + rowInset.x + 200 + 16, menuColumn.y + rowInset.y + 32 * row + 16};
}
constexpr Vector2i kFullscreenBox = checkBoxOfRow(1);
constexpr Vector2i kSmokeBox = checkBoxOfRow(6);
// Accept: bottom-right of the menu area.
constexpr Vector2i kAccept{menuArea.x1 - 20, menuArea.y1 - 12};

class WindowSizeTest : public ::testing::Test {
 protected:
  explicit WindowSizeTest(const std::string& settings =
                              "Ren.FullScreen = no\nRen.WindowedSize.x = 800\n"
                              "Ren.WindowedSize.y = 600\n")
      : directory_(settings) {}

  // With no profile the game opens on the new prisoner's name, which takes the keys wherever the focus is.
  void createProfile() {
    pressKeys(window_, {"K", "e", "p", "t", "Return"});
    EXPECT_TRUE(eventually([&] { return profileCount() == 1; }, kResizedStepLimit)) << "no profile was made";
  }

  int profileCount() const {
    int count = 0;
    if (!directory_.exists("Players")) return count;
    for (const auto& entry : std::filesystem::directory_iterator(directory_.file("Players")))
      count += std::filesystem::exists(entry.path() / "player.dat") ? 1 : 0;
    return count;
  }

  // The game's window once it has the size, found again each time: a change of video mode may replace it.
  bool windowBecomes(int width, int height) {
    return eventually(
        [&] {
          const std::vector<unsigned long> windows = findWindows("Karvossa");
          if (windows.empty()) return false;
          window_ = windows.front();
          const WindowInfo info = windowInfo(window_);
          return info.viewable && info.width == width && info.height == height;
        },
        kResizedStepLimit);
  }

  // The first screenshot, once the game has loaded.
  int firstShotWidth() { return takeScreenshot(directory_, window_, kResizedStartLimit).width; }

  // The game writes a screenshot in its loop, after the input that came before the key: once it is there, the
  // game has handled that input.
  Picture shot() {
    Picture picture = takeScreenshot(directory_, window_, kResizedStepLimit);
    EXPECT_GT(picture.width, 0) << "no screenshot came";
    return picture;
  }
  void shot(const std::string& name) {
    const Picture picture = shot();
    if (picture.width > 0) savePicture(picture, KARVOSSA_GAME_DIR "/" + name + ".png");
  }

  // A screenshot of the size, once the game draws at it: the key of a retried earlier one may still be answered
  // after a resize, the next ones have the new size.
  Picture shotOfSize(int width, int height) {
    Picture picture;
    eventually(
        [&] {
          picture = shot();
          return picture.width == width && picture.height == height;
        },
        kResizedStepLimit);
    EXPECT_EQ(picture.width, width);
    EXPECT_EQ(picture.height, height);
    return picture;
  }

  // A click on the UI point where the window, at its present size, shows it: the game sees the pointer there
  // before the button, held as a finger holds it. The picture shows the screen the click led to.
  void clickUi(Vector2i point, const std::string& name) {
    const WindowInfo info = windowInfo(window_);
    movePointer(window_, point.x * info.width / uiSpace.x, point.y * info.height / uiSpace.y);
    shot();
    pressButton();
    shot(name);
  }

  bool settingsSay(const std::string& line) {
    return eventually([&] { return directory_.read("settings.cfg").find(line + "\n") != std::string::npos; },
                      kResizedStepLimit);
  }

  GameDirectory directory_;
  unsigned long window_ = 0;
};

TEST_F(WindowSizeTest, AResizedWindowIsScreenshotWholeAndTakesClicksWhereItsMenusLie) {
  GameProcess game(directory_);
  ASSERT_TRUE(windowBecomes(800, 600)) << game.errorOutput();
  ASSERT_EQ(firstShotWidth(), 800) << game.errorOutput();
  runCommand({"xdotool", "windowsize", "--sync", std::to_string(window_), "960", "540"});
  ASSERT_TRUE(windowBecomes(960, 540));
  const Picture resized = shotOfSize(960, 540);
  if (resized.width > 0) savePicture(resized, KARVOSSA_GAME_DIR "/resized_window.png");

  createProfile();
  clickUi(kSettings, "resized_settings");
  clickUi(kVideo, "resized_video");
  clickUi(kSmokeBox, "resized_smoke_unticked");
  clickUi(kAccept, "resized_accepted");
  EXPECT_TRUE(settingsSay("Ren.Smoke = no")) << "the clicks missed their items\n" << directory_.read("run.log");
  EXPECT_TRUE(settingsSay("Ren.WindowedSize.x = 960")) << "Accept kept the size the window has";
  EXPECT_TRUE(settingsSay("Ren.WindowedSize.y = 540"));
  EXPECT_TRUE(windowBecomes(960, 540));
  game.terminate();
  EXPECT_EQ(game.waitForExit(kResizedExitLimit), 0) << game.errorOutput();
}

// A tool or a tiling window manager may send many sizes at once: the game never asks the window for a size again
// after it has moved on, so the window keeps the last, and the game draws and saves the size the window has.
TEST_F(WindowSizeTest, AStormOfResizesEndsWithTheGameAtTheWindowsSize) {
  GameProcess game(directory_);
  ASSERT_TRUE(windowBecomes(800, 600)) << game.errorOutput();
  ASSERT_EQ(firstShotWidth(), 800) << game.errorOutput();
  // One burst of a hundred sizes, from one client.
  const Vector2i sizes[] = {{200, 150}, {1, 1}, {4000, 3000}, {640, 480}, {1024, 768}};
  std::vector<std::string> storm = {"xdotool"};
  for (int round = 0; round < 20; ++round) {
    for (const Vector2i size : sizes) {
      storm.insert(storm.end(),
                   {"windowsize", std::to_string(window_), std::to_string(size.x), std::to_string(size.y)});
    }
  }
  runCommand(storm);
  ASSERT_TRUE(windowBecomes(1024, 768));
  shotOfSize(1024, 768);
  // No echo of an older size comes after the game has settled.
  std::this_thread::sleep_for(2s);
  EXPECT_TRUE(windowBecomes(1024, 768));
  game.terminate();
  EXPECT_EQ(game.waitForExit(kResizedExitLimit), 0) << game.errorOutput();
  const std::string saved = directory_.read("settings.cfg");
  EXPECT_THAT(saved, HasSubstr("Ren.WindowedSize.x = 1024\n"));
  EXPECT_THAT(saved, HasSubstr("Ren.WindowedSize.y = 768\n"));
}

// Resizes the window from a connection of the test's own, as a tool or a window manager does, each size a few
// milliseconds after the last so that the game is still taking one when the next comes; then waits until the game
// has had time to answer the last. The sizes the window took, in order, a size repeated at once counted once.
std::vector<Vector2i> resizeWatchingTheWindow(unsigned long window, const std::vector<Vector2i>& sizes) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return {};
  XSelectInput(display, window, StructureNotifyMask);
  std::vector<Vector2i> taken;
  const auto note = [&] {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != ConfigureNotify || event.xconfigure.window != window) continue;
      const Vector2i size(event.xconfigure.width, event.xconfigure.height);
      if (taken.empty() || taken.back() != size) taken.push_back(size);
    }
  };
  for (size_t i = 0; i < sizes.size(); ++i) {
    XResizeWindow(display, window, static_cast<unsigned>(sizes[i].x), static_cast<unsigned>(sizes[i].y));
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(i % 5 * 4));
    note();
  }
  std::this_thread::sleep_for(3s);
  XSync(display, False);
  note();
  XCloseDisplay(display);
  return taken;
}

// The game takes each size the window is given and never asks the window for one that a newer request has already
// replaced: the window goes only through the sizes asked for, and ends at the last with the picture.
TEST_F(WindowSizeTest, AStormOfResizesWhileTheGameTakesEachNeverBringsAnOlderSizeBack) {
  GameProcess game(directory_);
  ASSERT_TRUE(windowBecomes(800, 600)) << game.errorOutput();
  ASSERT_EQ(firstShotWidth(), 800) << game.errorOutput();
  const Vector2i table[] = {{640, 480}, {960, 540}, {1024, 768}, {720, 576}, {900, 700}, {800, 500}};
  std::vector<Vector2i> sizes;
  for (int i = 0; i < 150; ++i) sizes.push_back(table[i * 5 % 6]);
  sizes.push_back({1024, 768});
  std::vector<Vector2i> asked;
  for (const Vector2i size : sizes) {
    if (asked.empty() || asked.back() != size) asked.push_back(size);
  }
  const std::vector<Vector2i> taken = resizeWatchingTheWindow(window_, sizes);
  const auto [wanted, got] = std::mismatch(asked.begin(), asked.end(), taken.begin(), taken.end());
  EXPECT_TRUE(wanted == asked.end() && got == taken.end())
      << "the window took " << taken.size() << " sizes for " << asked.size() << " asked; as size "
      << wanted - asked.begin() + 1 << " it took " << (got != taken.end() ? *got : Vector2i()) << " where "
      << (wanted != asked.end() ? *wanted : Vector2i()) << " was asked";
  ASSERT_TRUE(windowBecomes(1024, 768));
  const Picture last = shotOfSize(1024, 768);
  if (last.width > 0) savePicture(last, KARVOSSA_GAME_DIR "/resize_storm_last.png");
  game.terminate();
  EXPECT_EQ(game.waitForExit(kResizedExitLimit), 0) << game.errorOutput();
}

// The size of the test display, so that the fullscreen window covers it and the pointer maps one to one.
class FullscreenByMouseTest : public WindowSizeTest {
 protected:
  FullscreenByMouseTest()
      : WindowSizeTest(
            "Ren.FullScreen = no\nRen.WindowedSize.x = 1024\nRen.WindowedSize.y = 768\n"
            "Ren.FullScreenSize.x = 1024\nRen.FullScreenSize.y = 768\n") {}
};

TEST_F(FullscreenByMouseTest, FullscreenIsTickedAndUntickedWithTheMouse) {
  GameProcess game(directory_);
  ASSERT_TRUE(windowBecomes(1024, 768)) << game.errorOutput();
  ASSERT_EQ(firstShotWidth(), 1024) << game.errorOutput();
  createProfile();
  clickUi(kSettings, "fullscreen_settings");
  clickUi(kVideo, "fullscreen_video");
  clickUi(kFullscreenBox, "fullscreen_ticked");
  clickUi(kAccept, "fullscreen_accepted");
  ASSERT_TRUE(settingsSay("Ren.FullScreen = yes")) << game.errorOutput();
  ASSERT_TRUE(windowBecomes(1024, 768));

  // In fullscreen the menus draw their own cursor over a hidden system one, and still follow the pointer.
  clickUi(kVideo, "fullscreen_video_again");
  clickUi(kFullscreenBox, "fullscreen_unticked");
  clickUi(kAccept, "windowed_again");
  EXPECT_TRUE(settingsSay("Ren.FullScreen = no")) << "the mouse did not reach the fullscreen menus";
  ASSERT_TRUE(windowBecomes(1024, 768));
  game.terminate();
  EXPECT_EQ(game.waitForExit(kResizedExitLimit), 0) << game.errorOutput();
  EXPECT_THAT(directory_.read("run.log"), HasSubstr("Opening fullscreen window 1024x768"));
}

}  // namespace
}  // namespace karvossa::e2e
