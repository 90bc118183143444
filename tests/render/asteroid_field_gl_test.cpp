// The asteroid field drawn by the World from a camera among the shipped rocks: near rocks lit and solid, far
// ones fading into the backdrop, the cells following the camera. The frame is saved as
// <build>/game/asteroid_field.png.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "core/resource_locator.h"
#include "core/settings.h"
#include "render/glow_buffer.h"
#include "render/render_parameters.h"
#include "render/render_target.h"
#include "render/resource_cache.h"
#include "tests/render/gl_scene_fixture.h"
#include "tools/datakit/formats/png_writer.h"
#include "world/asteroid_field.h"
#include "world/asteroid_type.h"
#include "world/world.h"

namespace karvossa {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

class AsteroidFieldPictureTest : public testing::GLSceneTest {
 protected:
  void SetUp() override {
    GLSceneTest::SetUp();
    addSearchRoot(KARVOSSA_GAME_DIR "/Data");
    savedWindow_ = windowSize;
    savedRange_ = viewRange;
    savedCone_ = viewConeHalfAngle;
    loadAsteroidTypes();
    flight.environment().setRace({{2, 4}, {6, 9}, {{0.85f, 0.75f, 0.65f}, {1, 0.9f, 0.8f}}, 6000, 11000}, 5);
    flight.buildEnvironment();
    ResourceCache::loadPending();
    prepareAsteroidTypes();
    flight.reset();
  }
  void TearDown() override {
    flight.endFlight();
    flight.clearEnvironment();
    glowBuffer.releaseLevels();
    clearAsteroidTypes();
    windowSize = savedWindow_;
    viewRange = savedRange_;
    viewConeHalfAngle = savedCone_;
    GLSceneTest::TearDown();
  }

  // One frame of the flight at the game's projection, read back top row first.
  std::vector<uint8_t> renderFrame() {
    RenderTarget target({kWidth, kHeight}, {0, 0}, GL_TEXTURE_2D, GL_RGB);
    EXPECT_TRUE(target.hasFramebuffer());
    target.begin();
    windowSize = Vector2i(kWidth, kHeight);
    glowBuffer.resize(kWidth, kHeight);
    applyViewport(kWidth, kHeight);
    flight.render();
    std::vector<uint8_t> rows(static_cast<size_t>(kWidth) * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    target.end();
    std::vector<uint8_t> picture(rows.size());
    for (int y = 0; y < kHeight; ++y)
      std::copy_n(&rows[static_cast<size_t>(kHeight - 1 - y) * kWidth * 3], kWidth * 3,
                  &picture[static_cast<size_t>(y) * kWidth * 3]);
    return picture;
  }

  World flight;
  Vector2i savedWindow_;
  float savedRange_ = 0;
  float savedCone_ = 0;
};

TEST_F(AsteroidFieldPictureTest, ACameraAmongTheRocksSeesThemInFrontOfTheSky) {
  const Vector3 eye(-260, 40, 120);
  flight.camera.setPose(eye, Matrix3::fromForwardUp(Vector3(0.8f, -0.1f, -0.6f).normalized(), Vector3(0, 1, 0)));
  flight.createAsteroidField(11, 250, {}, 700);
  // A ship's worth of room around the eye, as a ship launched there would clear.
  flight.asteroidField->removeInSphere({eye, 25});
  std::vector<uint8_t> frame = renderFrame();
  ASSERT_EQ(frame.size(), static_cast<size_t>(kWidth) * kHeight * 3);
  ASSERT_GT(flight.asteroidField->asteroidCount(), 1000);

  Picture picture(kWidth, kHeight, 3);
  std::copy(frame.begin(), frame.end(), picture.at(0, 0));
  const std::vector<uint8_t> png = encodePng(picture);
  FILE* file = std::fopen(KARVOSSA_GAME_DIR "/asteroid_field.png", "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(png.data(), 1, png.size(), file);
  std::fclose(file);

  // Rock is lit grey-brown: a good share of the frame, with red at least as strong as blue.
  int rock = 0;
  for (size_t i = 0; i < frame.size(); i += 3) {
    const int r = frame[i], g = frame[i + 1], b = frame[i + 2];
    rock += r + g + b > 60 && r >= b && std::abs(r - g) < 40;
  }
  EXPECT_GT(rock, kWidth * kHeight / 20);
  EXPECT_LT(rock, kWidth * kHeight * 9 / 10) << "the sky shows between the rocks";
  EXPECT_GT(flight.effectList.opaque().size(), 50u);
  EXPECT_FALSE(flight.effectList.transparent().empty()) << "rocks at the end of the view range fade";

  // The camera moved far off: its new cells fill as it draws, the old ones empty.
  const int filled = flight.asteroidField->asteroidCount();
  flight.camera.setPose({400, -300, -200}, Matrix3());
  renderFrame();
  EXPECT_TRUE(flight.asteroidField->isActive({400, -300, -200}));
  EXPECT_FALSE(flight.asteroidField->isActive(eye));
  EXPECT_NE(flight.asteroidField->asteroidCount(), filled);
}

}  // namespace
}  // namespace karvossa
