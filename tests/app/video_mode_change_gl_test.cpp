// Video-mode changes on the game's real window: what the context holds survives, or is rebuilt in a new one,
// and no texture name is left behind.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/game_window.h"
#include "app/video_mode_change.h"
#include "base/leak_check_pause.h"
#include "core/resource_locator.h"
#include "core/settings.h"
#include "render/font.h"
#include "render/gl_caps.h"
#include "render/resource_cache.h"
#include "render/shared_media.h"
#include "render/window.h"

namespace karvossa {
namespace {

class VideoModeChangeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    {
      const LeakCheckPause libraryStartUp;
      ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    settings.fullScreen = false;
    settings.windowedSize = {640, 480};
    settings.fullScreenSize = {800, 600};
    openGameWindow();
    addSearchRoot(KARVOSSA_GAME_DIR "/Data");
    loadFonts();
    loadMedia();
    ResourceCache::loadPending();
  }
  static void TearDownTestSuite() {
    releaseMedia();
    ResourceCache::loadPending();
    quitVideo();
  }

  // Every texture name the context holds.
  static int liveTextureNames() {
    int count = 0;
    for (GLuint name = 1; name < 4096; ++name) count += glIsTexture(name) ? 1 : 0;
    return count;
  }
  static void expectMediaUsable() {
    for (const TextureHandle* texture : {&hudBitsTexture, &cursorTexture, &particleTexture}) {
      ASSERT_TRUE(*texture);
      EXPECT_TRUE(glIsTexture((*texture)->name));
    }
  }
};

TEST_F(VideoModeChangeTest, UnchangedSettingsReopenNothing) {
  const SDL_Surface* screen = SDL_GetVideoSurface();
  const GLuint name = hudBitsTexture->name;
  changeVideoMode(640, 480, 17, false);  // the depth counts only in fullscreen
  EXPECT_EQ(SDL_GetVideoSurface(), screen);
  EXPECT_EQ(hudBitsTexture->name, name);
}

TEST_F(VideoModeChangeTest, AWindowedSizeChangeKeepsTheContextAndItsTextures) {
  const void* context = currentContextIdentity();
  const GLuint name = hudBitsTexture->name;
  const int names = liveTextureNames();
  changeVideoMode(800, 600, 32, false);
  EXPECT_EQ(windowSize, Vector2i(800, 600));
  EXPECT_EQ(settings.windowedSize, Vector2i(800, 600));
  EXPECT_EQ(currentContextIdentity(), context);
  EXPECT_EQ(hudBitsTexture->name, name);
  EXPECT_EQ(liveTextureNames(), names);
  changeVideoMode(640, 480, 32, false);
}

TEST_F(VideoModeChangeTest, AFullscreenToggleLeaksNoTexture) {
  const int names = liveTextureNames();
  ASSERT_GT(names, 0);
  changeVideoMode(800, 600, 32, true);
  EXPECT_TRUE(settings.fullScreen);
  expectMediaUsable();
  EXPECT_EQ(liveTextureNames(), names);
  changeVideoMode(640, 480, 32, false);
  EXPECT_FALSE(settings.fullScreen);
  expectMediaUsable();
  EXPECT_EQ(liveTextureNames(), names);
}

// A fullscreen toggle keeps the context here, and so does a change of colour or depth-buffer depth: the window
// leaves OpenGL first, as on a display that cannot switch in place, so that the change opens a new context.
TEST_F(VideoModeChangeTest, ANewContextGetsEveryTextureBack) {
  const void* context = currentContextIdentity();
  {
    const LeakCheckPause libraryStartUp;
    ASSERT_NE(SDL_SetVideoMode(640, 480, 0, 0), nullptr) << SDL_GetError();
  }
  changeVideoMode(800, 600, 32, true);
  ASSERT_NE(currentContextIdentity(), nullptr);
  EXPECT_NE(currentContextIdentity(), context);
  expectMediaUsable();
  ASSERT_FALSE(titleImage.empty());
  for (const GLuint name : titleImage.tiles()) EXPECT_TRUE(glIsTexture(name));
  EXPECT_TRUE(glIsTexture(normalizationCubeMap.name));
  changeVideoMode(640, 480, 32, false);
  expectMediaUsable();
}

}  // namespace
}  // namespace karvossa
