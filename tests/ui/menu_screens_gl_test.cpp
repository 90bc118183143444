// The menu frame drawn by drawMenus: the main menu (written to main_menu.png), the picture behind the PAD at
// half brightness, and the title, revive and fade phases.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "audio/music_tracks.h"
#include "core/resource_locator.h"
#include "core/settings.h"
#include "tests/support/file_fixtures.h"
#include "tests/ui/menu_screen_fixture.h"
#include "tools/datakit/formats/png_writer.h"
#include "ui/menu_background.h"
#include "ui/menu_commands.h"
#include "ui/menu_flight.h"
#include "ui/menu_hooks.h"
#include "ui/menu_layout.h"
#include "ui/menus.h"
#include "ui/ui_state.h"

namespace karvossa {
namespace {

using testing::UiFrame;

// The strip under the buttons: it begins at y 652, where the button areas measured below end.
constexpr Rect kBottomBar{20, 652, 1024, 768};

// Draws whole menu frames at times the test picks. The menu clock stays at now, 100, while drawAt
// is handed later times, so a phase is stepped through without waiting.
class MenuScreensDrawTest : public testing::MenuScreenTest {
 protected:
  // Plain grey cell pictures ahead of the data set, so the PAD has a known background.
  static void SetUpTestSuite() {
    MenuScreenTest::SetUpTestSuite();
    pictures = std::make_unique<testing::ScratchDirectory>();
    // Every pixel is 200 in all three channels, so the expected brightness is known at any point:
    // 200 in full, 100 at half.
    Picture ramp(256, 192, 3);
    for (int y = 0; y < ramp.height; ++y) {
      for (int x = 0; x < ramp.width; ++x) {
        uint8_t* p = ramp.at(x, y);
        p[0] = p[1] = p[2] = 200;
      }
    }
    const std::vector<uint8_t> png = encodePng(ramp);
    // PNG data under the .jpg names the menus ask for. PNG is lossless and keeps the grey at
    // exactly 200, but the picture loader has to go by content and not by extension.
    for (const char* cell : {"Images/Pad/Cell0.jpg", "Images/Pad/Cell1.jpg"}) {
      testing::writeBytes(pictures->at(cell), std::string(png.begin(), png.end()));
    }
    // Drops the root the base suite added, because the order of the two roots decides which
    // picture is found.
    resourceLocator.clear();
    // The later root wins: the ramp stands in for the data set's cell pictures.
    addSearchRoot(KARVOSSA_GAME_DIR "/Data");
    addSearchRoot(pictures->path());
  }
  static void TearDownTestSuite() {
    // Leaves the screen and releases the menus first, while the scratch pictures, the shared media
    // and the search roots they draw on are still there.
    enterUiState(UiState::InFlight);
    releaseMenus();
    pictures.reset();
    MenuScreenTest::TearDownTestSuite();
  }
  void SetUp() override {
    MenuScreenTest::SetUp();
    settings.glow = false;
    installMenus();
    setMenuClock([this] { return now; });
    setMenuFlight({[] {}, [] {}});
    startFlowPhase(FlowPhase::Idle, 0);
    // The menus' music stays as it is: no audio device is open in these tests.
    musicMode = MusicMode::Menu;
  }
  void TearDown() override {
    startFlowPhase(FlowPhase::Idle, 0);
    setMenuFlight({nullptr, nullptr});
    setMenuClock(nullptr);
    setUiCommandHandler(nullptr);
    setStatusTextSource(nullptr);
    MenuScreenTest::TearDown();
  }

  // Draws one frame and also lets the phases act on the time t, so some tests call it only for
  // that effect.
  UiFrame drawAt(double t) {
    beginScreen();
    drawMenus(static_cast<float>(t));
    return endScreen();
  }

