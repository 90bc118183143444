// The shared media set from the build's data set: everything the set holds loads, is given back at release,
// and the software cursor draws the premultiplied arrow with its tip at the mouse.
#include <gtest/gtest.h>

#include <vector>

#include "core/resource_locator.h"
#include "render/model.h"
#include "render/shared_media.h"
#include "render/software_cursor.h"
#include "tests/render/gl_scene_fixture.h"

namespace karvossa {
namespace {

class SharedMediaTest : public testing::GLSceneTest {
 protected:
  void SetUp() override {
    GLSceneTest::SetUp();
    addSearchRoot(KARVOSSA_GAME_DIR "/Data");
  }
  void TearDown() override {
    // Other tests of this program draw with the cube map the window was opened with.
    normalizationCubeMap.buildNormalizationCubeMap(64);
    GLSceneTest::TearDown();
  }
};

const TextureHandle* const kTextures[] = {&checkOnTexture,  &dropArrowTexture, &cursorTexture, &hudBitsTexture,
                                          &particleTexture, &puffTexture,      &streakTexture};
const SoundHandle* const kSounds[] = {&hudMessageSound,    &moveAlertSound,      &buttonClickSound,
                                      &padButtonSound,     &smallExplosionSound, &largeExplosionSound,
                                      &mineExplosionSound, &smallCollisionSound, &waveSound,
                                      &warpInSound,        &warpOutSound};
const ModelHandle* const kModels[] = {&launchBayModel, &waveModel, &podModel, &lockModel};

TEST_F(SharedMediaTest, EverythingOfTheSetLoadsAndIsGivenBackAtRelease) {
  const size_t resourcesBefore = ResourceCache::resourceCount();
  loadFonts();
  loadMedia();
  ResourceCache::loadPending();
  for (const TextureHandle* texture : kTextures) {
    ASSERT_TRUE(*texture);
    EXPECT_NE((*texture)->name, 0u);
  }
  for (const SoundHandle* sound : kSounds) EXPECT_TRUE(*sound);
  for (const ModelHandle* model : kModels) {
    ASSERT_TRUE(*model);
    EXPECT_GT((*model)->vertexCount(), 0u);
  }
  EXPECT_EQ(titleImage.size(), Vector2i(1024, 64));
  EXPECT_FALSE(ratingStarImage.empty());
  ASSERT_EQ(largeFont.sizes().size(), 1u);
  EXPECT_EQ(largeFont.sizes()[0]->lineHeight(), 27);
  EXPECT_FALSE(standardFont.empty());
  EXPECT_EQ(logText().find("Could not"), std::string::npos) << logText();

  releaseMedia();
  for (const TextureHandle* texture : kTextures) EXPECT_FALSE(*texture);
  for (const SoundHandle* sound : kSounds) EXPECT_FALSE(*sound);
  for (const ModelHandle* model : kModels) EXPECT_FALSE(*model);
  EXPECT_TRUE(titleImage.empty());
  EXPECT_TRUE(largeFont.empty());
  EXPECT_EQ(ResourceCache::resourceCount(), resourcesBefore);
}

// After a mode change the old context's names may name the new context's objects: the reload deletes none.
TEST_F(SharedMediaTest, AReloadAfterAModeChangeDeletesNoneOfTheOldNames) {
  loadFonts();
  loadMedia();
  ResourceCache::loadPending();
  std::vector<GLuint> oldNames = titleImage.tiles();
  oldNames.insert(oldNames.end(), ratingStarImage.tiles().begin(), ratingStarImage.tiles().end());
  oldNames.push_back(normalizationCubeMap.name);
  reloadMediaAfterModeChange();
  EXPECT_FALSE(titleImage.empty());
  EXPECT_FALSE(ratingStarImage.empty());
  for (const GLuint name : oldNames) EXPECT_TRUE(glIsTexture(name)) << name;
  // The context was not really replaced: the old names are given back here.
  glDeleteTextures(static_cast<GLsizei>(oldNames.size()), oldNames.data());
  releaseMedia();
}

TEST_F(SharedMediaTest, TheSoftwareCursorDrawsItsArrowWithTheTipAtTheMouse) {
  cursorTexture.reset(ResourceCache::acquireTexture("Images/Menu/Cursor.png", GL_RGBA, Texture::NoMipmaps));
  ResourceCache::loadPending();
  glClearColor(0.5f, 0.5f, 0.5f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const Vector2i mouse(50, 40);
  drawSoftwareCursor(mouse);
  const testing::Frame frame = readFrame();
  const auto at = [&](int dx, int dy) {
    return static_cast<int>(frame.at(mouse.x + dx, kWindowHeight - 1 - (mouse.y + dy))[0]);
  };
  EXPECT_GT(at(3, 8), 200) << "the arrow's face";
  EXPECT_LT(at(0, 12), 60) << "its dark edge";
  EXPECT_NEAR(at(24, 4), 128, 2) << "beside it";
  EXPECT_NEAR(at(-3, -3), 128, 2) << "above and left of the tip";
  cursorTexture.release();
}

}  // namespace
}  // namespace karvossa
