// What opening the window decides from the driver's capabilities: the first missing required feature, in the
// order multitexture, cube map, texture rectangle, and bump mapping only where it can be drawn. The driver is
// probed once; each case then hides capabilities from the probed set and opens the window again.
#include <SDL.h>
#include <gtest/gtest.h>

#include "base/leak_check_pause.h"
#include "core/settings.h"
#include "render/gl_caps.h"
#include "render/window.h"

namespace karvossa {
namespace {

enum Hidden : unsigned {
  kNothing = 0,
  kMultitexture = 1,
  kCubeMap = 2,
  kTextureRectangle = 4,
  kDot3 = 8,
  kCrossbar = 16,
};

class WindowRefusalTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    settings.setDefaults();
    settings.fullScreen = false;
    {
      const LeakCheckPause libraryStartUp;
      ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    ASSERT_EQ(openWindow(), "");
    probed_ = glCaps;
  }
  static void TearDownTestSuite() {
    glCaps = probed_;
    settings.setDefaults();
    quitVideo();
  }

  // Opens the window again over the probed capabilities less the hidden ones.
  static std::string reopenWithout(unsigned hidden) {
    glCaps = probed_;
    if (hidden & kMultitexture) glCaps.glActiveTextureARB = nullptr;
    if (hidden & kCubeMap) glCaps.hasTextureCubeMap = false;
    if (hidden & kTextureRectangle) glCaps.maxRectangleSize = 0;
    if (hidden & kDot3) glCaps.hasTextureEnvDot3 = false;
    if (hidden & kCrossbar) glCaps.hasCrossbar = false;
    return openWindow();
  }

  static inline GLCapabilities probed_;
};

TEST_F(WindowRefusalTest, TheFirstMissingRequiredFeatureIsReported) {
  const struct {
    unsigned hidden;
    const char* missing;
  } cases[] = {
      {kNothing, ""},
      {kMultitexture | kCubeMap | kTextureRectangle, "multitexture"},
      {kMultitexture | kTextureRectangle, "multitexture"},
      {kCubeMap | kTextureRectangle, "cube map"},
      {kCubeMap, "cube map"},
      {kTextureRectangle, "texture rectangle"},
      {kDot3 | kCrossbar, ""},
  };
  for (const auto& [hidden, missing] : cases) EXPECT_EQ(reopenWithout(hidden), missing) << "hidden " << hidden;
}

TEST_F(WindowRefusalTest, BumpMappingIsSwitchedOffWithoutDot3OrTheCrossbar) {
  const struct {
    unsigned hidden;
    bool bump;
  } cases[] = {
      {kNothing, true},
      {kDot3, false},
      {kCrossbar, false},
  };
  for (const auto& [hidden, bump] : cases) {
    settings.bump = true;
    ASSERT_EQ(reopenWithout(hidden), "");
    EXPECT_EQ(settings.bump, bump) << "hidden " << hidden;
  }
}

}  // namespace
}  // namespace karvossa
