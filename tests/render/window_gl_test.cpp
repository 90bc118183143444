// Texture uploads, screenshots, the projection and the overlay bracket on a real OpenGL window.
#include <GL/gl.h>
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "base/leak_check_pause.h"
#include "core/log.h"
#include "core/settings.h"
#include "render/gl_caps.h"
#include "render/render_parameters.h"
#include "render/screenshot.h"
#include "render/surface.h"
#include "render/window.h"
#include "tests/support/file_fixtures.h"

namespace karvossa {
namespace {

using ::testing::HasSubstr;

// A 24-bit row takes 642 * 3 = 1926 bytes, which pads to 1928.
constexpr int kWidth = 642;  // not a multiple of 4: rows are padded in the surface
constexpr int kHeight = 480;

// One window serves the whole suite, so a test that changes its size, the depth bits or the
// settings has to put them back for the next one.
class WindowGLTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    {
      // Leak checking is paused only for this block, while SDL and the driver start up and make
      // allocations of their own.
      const LeakCheckPause libraryStartUp;
      ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
      ASSERT_NE(SDL_SetVideoMode(kWidth, kHeight, 0, SDL_OPENGL), nullptr) << SDL_GetError();
    }
    // The capabilities can only be queried once a context is current, hence after the video mode
    // is set.
    probeGLCapabilities();
    windowSize = Vector2i(kWidth, kHeight);
  }
  static void TearDownTestSuite() { quitVideo(); }

  // Screenshots go to the working directory: give each test its own.
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_.path());
  }
  // Leaves the scratch directory before the fixture's members are destroyed. The saved path is
  // absolute, so this works even after a test has deleted the current directory.
  void TearDown() override { std::filesystem::current_path(previous_); }

  // glClear ignores the viewport but obeys the scissor box, which makes it a simple way to fill a
  // rectangle. The coordinates count from the bottom left corner of the window.
  static void fillRect(int x, int y, int w, int h, float r, float g, float b) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }

  std::filesystem::path previous_;
  testing::ScratchDirectory directory_;
};

TEST_F(WindowGLTest, APictureUploadedWithoutMipmapsGrowsToPowersOfTwo) {
  OwnedSurface picture(SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 24, kRedMask, kGreenMask, kBlueMask, 0));
  const GLuint name = createTextureFromSurface(picture.get(), 0, false);
  ASSERT_NE(name, 0u);
  GLint width = 0;
  GLint height = 0;
  // The level queries work on the bound texture, so this relies on the upload leaving its texture
  // bound.
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  // Sizes are rounded up, not to the nearest power: 640 is closer to 512 but becomes 1024, and 480
  // becomes 512.
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 512);
  // The caller still holds the only reference: the upload neither kept nor freed the picture.
  EXPECT_EQ(picture->refcount, 1);
  glDeleteTextures(1, &name);
}

TEST_F(WindowGLTest, ASourceWithOddRowsStillUploadsItsResampledCopyRowByRow) {
  // Three rows of 3 bytes grow to four rows, which the resampled copy pads to 4 bytes.
  const std::array<uint8_t, 3> colour = {200, 10, 20};
  // The surface made below uses this memory without copying it, so the array is declared first and
  // outlives it.
  std::array<uint8_t, 9> rows{};
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = colour[i % 3];
  OwnedSurface picture(SDL_CreateRGBSurfaceFrom(rows.data(), 1, 3, 24, 3, kRedMask, kGreenMask, kBlueMask, 0));
  ASSERT_NE(picture.get(), nullptr);
  // The source's pitch is 3 and the copy's is 4. Unpacking the copy by the source's row layout
  // would shift the colours from the second row on. As the source has a single colour, resampling
  // cannot change it and any difference comes from the row layout.
  const GLuint name = uploadTexture(picture.get(), GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, false);
  std::array<uint8_t, 12> texels{};
  // The rows read back are 3 bytes long; with the default alignment of 4, OpenGL would pad them
  // and write beyond the 12 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  for (size_t i = 0; i < texels.size(); ++i) EXPECT_EQ(texels[i], colour[i % 3]) << "byte " << i;
  glDeleteTextures(1, &name);
}

TEST_F(WindowGLTest, AnAlphaOnlyTextureOfAPictureWithoutAlphaTakesItsBrightness) {
  OwnedSurface picture(SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 1, 24, kRedMask, kGreenMask, kBlueMask, 0));
  const uint8_t colours[] = {30, 60, 91, 255, 0, 0};
  std::memcpy(picture->pixels, colours, sizeof colours);
  const GLuint name = createTextureFromSurface(picture.get(), GL_ALPHA, false);
  GLint alphaBits = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alphaBits);
  EXPECT_EQ(alphaBits, 8);
  uint8_t alpha[2] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // (30 + 60 + 91) / 3 = 60.33 is cut to 60, and 255 / 3 = 85.
  EXPECT_EQ(alpha[0], 60);
  EXPECT_EQ(alpha[1], 85);
  EXPECT_EQ(colours[0], static_cast<const uint8_t*>(picture->pixels)[0]) << "the source is left alone";
  glDeleteTextures(1, &name);
}

