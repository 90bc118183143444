// Pictures of the firing range: a GL fixture that loads the data set's weapons, races, ship types and media for
// the ship types a test names, draws the range World's own frame (glow pass, backdrop, effect list, batches)
// offscreen and saves it as a PNG under <build>/game.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "core/resource_locator.h"
#include "render/glow_buffer.h"
#include "render/render_target.h"
#include "render/resource_cache.h"
#include "render/shared_media.h"
#include "tests/render/gl_scene_fixture.h"
#include "tests/weapons/battle_media.h"
#include "tests/weapons/weapon_range.h"
#include "tools/datakit/formats/png_writer.h"
#include "weapons/weapon_specs.h"
#include "world/race.h"
#include "world/ship_type.h"

namespace karvossa::test {

class RangeSceneTest : public testing::GLSceneTest {
 protected:
  static constexpr int kWidth = 960;
  static constexpr int kHeight = 540;

  explicit RangeSceneTest(std::initializer_list<int> shipTypeIds) : shipTypeIds_(shipTypeIds) {}

  void SetUp() override {
    GLSceneTest::SetUp();
    loadBattleMedia(shipTypeIds_);
  }
  void TearDown() override {
    range.flight.endFlight();
    range.flight.clearEnvironment();
    releaseBattleMedia(shipTypeIds_);
    GLSceneTest::TearDown();
  }

  // The World's frame into an offscreen picture, top row first.
  Picture renderFrame() {
    RenderTarget target({kWidth, kHeight}, {0, 0}, GL_TEXTURE_2D, GL_RGB);
    EXPECT_TRUE(target.hasFramebuffer());
    target.begin();
    glowBuffer.resize(kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(50, static_cast<double>(kWidth) / kHeight, 0.1, 3000);
    range.flight.render();
    std::vector<uint8_t> rows(static_cast<size_t>(kWidth) * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    target.end();
    glowBuffer.releaseLevels();
    Picture picture(kWidth, kHeight, 3);
    for (int y = 0; y < kHeight; ++y)
      std::copy_n(&rows[static_cast<size_t>(kHeight - 1 - y) * kWidth * 3], kWidth * 3, picture.at(0, y));
    return picture;
  }

  // `name` under <build>/game.
  static void savePicture(const Picture& picture, const char* name) {
    const std::vector<uint8_t> png = encodePng(picture);
    const std::string path = std::string(KARVOSSA_GAME_DIR "/") + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(png.data(), 1, png.size(), file);
    std::fclose(file);
  }

  WeaponRange range;

 private:
  std::vector<int> shipTypeIds_;
};

}  // namespace karvossa::test
