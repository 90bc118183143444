#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "render/particle_system.h"
#include "tests/render/gl_scene_fixture.h"

namespace karvossa {
namespace {

// Particles seen by a camera looking down -z, with the window spanning -1 to 1 (x) by -0.75 to 0.75 (y).
class ParticleDrawTest : public testing::GLSceneTest {
 protected:
  void SetUp() override {
    GLSceneTest::SetUp();
    glViewport(0, 0, kWindowWidth, kWindowHeight);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -0.75, 0.75, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
  }
  void TearDown() override {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    GLSceneTest::TearDown();
  }
  static Particle* spawn(ParticleSystem& system, Vector3 position, Vector4 color, float angle = 0) {
    Particle* p = system.allocate();
    p->position = position;
    p->color = color;
    p->size = 0.2f;
    p->spinCos = std::cos(angle);
    p->spinSin = std::sin(angle);
    p->expiry = 10;
    return p;
  }
  // The window pixel of a world point.
  static const uint8_t* pixel(const testing::Frame& frame, float x, float y) {
    return frame.at(static_cast<int>((x + 1) * 80), static_cast<int>((y + 0.75f) * 80));
  }
};

TEST_F(ParticleDrawTest, QuadsFaceTheCameraAndTheNewestIsDrawnLast) {
  ParticleSystem system(0, 3);
  spawn(system, {-0.1f, 0, 0}, {1, 0, 0, 1});
  spawn(system, {0.1f, 0, 0}, {0, 1, 0, 1});
  spawn(system, {-0.6f, 0.4f, 0}, {0, 0, 1, 1}, std::numbers::pi_v<float> / 4);
  system.draw(Matrix3(1));
  const testing::Frame frame = readFrame();
  frame.savePng("particles.png");
  // Each quad is 0.4 (32 pixels) wide: the two overlapping ones cover 48 x 32, the turned one 32 x 32.
  EXPECT_NEAR(frame.coveredCount(), 48 * 32 + 32 * 32, 80);
  EXPECT_EQ(pixel(frame, -0.25f, 0)[0], 255);
  EXPECT_EQ(pixel(frame, 0.25f, 0)[1], 255);
  // Where the two overlap the newer one is on top.
  EXPECT_EQ(pixel(frame, 0, 0)[1], 255);
  EXPECT_EQ(pixel(frame, 0, 0)[0], 0);
  // The turned quad covers its centre but not the corners of its unturned square.
  EXPECT_EQ(pixel(frame, -0.6f, 0.4f)[2], 255);
  EXPECT_FALSE(
      frame.covered(static_cast<int>((-0.6f + 0.18f + 1) * 80), static_cast<int>((0.4f + 0.18f + 0.75f) * 80)));
  // Recycling the oldest makes it the newest: red now covers the overlap.
  system.allocate();
  glClear(GL_COLOR_BUFFER_BIT);
  system.draw(Matrix3(1));
  EXPECT_EQ(pixel(readFrame(), 0, 0)[0], 255);
}

}  // namespace
}  // namespace karvossa
