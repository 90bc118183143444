#include <gtest/gtest.h>

// The X headers come after gtest: their macros (None, Bool) clash with its names.
#include <GL/glx.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "base/leak_check_pause.h"
#include "platform/single_instance.h"
#include "platform/window_services.h"
#include "tests/support/file_fixtures.h"

namespace karvossa {
namespace {

struct WatcherDisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

// The game's window as SDL opens it, watched through a second X connection as another program would.
class WindowServicesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    {
      const LeakCheckPause libraryStartUp;
      ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
      ASSERT_NE(SDL_SetVideoMode(320, 240, 0, SDL_OPENGL), nullptr) << SDL_GetError();
    }
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  }
  static void TearDownTestSuite() { SDL_Quit(); }

  void SetUp() override {
    observer_.reset(XOpenDisplay(nullptr));
    ASSERT_TRUE(observer_);
    window_ = gameWindowId();
    ASSERT_NE(window_, 0u);
  }

  // The window as the server has it once it has handled the game's own requests: the two connections are
  // served in no set order.
  XWindowAttributes attributes() const {
    SDL_SysWMinfo game;
    SDL_VERSION(&game.version);
    if (SDL_GetWMInfo(&game) > 0) XSync(game.info.x11.display, False);
    XWindowAttributes result = {};
    XSync(observer_.get(), False);
    XGetWindowAttributes(observer_.get(), window_, &result);
    return result;
  }

  std::unique_ptr<Display, WatcherDisplayCloser> observer_;
  unsigned long window_ = 0;
};

TEST_F(WindowServicesTest, TheWindowIdIsTheGameWindow) {
  const XWindowAttributes window = attributes();
  EXPECT_EQ(window.width, 320);
  EXPECT_EQ(window.height, 240);
}

// Another program resized the window; SDL has not read that event yet, the server has the size.
TEST_F(WindowServicesTest, TheClientSizeIsTheServersBeforeSdlHearsOfIt) {
  XResizeWindow(observer_.get(), window_, 300, 200);
  XSync(observer_.get(), False);
  EXPECT_EQ(gameWindowClientSize(), Vector2i(300, 200));
  EXPECT_EQ(SDL_GetVideoSurface()->w, 320);
  XResizeWindow(observer_.get(), window_, 320, 240);
  XSync(observer_.get(), False);
}

TEST_F(WindowServicesTest, AnUnmappedWindowIsMinimisedAndComesBackToTheFront) {
  XUnmapWindow(observer_.get(), window_);
  XSync(observer_.get(), False);
  EXPECT_TRUE(isGameWindowMinimised());
  ASSERT_TRUE(bringGameWindowToFront());
  EXPECT_EQ(attributes().map_state, IsViewable);
  EXPECT_FALSE(isGameWindowMinimised());

  XUnmapWindow(observer_.get(), window_);
  XSync(observer_.get(), False);
  ASSERT_TRUE(restoreGameWindow());
  EXPECT_EQ(attributes().map_state, IsViewable);
}

TEST_F(WindowServicesTest, CentringPlacesTheWindowInTheMiddleOfTheScreen) {
  XMoveWindow(observer_.get(), window_, 0, 0);
  XSync(observer_.get(), False);
  ASSERT_TRUE(centreGameWindow());
  const XWindowAttributes window = attributes();
  int x = 0;
  int y = 0;
  Window child = 0;
  XTranslateCoordinates(observer_.get(), window_, DefaultRootWindow(observer_.get()), 0, 0, &x, &y, &child);
  EXPECT_EQ(x, (WidthOfScreen(window.screen) - 320) / 2);
  EXPECT_EQ(y, (HeightOfScreen(window.screen) - 240) / 2);
}

TEST_F(WindowServicesTest, TheSwapIntervalGoesThroughAListedExtension) {
  Display* display = glXGetCurrentDisplay();
  ASSERT_NE(display, nullptr);
  const char* text = glXQueryExtensionsString(display, DefaultScreen(display));
  ASSERT_NE(text, nullptr);
  const std::string list = text;
  const bool listed =
      list.find("GLX_MESA_swap_control") != std::string::npos || list.find("GLX_EXT_swap_control") != std::string::npos;
  EXPECT_EQ(setGlxSwapInterval(1), listed);
  EXPECT_EQ(setGlxSwapInterval(0), listed);
  if (list.find("GLX_EXT_swap_control") != std::string::npos) {
    unsigned interval = 99;
    ASSERT_TRUE(setGlxSwapInterval(1));
    glXQueryDrawable(glXGetCurrentDisplay(), glXGetCurrentDrawable(), GLX_SWAP_INTERVAL_EXT, &interval);
    EXPECT_EQ(interval, 1u);
  }
}

