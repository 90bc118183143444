// Video-mode changes on the game's real window: what the context holds survives, or is rebuilt in a new one,
// and no texture name is left behind.
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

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
#include "world/world.h"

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

  // The world's backdrop seen towards the direction: how many pixels are lit, and how many of them tinted.
  struct SkyPixels {
    int lit = 0;
    int tinted = 0;
  };
  static SkyPixels drawBackdrop(Vector3 forward) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60, static_cast<double>(windowSize.x) / windowSize.y, 0.1, 1000);
    glMatrixMode(GL_MODELVIEW);
    world.camera.setPose(Vector3(), Matrix3::fromForwardUp(forward.normalized(), Vector3(0, 1, 0)));
    world.camera.applyView();
    world.environment().draw(world.camera, 0);
    std::vector<GLubyte> rgb(static_cast<size_t>(windowSize.x * windowSize.y * 3));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, windowSize.x, windowSize.y, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    SkyPixels pixels;
    for (size_t i = 0; i < rgb.size(); i += 3) {
      if (rgb[i] + rgb[i + 1] + rgb[i + 2] == 0) continue;
      ++pixels.lit;
      if (rgb[i] != rgb[i + 1] || rgb[i] != rgb[i + 2]) ++pixels.tinted;
    }
    return pixels;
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
  // A battle's backdrop, built and drawn in the old context: its list and cube maps hold names there.
  const BackdropRecipe recipe{{1, 3}, {3, 18, 2, 11}, {{0.75f, 0.85f, 1}, {1, 1, 1}}, 6000, 11000};
  const Vector3 nebula = planBackdrop(recipe, 3).items[0].direction;
  world.environment().setRace(recipe, 3);
  world.buildEnvironment();
  ResourceCache::loadPending();
  const SkyPixels before = drawBackdrop(nebula);
  ASSERT_GT(before.tinted, 0);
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
  // The backdrop is built again in the new context: stars and a tinted nebula, over as much of the view.
  const SkyPixels after = drawBackdrop(nebula);
  EXPECT_GT(after.tinted, before.tinted / 2);
  EXPECT_GT(after.lit, before.lit / 2);
  changeVideoMode(640, 480, 32, false);
  expectMediaUsable();
  world.clearEnvironment();
}

}  // namespace
}  // namespace karvossa
