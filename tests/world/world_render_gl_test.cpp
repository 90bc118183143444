// The World's frame: collect pass, effect list and camera view, drawn into a small window.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "base/leak_check_pause.h"
#include "render/draw_context.h"
#include "render/drawable.h"
#include "render/effect_list.h"
#include "render/gl_caps.h"
#include "render/render_parameters.h"
#include "world/world.h"
#include "world/world_object.h"

namespace karvossa {
namespace {

// Window side in pixels, used for the viewport too; the pixel read back is the one at 32, 32.
constexpr int kSize = 64;

// A white square of side 2 facing the camera, collected as opaque while its bounding sphere is in view.
class Square : public WorldObject, public Drawable {
 public:
  Square(World& world, Vector3 position) : WorldObject(world), position_(position) {}
  void collect(float renderTime, EffectList& list) override {
    // Noted before the visibility check, so a test can tell that the pass reached the square even
    // when it was out of view.
    collectedAt = renderTime;
    // The corners lie about 1.41 from the centre, so a radius of 1.5 encloses the whole square.
    if (list.isSphereVisible(position_, 1.5f)) list.addOpaque(this);
  }
  void draw(const DrawContext&) override {
    glDisable(GL_LIGHTING);
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    glVertex3f(position_.x - 1, position_.y - 1, position_.z);
    glVertex3f(position_.x + 1, position_.y - 1, position_.z);
    glVertex3f(position_.x + 1, position_.y + 1, position_.z);
    glVertex3f(position_.x - 1, position_.y + 1, position_.z);
    glEnd();
  }
  void drawGlow(const DrawContext&) override {}

  float collectedAt = -1;

 private:
  Vector3 position_;
};

class WorldRenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    {
      const LeakCheckPause libraryStartUp;
      ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
      std::atexit(SDL_Quit);
      SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
      ASSERT_NE(SDL_SetVideoMode(kSize, kSize, 0, SDL_OPENGL), nullptr) << SDL_GetError();
    }
    windowSize = Vector2i(kSize, kSize);
  }

  void SetUp() override {
    savedCone_ = viewConeHalfAngle;
    // A global, put back in TearDown. 0.6 rad is about 34 degrees, slightly wider than the 30
    // degrees the frustum opens to each side.
    viewConeHalfAngle = 0.6f;
    flight.reset();
  }
  void TearDown() override {
    flight.endFlight();
    viewConeHalfAngle = savedCone_;
  }

  // Renders one frame and tells whether the window's centre pixel was drawn.
  bool centreDrawn() {
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Half width over near distance, 0.11547 / 0.2 = 0.577, is the tangent of 30 degrees.
    glFrustum(-0.11547, 0.11547, -0.11547, 0.11547, 0.2, 100);  // 60 degrees square
    // Only the colour buffer is cleared below, so the depth test is switched off lest depth from
    // an earlier frame hide the square.
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    flight.render();
    glFinish();
    unsigned char pixel[3] = {};
    glReadPixels(kSize / 2, kSize / 2, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
    // Red alone decides: the black background gives 0 and the white square 255.
    return pixel[0] > 128;
  }

  World flight;
  float savedCone_ = 0;
};

TEST_F(WorldRenderTest, ObjectsInViewAreCollectedAndDrawnFromTheCamera) {
  auto* ahead = new Square(flight, Vector3(3, 0, -6));
  flight.camera.setPose(Vector3(3, 0, 0), Matrix3());
  EXPECT_TRUE(centreDrawn());
  EXPECT_EQ(flight.effectList.opaque().size(), 1u);
  EXPECT_EQ(ahead->collectedAt, flight.pausedTime()) << "a paused world draws at its paused time";

  // Half a turn about the y axis makes the camera look along +z, while the square lies at z = -6.
  flight.camera.setPose(Vector3(3, 0, 0), Matrix3::fromAxisAngle(3.14159265f, Vector3(0, 1, 0)));
  // Set back to -1 so that the last check proves collect ran again in this frame, although it
  // listed nothing.
  ahead->collectedAt = -1;
  EXPECT_FALSE(centreDrawn()) << "turned away, the square is not collected";
  EXPECT_TRUE(flight.effectList.opaque().empty());
  EXPECT_EQ(ahead->collectedAt, flight.renderTime);
}

}  // namespace
}  // namespace karvossa
