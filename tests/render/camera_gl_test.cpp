/*
 * Checks the camera's view matrix and its space dust by drawing with the driver and reading the
 * pixels back. Each test sets a pose on a camera without a target, starts a frame, applies the
 * view and then draws, since the view must be in place before anything is placed in the world. The
 * dust test supplies its own clock and compares a still camera with a moving one.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "render/camera.h"
#include "tests/render/gl_scene_fixture.h"

namespace karvossa {
namespace {

// A camera that never follows anything.
class StandingCamera final : public Camera {
 private:
  void leaveTarget() override {}
  bool targetState(CameraTargetState&) const override { return false; }
  Matrix3 predictTargetOrientation(float) const override { return Matrix3(); }
};

class CameraTest : public testing::GLSceneTest {};

// The square reaches halfSize to each side of its centre, so a halfSize of 1 makes it 2 units
// wide.
void drawSquareAt(Vector3 centre, Vector3 right, Vector3 up, float halfSize) {
  glBegin(GL_QUADS);
  for (const auto& [u, v] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
    const Vector3 p = centre + right * (u * halfSize) + up * (v * halfSize);
    glVertex3f(p.x, p.y, p.z);
  }
  glEnd();
}

TEST_F(CameraTest, AppliedViewShowsWhatLiesAheadInTheMiddle) {
  StandingCamera camera;
  // Turned about all three axes and moved off the origin, so that a view with swapped axes or a
  // lost translation would miss the square.
  const Matrix3 turned = Matrix3::fromEuler({0.7f, -0.3f, 0.2f}).transposed();
  camera.setPose({20, 5, -3}, turned);
  beginFrame();
  glDisable(GL_CULL_FACE);
  camera.applyView();
  GLfloat applied[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, applied);
  // This holds only while the modelview matrix contains the view and nothing else.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(applied[i], camera.viewMatrix().m[i], 1e-5f) << i;

  // Ahead at 10 units; to the right of it, a smaller one that must appear right of the middle.
  const Vector3 ahead = camera.position() + turned.forward() * 10;
  drawSquareAt(ahead, turned.c0, turned.c1, 1);
  // The first square keeps the colour in force after beginFrame, expected to be white below. This
  // one spans 2.5 to 3.5 units to the right and the first ends at 1, so they cannot overlap.
  glColor3f(1, 0, 0);
  drawSquareAt(ahead + turned.c0 * 3, turned.c0, turned.c1, 0.5f);
  const testing::Frame frame = readFrame();
  const uint8_t* middle = frame.at(kWindowWidth / 2, kWindowHeight / 2);
  EXPECT_EQ(middle[0], 255);
  EXPECT_EQ(middle[1], 255);
  const Vector2 right = project(ahead + turned.c0 * 3);
  EXPECT_GT(right.x, kWindowWidth / 2 + 10);
  EXPECT_NEAR(right.y, kWindowHeight / 2, 1);
  const uint8_t* red = frame.at(static_cast<int>(right.x), static_cast<int>(right.y));
  EXPECT_EQ(red[0], 255);
  EXPECT_EQ(red[1], 0);
}

TEST_F(CameraTest, SpaceDustShowsOnlyWhileTheCameraMovesAndRestoresTheState) {
  StandingCamera camera;
  double now = 0;
  // Time comes from the test's variable, so the result does not depend on how fast the test runs.
  camera.setClock([&now] { return now; });
  camera.setPose({30, 0, 0}, Matrix3());
  camera.update(0);
  beginFrame();
  camera.applyView();
  camera.drawSpaceDust(0);
  EXPECT_EQ(readFrame().coveredCount(), 0);

  camera.setFreeFly();
  // Mostly sideways to the view, which looks along negative z, so the dust streaks across the
  // picture.
  camera.setVelocity({200, 0, -20});
  now = 0.1;
  camera.update(0.1f);
  beginFrame();
  camera.applyView();
  camera.drawSpaceDust(0.1f);
  const testing::Frame frame = readFrame();
  EXPECT_GT(frame.coveredCount(), 40);
  int tinted = 0;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) tinted += frame.at(x, y)[0] != frame.at(x, y)[2];
  }
  EXPECT_EQ(tinted, 0);  // white streaks
  // Drawing dust must leave blending off, culling on and depth writes on, or whatever is drawn
  // next would inherit its state.
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  GLboolean depthWrites = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
  EXPECT_TRUE(depthWrites);
  // Every point was brought within 60 of the camera on each axis.
  for (Vector3 p : camera.dustPoints()) {
    // The range is half open: a point exactly 60 ahead on an axis counts as outside and belongs at
    // the opposite side, -60. Only x, the main axis of the movement, is checked.
    EXPECT_GE(p.x - camera.position().x, -60);
    EXPECT_LT(p.x - camera.position().x, 60);
  }
}

}  // namespace
}  // namespace karvossa