TEST_F(WindowServicesTest, ASecondCopyReachesTheRunningCopyAsASystemEvent) {
  testing::ScratchDirectory directory;
  const std::string name = makeInstanceName(0xfeed, 0xbeef);
  SingleInstance running(directory.path(), name);
  ASSERT_FALSE(running.isAnotherInstanceRunning());
  ASSERT_NE(running.instanceMessage(), 0u);
  ASSERT_TRUE(running.publishWindow(gameWindowId()));

  SingleInstance second(directory.path(), name);
  ASSERT_TRUE(second.isAnotherInstanceRunning());

  int instanceMessages = 0;
  // The message is on its way once the second copy has synced; a bounded wait only guards against a hang.
  for (int round = 0; round < 500 && instanceMessages == 0; ++round) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (running.isInstanceMessage(event)) ++instanceMessages;
    }
    if (instanceMessages == 0) SDL_Delay(10);
  }
  EXPECT_EQ(instanceMessages, 1);

  SDL_Event keyEvent = {};
  keyEvent.type = SDL_KEYDOWN;
  EXPECT_FALSE(running.isInstanceMessage(keyEvent));
}

// A fullscreen game grabs the input and hides the system cursor over its menus, which draw their own. A pointer
// that the system puts at a place (a tablet, a remote desktop, the X test extension) must still reach SDL there.
TEST_F(WindowServicesTest, AHiddenCursorUnderTheGrabStillSeesThePointerWhereItIsPut) {
  SDL_WM_GrabInput(SDL_GRAB_ON);
  setSystemCursorVisible(false);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << "a cursor turned off makes the motion relative";
  XWarpPointer(observer_.get(), 0, window_, 0, 0, 0, 0, 100, 80);
  XSync(observer_.get(), False);
  int x = -1;
  int y = -1;
  // The motion is on its way once the server has it; a bounded wait only guards against a hang.
  for (int round = 0; round < 300 && (x != 100 || y != 80); ++round) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_MOUSEMOTION) {
        x = event.motion.x;
        y = event.motion.y;
      }
    }
    if (x != 100 || y != 80) SDL_Delay(10);
  }
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 80);

  setSystemCursorVisible(true);
  releaseHiddenCursor();
  SDL_WM_GrabInput(SDL_GRAB_OFF);
}

// Mouse flight steers by the pointer's offset from the centre: after the move SDL's own idea of the pointer is
// the centre once the loop has taken the queued events.
TEST_F(WindowServicesTest, ThePointerIsPutAtTheCentreOfTheWindow) {
  XWarpPointer(observer_.get(), 0, window_, 0, 0, 0, 0, 10, 20);
  XSync(observer_.get(), False);
  centrePointerInGameWindow();
  int x = -1;
  int y = -1;
  // A bounded wait only guards against a hang.
  for (int round = 0; round < 300 && (x != 160 || y != 120); ++round) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_GetMouseState(&x, &y);
    if (x != 160 || y != 120) SDL_Delay(10);
  }
  EXPECT_EQ(x, 160);
  EXPECT_EQ(y, 120);
  int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
  unsigned mask = 0;
  Window root = 0, child = 0;
  XQueryPointer(observer_.get(), window_, &root, &child, &rootX, &rootY, &windowX, &windowY, &mask);
  EXPECT_EQ(windowX, 160);
  EXPECT_EQ(windowY, 120);
}

TEST(WindowServicesWithoutWindow, EveryServiceIsANoOp) {
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  EXPECT_EQ(gameWindowId(), 0u);
  EXPECT_FALSE(isGameWindowMinimised());
  EXPECT_FALSE(restoreGameWindow());
  EXPECT_FALSE(bringGameWindowToFront());
  EXPECT_FALSE(centreGameWindow());
  EXPECT_FALSE(gameWindowClientSize());
  EXPECT_FALSE(setGlxSwapInterval(1));
  centrePointerInGameWindow();
}

}  // namespace
}  // namespace karvossa
