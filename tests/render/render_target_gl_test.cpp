/*
 * Checks that a render target's pass draws where it should and leaves the window's state as it
 * was. The window is cleared to blue and the pass to red, so any stray or missing pixel shows by
 * its colour. The tests cover drawing into a framebuffer's texture, falling back to a corner of
 * the back buffer, and asking for more than the driver grants.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "render/gl_caps.h"
#include "render/render_target.h"
#include "tests/render/gl_scene_fixture.h"

namespace karvossa {
namespace {

class RenderTargetTest : public testing::GLSceneTest {
 protected:
  // The window cleared to blue; a pass of the target clears its own area to red.
  void drawRedPass(RenderTarget& target) {
    glClearColor(0, 0, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    target.begin();
    glClearColor(1, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Read between begin and end, so the pixel comes from whatever the pass draws into, not from
    // the window afterwards.
    inside = readPixel(3, 3);
    target.end();
    glClearColor(0, 0, 0, 0);
  }
  static std::vector<uint8_t> readPixel(int x, int y) {
    std::vector<uint8_t> rgb(3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return rgb;
  }
  static void expectFullViewport() {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], kWindowWidth);
    EXPECT_EQ(viewport[3], kWindowHeight);
    // glClear ignores the viewport but obeys the scissor, so a scissor left on would cut later
    // clears of the window short.
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  }

  std::vector<uint8_t> inside;
};

const std::vector<uint8_t> kRed{255, 0, 0};
const std::vector<uint8_t> kBlue{0, 0, 255};

TEST_F(RenderTargetTest, AFramebufferPassLeavesTheWindowAndFillsTheTexture) {
  ASSERT_NE(glCaps.glGenFramebuffersEXT, nullptr);
  RenderTarget target({64, 32}, {0, 0}, GL_TEXTURE_2D, GL_RGB);
  ASSERT_TRUE(target.hasFramebuffer());
  EXPECT_EQ(target.size, Vector2i(64, 32));
  // The texture gets its storage, in the target's own size, before the pass draws into it.
  target.texture.create(GL_TEXTURE_2D, 64, 32, 0);
  drawRedPass(target);
  EXPECT_EQ(inside, kRed);
  expectFullViewport();
  const testing::Frame frame = readFrame();
  for (int y = 0; y < kWindowHeight; ++y)
    for (int x = 0; x < kWindowWidth; ++x) ASSERT_EQ(std::vector<uint8_t>(frame.at(x, y), frame.at(x, y) + 3), kBlue);
  std::vector<uint8_t> texels(64 * 32 * 3);
  glBindTexture(GL_TEXTURE_2D, target.texture.name);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // The last texel is the corner at (63, 31), far from the pixel read during the pass, so red here
  // shows that the clear reached the far edge.
  EXPECT_EQ(std::vector<uint8_t>(texels.end() - 3, texels.end()), kRed);
}

TEST_F(RenderTargetTest, WithoutFramebuffersAPassDrawsOnlyIntoItsCornerOfTheBackBuffer) {
  // This has to come before the target is constructed, as the missing entry point is what makes it
  // do without a framebuffer.
  glCaps.glGenFramebuffersEXT = nullptr;
  RenderTarget target({64, 48}, {0, 0}, GL_TEXTURE_2D, GL_RGB);
  EXPECT_FALSE(target.hasFramebuffer());
  drawRedPass(target);
  EXPECT_EQ(inside, kRed);
  expectFullViewport();
  const testing::Frame frame = readFrame();
  for (int y = 0; y < kWindowHeight; ++y) {
    for (int x = 0; x < kWindowWidth; ++x) {
      // The clear asks for the whole buffer, yet red may appear in the 64 x 48 area alone; one
      // pixel beyond it must still be blue.
      const bool area = x < 64 && y < 48;
      ASSERT_EQ(std::vector<uint8_t>(frame.at(x, y), frame.at(x, y) + 3), area ? kRed : kBlue) << x << "," << y;
    }
  }
}

TEST_F(RenderTargetTest, AFramebufferLargerThanTheDriverAllowsKeepsItsGrantedSize) {
  GLint largest = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE_EXT, &largest);
  // The width is 100 over the limit and the height well under it, so the width is cut to the limit
  // and the height stays 16.
  RenderTarget target({largest + 100, 16}, {0, 0}, GL_TEXTURE_2D, GL_RGBA);
  ASSERT_TRUE(target.hasFramebuffer());
  EXPECT_EQ(target.size, Vector2i(largest, 16));
}

}  // namespace
}  // namespace karvossa
