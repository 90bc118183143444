/*
 * Draws widgets in a real OpenGL window and reads the pixels back, so that tests can measure them.
 * Drawing goes between beginScreen and endScreen, which returns a copy that later drawing cannot
 * change. The window is opened once per process, while the media and search roots come and go with
 * each suite.
 */
#include "tests/ui/menu_screen_fixture.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

#include "core/resource_locator.h"
#include "render/gl_caps.h"
#include "render/render_parameters.h"
#include "render/resource_cache.h"
#include "render/shared_media.h"
#include "tests/support/test_window.h"
#include "tools/datakit/formats/png_writer.h"
#include "ui/widget.h"

namespace karvossa::testing {

namespace {

void openWindowOnce() {
  static bool opened = false;
  if (opened) return;
  opened = true;
  openTestWindowOnce(1024, 768);
  windowSize = Vector2i(1024, 768);
  probeGLCapabilities();
  // Takes an error the probing may have left, which TearDown would otherwise blame on the first
  // test.
  glGetError();
}

}  // namespace

int UiFrame::litCount(const Rect& r, int threshold) const {
  int count = 0;
  // Clipped to the frame, with x1 and y1 exclusive: x from 1020 to 1030 counts four columns.
  for (int y = std::max(r.y0, 0); y < std::min(r.y1, 768); ++y) {
    for (int x = std::max(r.x0, 0); x < std::min(r.x1, 1024); ++x) count += brightness(x, y) > threshold;
  }
  return count;
}

Rect UiFrame::litExtent(int threshold) const {
  // Starts inside out, so the first lit pixel sets all four sides: (5, 7) alone gives {5, 7, 6,
  // 8}. An x1 still at -1 means nothing was lit.
  Rect e{1024, 768, -1, -1};
  for (int y = 0; y < 768; ++y) {
    for (int x = 0; x < 1024; ++x) {
      if (brightness(x, y) <= threshold) continue;
      e = {std::min(e.x0, x), std::min(e.y0, y), std::max(e.x1, x + 1), std::max(e.y1, y + 1)};
    }
  }
  return e.x1 < 0 ? Rect{} : e;
}

void UiFrame::savePng(const std::string& path) const {
  Picture picture(1024, static_cast<int>(rgb.size() / 3 / 1024), 3);
  std::copy(rgb.begin(), rgb.end(), picture.at(0, 0));
  const std::vector<uint8_t> bytes = encodePng(picture);
  FILE* file = std::fopen(path.c_str(), "wb");
  // A failure here leaves savePng only; the calling test runs on.
  ASSERT_NE(file, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

void MenuScreenTest::SetUpTestSuite() {
  openWindowOnce();
  resourceLocator.clear();
  addSearchRoot(KARVOSSA_GAME_DIR "/Data");
  loadFonts();
  loadMedia();
  ResourceCache::loadPending();
}

void MenuScreenTest::TearDownTestSuite() {
  releaseMedia();
  resourceLocator.clear();
}

void MenuScreenTest::SetUp() {
  setDefaultGLState();
  Widget::updatePulseTint(0);
}

void MenuScreenTest::TearDown() { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }

void MenuScreenTest::beginScreen() {
  glViewport(0, 0, 1024, 768);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  applyViewport(1024, 768);
  glLoadIdentity();
  beginOverlay2D(1024, 768);
}

UiFrame MenuScreenTest::endScreen() {
  endOverlay2D();
  UiFrame frame;
  std::vector<uint8_t> bottomUp(1024 * 768 * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  frame.rgb.resize(bottomUp.size());
  for (int y = 0; y < 768; ++y) {
    // OpenGL returns the bottom row first, so UI row 0 is copied from row 767.
    std::copy_n(&bottomUp[static_cast<size_t>(767 - y) * 1024 * 3], 1024 * 3,
                &frame.rgb[static_cast<size_t>(y) * 1024 * 3]);
  }
  return frame;
}

}  // namespace karvossa::testing