TEST_F(WindowGLTest, AnAlphaPictureOfAnotherSizeGivesAPlainRgbTexture) {
  OwnedSurface colour(SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 64, 24, kRedMask, kGreenMask, kBlueMask, 0));
  OwnedSurface alpha(SDL_CreateRGBSurface(SDL_SWSURFACE, 32, 32, 24, kRedMask, kGreenMask, kBlueMask, 0));
  // GL_RGBA8 is asked for, but with 32 x 32 alpha for a 64 x 64 picture the result has no alpha
  // bits at all.
  const GLuint name = createTextureWithAlpha(colour.get(), alpha.get(), GL_RGBA8, false);
  GLint alphaBits = -1;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alphaBits);
  EXPECT_EQ(alphaBits, 0);
  GLint levels = 0;
  // Level 6 of a 64-pixel texture is 64 / 2^6 = 1 pixel wide; a missing level would report 0.
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 6, GL_TEXTURE_WIDTH, &levels);
  EXPECT_EQ(levels, 1) << "mipmapped down to 1 x 1";
  glDeleteTextures(1, &name);
}

TEST_F(WindowGLTest, AScreenshotOfAnOddWidthWindowIsSavedWithoutSkewAndUpright) {
  fillRect(0, 0, kWidth, kHeight, 0, 0, 0);
  // The column shows skew: if the row padding were mishandled, it would drift sideways from row to
  // row. The red band is drawn after it and covers its lowest ten rows.
  fillRect(300, 0, 10, kHeight, 1, 1, 1);  // a white column over every row
  fillRect(0, 0, kWidth, 10, 1, 0, 0);     // red along the bottom of the frame
  takeScreenshot();
  OwnedSurface saved(SDL_LoadBMP("ScreenShot1.bmp"));
  ASSERT_NE(saved.get(), nullptr) << SDL_GetError();
  ASSERT_EQ(saved->w, kWidth);
  ASSERT_EQ(saved->h, kHeight);
  EXPECT_EQ(saved->format->BitsPerPixel, 24);
  // Copies the three bytes of a pixel into the low end of a 32-bit value, which suits a
  // little-endian machine, and lets SDL apply the file's own channel order.
  auto rgb = [&](int x, int y) {
    Uint8 r, g, b;
    Uint32 value = 0;
    std::memcpy(&value, static_cast<Uint8*>(saved->pixels) + y * saved->pitch + x * 3, 3);
    SDL_GetRGB(value, saved->format, &r, &g, &b);
    return std::array<int, 3>{r, g, b};
  };
  // Stops above the red band. Columns 299 and 310 are the direct neighbours of the white ones, 300
  // to 309, so a shift of one pixel is noticed.
  for (int y = 0; y < kHeight - 10; y += 7) {
    EXPECT_EQ(rgb(305, y), (std::array<int, 3>{255, 255, 255})) << "row " << y;
    EXPECT_EQ(rgb(299, y), (std::array<int, 3>{0, 0, 0})) << "row " << y;
    EXPECT_EQ(rgb(310, y), (std::array<int, 3>{0, 0, 0})) << "row " << y;
  }
  // Surface rows count from the top, so the red at the bottom of the window has to be in the last
  // row; an upside-down file would have it in row 0.
  EXPECT_EQ(rgb(5, kHeight - 1), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(rgb(5, 0), (std::array<int, 3>{0, 0, 0}));

  // The first file is still there, so the second screenshot takes the next number.
  takeScreenshot();
  EXPECT_TRUE(std::filesystem::exists("ScreenShot2.bmp"));
}

TEST_F(WindowGLTest, AScreenshotThatCannotBeWrittenLogsAWarning) {
  // A working directory that no longer exists: nothing can be created in it.
  std::filesystem::remove_all(directory_.path());
  // The capture starts before the call, so that the warning falls within it.
  testing::LogCapture capture;
  takeScreenshot();
  EXPECT_THAT(capture.text(), HasSubstr("WARNING: Screenshot ScreenShot1.bmp not saved"));
}

TEST_F(WindowGLTest, ADeepDepthBufferGivesAnInfiniteFarPlane) {
  const int savedDepth = depthBufferBits;
  windowSize = Vector2i(1024, 768);
  GLfloat m[16];
  depthBufferBits = 24;
  applyViewport(1024, 768);
  glGetFloatv(GL_PROJECTION_MATRIX, m);
  // The near plane is at 0.2. The field of view is a full angle in degrees, so dividing by 360
  // instead of 180 gives half of it in radians.
  const float top = 0.2f * std::tan(verticalFieldOfView() * static_cast<float>(M_PI) / 360.0f);
  EXPECT_NEAR(m[0], 0.2f / (top * 4.0f / 3.0f), 1e-4);
  EXPECT_NEAR(m[5], 0.2f / top, 1e-4);
  // As the far plane goes to infinity, -(far + near) / (far - near) tends to -1 and the term in
  // m[14] to -2 * near. Both are expected a millionth short of that limit.
  EXPECT_NEAR(m[10], -0.999999f, 1e-6);
  EXPECT_FLOAT_EQ(m[11], -1.0f);
  EXPECT_NEAR(m[14], -1.999999f * 0.2f, 1e-6);
  EXPECT_FLOAT_EQ(m[15], 0.0f);
  // (320 / 1024)^2 = 0.3125^2 = 0.09765625.
  EXPECT_FLOAT_EQ(lodFactor, 0.09765625f);

  // With 16 bits the far plane is finite: 2000.2 / 1999.8 gives about -1.0002, which the tolerance
  // tells apart from the infinite case.
  depthBufferBits = 16;
  applyViewport(1024, 768);
  glGetFloatv(GL_PROJECTION_MATRIX, m);
  // A far plane at 2000: -(far + near) / (far - near).
  EXPECT_NEAR(m[10], -(2000.0f + 0.2f) / (2000.0f - 0.2f), 1e-5);
  depthBufferBits = savedDepth;
  windowSize = Vector2i(kWidth, kHeight);
}

TEST_F(WindowGLTest, TheOverlayBracketRestoresDepthStateAndMatrices) {
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  // A known identity projection is loaded, so its return after the bracket can be recognised by
  // m[0] = 1.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  beginOverlay2D(kWidth, kHeight);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  GLfloat m[16];
  glGetFloatv(GL_PROJECTION_MATRIX, m);
  // One unit is one pixel: the width spans the 2 units of clip space, and the negative y scale
  // puts the origin at the top.
  EXPECT_NEAR(m[0], 2.0f / kWidth, 1e-6);
  EXPECT_NEAR(m[5], -2.0f / kHeight, 1e-6);
  endOverlay2D();
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  GLboolean mask = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  EXPECT_TRUE(mask);
  glGetFloatv(GL_PROJECTION_MATRIX, m);
  EXPECT_FLOAT_EQ(m[0], 1.0f);
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
}

// A loading screen drawn during a menu fade opens a bracket inside the menus' own.
TEST_F(WindowGLTest, NestedOverlayBracketsGiveBackTheDepthStateOfTheOuterBegin) {
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  beginOverlay2D(kWidth, kHeight);
  beginOverlay2D(kWidth, kHeight);
  endOverlay2D();
  // The inner end must leave depth testing off, since the outer bracket is still open. If the
  // inner begin replaced the saved state with its own, the outer end would restore "off" and later
  // 3D drawing would lose its depth test.
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  endOverlay2D();
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  GLboolean mask = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  EXPECT_TRUE(mask);
}

TEST_F(WindowGLTest, AWindowedSizeChangeKeepsTheContextAndItsTextures) {
  OwnedSurface picture(SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 24, kRedMask, kGreenMask, kBlueMask, 0));
  // A texture lives as long as its context, so its survival shows that resizing did not create a
  // new one.
  const GLuint texture = createTextureFromSurface(picture.get(), 0, true);
  settings.fullScreen = false;
  settings.windowedSize = Vector2i(800, 600);
  openWindow();
  EXPECT_TRUE(glIsTexture(texture)) << "the context was replaced";
  EXPECT_EQ(windowSize, Vector2i(800, 600));
  EXPECT_EQ(SDL_GetVideoSurface()->w, 800);
  EXPECT_GE(depthBufferBits, 16);
  // The factor follows the new width: (320 / 800)^2 = 0.16.
  EXPECT_FLOAT_EQ(lodFactor, (320.0f / 800.0f) * (320.0f / 800.0f));
  EXPECT_GE(settings.bitsColor, 32);

  // The shared window goes back to the size that the other tests draw and read with.
  settings.windowedSize = Vector2i(kWidth, kHeight);
  openWindow();
  EXPECT_EQ(windowSize, Vector2i(kWidth, kHeight));
  settings.setDefaults();
  glDeleteTextures(1, &texture);
}

// No driver thread starts or ends around the leak check at exit (see tests/CMakeLists.txt).
TEST_F(WindowGLTest, TheDriverDrawsOnTheTestsOwnThread) {
  fillRect(0, 0, kWidth, kHeight, 0.5f, 0.25f, 1);
  // Waits until the drawing is really done, so that a driver which uses worker threads would have
  // started them by now.
  glFinish();
  // Linux lists one entry here for each thread of the process.
  const auto tasks = std::filesystem::directory_iterator("/proc/self/task");
  EXPECT_EQ(std::distance(begin(tasks), end(tasks)), 1);
}

TEST_F(WindowGLTest, TheDriverUnderTestHasEveryRequiredFeature) {
  EXPECT_NE(glCaps.glActiveTextureARB, nullptr);
  EXPECT_TRUE(glCaps.hasTextureCubeMap);
  EXPECT_GT(glCaps.maxRectangleSize, 0);
  // Bump mapping is asserted below as supported, so a driver that falls short is reported here and
  // not as a puzzling failure in a drawing test.
  EXPECT_GE(glCaps.textureUnits, 2);
  EXPECT_TRUE(isBumpMappingSupported());
}

}  // namespace
}  // namespace karvossa
