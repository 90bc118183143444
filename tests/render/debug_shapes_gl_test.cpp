/*
 * Checks the debug spheres and lines by drawing them and reading pixels back: the outline, shading
 * and fineness of a single sphere, then the shapes queued in the global containers. Tests fill the
 * containers, start a frame, call drawDebugShapes and look at the points where each shape should
 * appear. The containers outlive a test, so the fixture empties them after each one.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "render/debug_shapes.h"
#include "tests/render/gl_scene_fixture.h"

namespace karvossa {
namespace {

class DebugShapesTest : public testing::GLSceneTest {
 protected:
  // Runs even when an assertion ended the test early, so leftover shapes or lighting cannot reach
  // the next test.
  void TearDown() override {
    debugSpheres.clear();
    debugSphereMap.clear();
    debugLines.clear();
    debugLineMap.clear();
    glDisable(GL_LIGHTING);
    testing::GLSceneTest::TearDown();
  }
  // The light comes from above and slightly from the viewer's side. Lighting is on only around the
  // sphere.
  testing::Frame litSphere(int fineness) {
    beginFrame({0, 1, 0.3f});
    glEnable(GL_LIGHTING);
    glColor3f(0.2f, 0.6f, 1);
    drawSphere({0, 0, -5}, 1.5f, fineness);
    glDisable(GL_LIGHTING);
    return readFrame();
  }
};

TEST_F(DebugShapesTest, ALitSphereCoversItsDiscAndIsBrightestTowardTheLight) {
  const testing::Frame frame = litSphere(7);
  // 1.5 units at 5: an outline of radius 1.5 / sqrt(5^2 - 1.5^2) times the focal length in pixels.
  const double focal = (kWindowHeight / 2.0) / std::tan(30 * 3.14159265 / 180);
  // About 0.314 times the focal length, where a flat disc of the same size would give 0.3: in
  // perspective the outline is where sight lines touch the sphere, nearer than its centre.
  const double radius = 1.5 / std::sqrt(25 - 2.25) * focal;
  EXPECT_NEAR(frame.coveredCount(), 3.14159265 * radius * radius, 0.06 * 3.14159265 * radius * radius);
  const Vector2 centroid = frame.coveredCentroid();
  EXPECT_NEAR(centroid.x, kWindowWidth / 2.0, 1.5);
  EXPECT_NEAR(centroid.y, kWindowHeight / 2.0, 1.5);
  // At 0.7 of the radius the samples lie well inside the disc, away from its edge. Rows count
  // upward from the bottom, so adding reach moves up.
  const int cx = kWindowWidth / 2, cy = kWindowHeight / 2, reach = static_cast<int>(radius * 0.7);
  EXPECT_GT(frame.at(cx, cy + reach)[2], frame.at(cx, cy - reach)[2] + 60);  // lit from above
  EXPECT_GT(frame.at(cx, cy)[2], frame.at(cx, cy)[0]);                       // in its own colour
  // Fineness above 16 must change no pixel, while the next check makes sure that lower values do
  // have an effect.
  EXPECT_EQ(litSphere(40).difference(litSphere(16)), 0);
  EXPECT_NE(litSphere(7).difference(litSphere(2)), 0);
}

TEST_F(DebugShapesTest, TheContainersDrawTheirSpheresAndLinesInTheirColours) {
  debugSpheres.push_back({{-2, 0, -8}, 1, {0, 1, 0}});
  debugSphereMap[7] = {{2.5f, 0, -8}, 1, {0, 0, 1}};
  debugLines.push_back({{-4, 2, -8}, {4, 2, -8}, {1, 0, 0}});
  debugLineMap[3] = {{-4, -2, -8}, {4, -2, -8}, {1, 1, 0}};
  beginFrame();
  drawDebugShapes();
  EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
  const testing::Frame frame = readFrame();
  frame.savePng(KARVOSSA_GAME_DIR "/debug_shapes.png");

  // The brightest pixel at the point's place or a row beside it (a line may fall between rows).
  const auto pixelAt = [&](Vector3 point) {
    const Vector2 p = project(point);
    const uint8_t* brightest = nullptr;
    for (int dy = -1; dy <= 1; ++dy) {
      const uint8_t* q = frame.at(static_cast<int>(p.x), static_cast<int>(p.y) + dy);
      // The first row is taken whatever its brightness, so the result is never null.
      if (!brightest || q[0] + q[1] + q[2] > brightest[0] + brightest[1] + brightest[2]) brightest = q;
    }
    return brightest;
  };
  // Each channel is judged only as on or off, because a smoothed line may cover a pixel partly and
  // come out darker than its full colour.
  const auto expectColour = [](const uint8_t* p, int r, int g, int b) {
    EXPECT_EQ(p[0] > 128, r > 0);
    EXPECT_EQ(p[1] > 128, g > 0);
    EXPECT_EQ(p[2] > 128, b > 0);
  };
  expectColour(pixelAt({-2, 0, -8}), 0, 1, 0);
  expectColour(pixelAt({2.5f, 0, -8}), 0, 0, 1);
  expectColour(pixelAt({0, 2, -8}), 1, 0, 0);
  expectColour(pixelAt({0, -2, -8}), 1, 1, 0);
  // The spheres span -3 to -1 and 1.5 to 3.5 in x and the lines lie at y of 2 and -2, so the
  // middle must stay black.
  expectColour(pixelAt({0, 0, -8}), 0, 0, 0);
}

TEST_F(DebugShapesTest, EmptyContainersDrawNothingAndLeaveLineSmoothingOn) {
  // Both settings start away from the values checked below, so the test shows that drawDebugShapes
  // sets them even with nothing to draw.
  glDisable(GL_LINE_SMOOTH);
  glLineWidth(3);
  beginFrame();
  drawDebugShapes();
  EXPECT_EQ(readFrame().coveredCount(), 0);
  EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
  GLfloat width = 0;
  glGetFloatv(GL_LINE_WIDTH, &width);
  EXPECT_EQ(width, 1);
}

}  // namespace
}  // namespace karvossa