  static std::unique_ptr<testing::ScratchDirectory> pictures;
  double now = 100;
};

std::unique_ptr<testing::ScratchDirectory> MenuScreensDrawTest::pictures;

TEST_F(MenuScreensDrawTest, TheMainMenuHasItsBarsButtonsAndTooltip) {
  enterUiState(UiState::MainMenu);
  drawAt(now);
  // Measured five seconds after the first frame, to give whatever builds up over time room to
  // finish.
  const UiFrame frame = drawAt(now + 5);
  frame.savePng(KARVOSSA_GAME_DIR "/main_menu.png");
  // Above and below menuArea the left edge must be almost black; rows inside it are not checked.
  for (int y = 0; y < 768; ++y) {
    if (y < menuArea.y0 || y >= menuArea.y1) {
      EXPECT_LT(frame.brightness(5, y), 8) << y;
    }
  }
  EXPECT_GT(frame.litCount({880, 600, 1004, 652}), 20) << "Start";
  EXPECT_GT(frame.litCount({20, 500, 160, 652}), 80) << "Profile, Settings, Manual, Exit";
  EXPECT_GT(frame.litCount(kBottomBar), 10) << "the tooltip";
  EXPECT_GT(frame.litCount({0, 0, 1024, menuArea.y0}), 50) << "the title";
}

TEST_F(MenuScreensDrawTest, ThePadPictureIsAtHalfBrightnessBehindTheScreen) {
  enterUiState(UiState::PadHome);
  // The hold ends at now + 1, so the frame at now falls within it and shows the picture undimmed.
  // Idle then gives the half brightness, 100 from 200.
  startFlowPhase(FlowPhase::BackgroundHold, now + 1);
  const int full = drawAt(now).brightness(50, 400);
  startFlowPhase(FlowPhase::Idle, 0);
  const int idle = drawAt(now).brightness(50, 400);
  EXPECT_NEAR(full, 200, 3);
  EXPECT_NEAR(idle, 100, 3);
}

// After a mode change the old context's names may name the new context's objects: the pictures forget theirs,
// deleting none, and load again when a screen next asks for them.
TEST_F(MenuScreensDrawTest, MenuPicturesForgottenWithTheContextDeleteNoNameAndLoadAgain) {
  // Counts the texture names in use below 4096. Asking OpenGL itself shows a deletion that the
  // menus' own bookkeeping would not.
  const auto liveTextureNames = [] {
    int count = 0;
    for (GLuint name = 1; name < 4096; ++name) count += glIsTexture(name) ? 1 : 0;
    return count;
  };
  enterUiState(UiState::PadHome);
  ASSERT_TRUE(menuBackgroundLoaded());
  const int names = liveTextureNames();
  releaseMenuImages();
  EXPECT_FALSE(menuBackgroundLoaded());
  // The context has not really changed here, so the old textures are still alive, and an equal
  // count proves that none was deleted.
  EXPECT_EQ(liveTextureNames(), names);
  enterUiState(UiState::PadHome);
  EXPECT_NEAR(drawAt(now).brightness(50, 400), 100, 3);
}

TEST_F(MenuScreensDrawTest, TheReviveFadeGoesFromWhiteToBlackInTwoSeconds) {
  enterUiState(UiState::PadHome);
  // The time given is where this fade begins, while the other phases here are given their end.
  // Halfway, at now + 1, white has dropped to about 128.
  startFlowPhase(FlowPhase::ReviveFade, now);
  EXPECT_GE(drawAt(now).brightness(512, 384), 254);
  EXPECT_NEAR(drawAt(now + 1).brightness(512, 384), 128, 2);
  // Exactly two seconds is still within the fade; only a later frame moves on.
  drawAt(now + 2);
  EXPECT_EQ(getFlowPhase(), FlowPhase::ReviveFade);
  drawAt(now + 2.01);
  EXPECT_EQ(getFlowPhase(), FlowPhase::BackgroundFadeIn);
  // The next phase runs half a second from the frame that started it: 2.01 + 0.5 = 2.51, not 2.5.
  EXPECT_NEAR(phaseEndTime(), now + 2.51, 1e-3);
}

TEST_F(MenuScreensDrawTest, TheTitleIsCentredOnBlack) {
  enterUiState(UiState::PadHome);
  titleText = "Your cell, week 3";
  startFlowPhase(FlowPhase::Title, now + 2.5);
  const Rect lit = drawAt(now).litExtent();
  EXPECT_NEAR((lit.x0 + lit.x1) / 2, 512, 4);
  EXPECT_NEAR((lit.y0 + lit.y1) / 2, 384, 8);
  // A lit picture behind the title would stretch the extent far beyond the width of the text.
  EXPECT_LT(lit.x1 - lit.x0, 300);
}

TEST_F(MenuScreensDrawTest, AFadeDarkensTheFrameThenRunsItsAction) {
  enterUiState(UiState::MainMenu);
  drawAt(now);
  const Rect start{880, 600, 1004, 652};
  // The high threshold of 160 counts only the brightest pixels of the Start button, which drop out
  // early as the frame darkens.
  const int bright = drawAt(now + 5).litCount(start, 160);
  startFlowPhase(FlowPhase::QuitFade, now + 5.5);
  EXPECT_LT(drawAt(now + 5.25).litCount(start, 160), bright / 4);
  EXPECT_EQ(getFlowPhase(), FlowPhase::QuitFade);
  // A frame at exactly the end time already runs the action, unlike in the revive fade.
  drawAt(now + 5.5);
  EXPECT_EQ(getFlowPhase(), FlowPhase::MenuFadeIn);
  EXPECT_EQ(getUiState(), UiState::MainMenu);
}

TEST_F(MenuScreensDrawTest, TheExitFadeEndsInAQuitEvent) {
  SDL_Event event;
  // Empties the queue, so that a quit event left from earlier cannot pass for this one.
  while (SDL_PollEvent(&event) == 1) {
  }
  enterUiState(UiState::MainMenu);
  startFlowPhase(FlowPhase::ExitFade, now + 0.3);
  drawAt(now);
  EXPECT_EQ(SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_QUITMASK), 0);
  drawAt(now + 0.3);
  // Takes the event out, where the check before only peeked, so no later test finds it.
  EXPECT_EQ(SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUITMASK), 1);
}

TEST_F(MenuScreensDrawTest, AResizeRebuildsTheScreenWhereItIsButNotTheStory) {
  enterUiState(UiState::MainMenu);
  drawAt(now);
  SDL_Event down{};
  down.key.type = SDL_KEYDOWN;
  down.key.keysym.sym = SDLK_DOWN;
  // Moves the focus off widget 1, so that a rebuild which kept the focus can be told from one that
  // set it back there.
  onMenuKeyDown(down);
  ASSERT_FALSE(activeWidgets[1]->focused());
  const Widget* focused = activeWidgets[focusIndex];
  const uint32_t menu = screenGeneration();
  invalidateMenuLayout();
  drawAt(now);
  // A new generation number shows that the screen was built again. The pointer taken before is
  // still good to compare, as the same widget must be lit afterwards.
  EXPECT_NE(screenGeneration(), menu);
  EXPECT_TRUE(focused->focused());
  EXPECT_FALSE(activeWidgets[1]->focused());

  enterUiState(UiState::Story);
  const uint32_t story = screenGeneration();
  invalidateMenuLayout();
  drawAt(now);
  // The story keeps its number: the same request must not build it again.
  EXPECT_EQ(screenGeneration(), story);
  EXPECT_EQ(getUiState(), UiState::Story);
}

}  // namespace
}  // namespace karvossa
