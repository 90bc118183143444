#include <gtest/gtest.h>

#include <vector>

#include "weapons/glow_halo.h"
#include "weapons/streak_quad.h"

namespace karvossa {
namespace {

void expectNear(Vector3 actual, Vector3 expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The eye at the origin looking down -z; and one turned to look down -x, its right along -z.
const View kAlongZ{};
const View kAlongX{{0, 0, 0}, Matrix3({0, 0, -1}, {0, 1, 0}, {1, 0, 0})};

TEST(GlowHaloTest, TheDiscIsFinerNearTheEye) {
  struct Case {
    float distance;
    int segments;
  };
  for (const Case c : {Case{0, 32}, Case{60, 32}, Case{63.2f, 32}, Case{63.3f, 16}, Case{100, 16}, Case{1599.9f, 16},
                       Case{1600, 8}, Case{2000, 8}}) {
    EXPECT_EQ(glowHaloSegments(c.distance * c.distance), c.segments) << c.distance;
  }
}

TEST(GlowHaloTest, TheCentreIsPulledTowardTheEyeAndTheRimTurnsClockwiseAndCloses) {
  struct Case {
    const char* what;
    View eye;
    Vector3 position;
    float radius;
    Vector3 centre;
    size_t rimPoints;
    Vector3 first, quarter;  // the rim at angle 0 and a quarter turn on
  };
  const Case cases[] = {
      {"far, along z", kAlongZ, {0, 0, -100}, 2, {0, 0, -98}, 17, {2, 0, -100}, {0, -2, -100}},
      {"near, along x", kAlongX, {-50, 0, 0}, 1, {-49, 0, 0}, 33, {-50, 0, -1}, {-50, -1, 0}},
      {"eye inside", kAlongZ, {0, 0, -1}, 2, {0, 0, -0.5f}, 33, {2, 0, -1}, {0, -2, -1}},
      {"eye at the centre", kAlongX, {0, 0, 0}, 1, {-0.5f, 0, 0}, 33, {0, 0, -1}, {0, -1, 0}},
      {"eye just outside", kAlongZ, {0, 0, -2.6f}, 2, {0, 0, -0.6f}, 33, {2, 0, -2.6f}, {0, -2, -2.6f}},
  };
  for (const Case& c : cases) {
    const GlowHaloFan fan = glowHaloFan(c.eye, c.position, c.radius);
    expectNear(fan.centre, c.centre, 0.01f, c.what);
    ASSERT_EQ(fan.rim.size(), c.rimPoints) << c.what;
    expectNear(fan.rim.front(), c.first, 1e-4f, c.what);
    expectNear(fan.rim[(c.rimPoints - 1) / 4], c.quarter, 1e-4f, c.what);
    EXPECT_EQ(fan.rim.back(), fan.rim.front()) << c.what;
    for (const Vector3& point : fan.rim) EXPECT_NEAR(length(point - c.position), c.radius, 1e-4f) << c.what;
  }
}

TEST(StreakQuadTest, TheQuadCoversTheLastStretchOfFlightAcrossTheLineOfSight) {
  struct Case {
    const char* what;
    View eye;
    Vector3 head, velocity;
    float halfWidth, lengthFactor;
    StreakQuad corners;
  };
  const Case cases[] = {
      // Side S = unit((H - eye) x v) w = (0, -0.5, 0), extension S x F = (0.5, 0, 0), tail H - 0.1 v.
      {"across the view",
       kAlongZ,
       {0, 0, -10},
       {10, 0, 0},
       0.5f,
       0.1f,
       {{{0.5f, -0.5f, -10}, {-1.5f, -0.5f, -10}, {-1.5f, 0.5f, -10}, {0.5f, 0.5f, -10}}}},
      {"across a turned view",
       kAlongX,
       {-10, 0, 0},
       {0, 0, 20},
       0.25f,
       0.05f,
       {{{-10, 0.25f, 0.25f}, {-10, 0.25f, -1.25f}, {-10, -0.25f, -1.25f}, {-10, -0.25f, 0.25f}}}},
      // Along the line of sight there is no side: it falls back to (0, 1, 0).
      {"toward the eye",
       kAlongZ,
       {0, 0, -10},
       {0, 0, -5},
       0.5f,
       0.1f,
       {{{-0.5f, 0.5f, -10}, {0.5f, 0.5f, -9.5f}, {0.5f, -0.5f, -9.5f}, {-0.5f, -0.5f, -10}}}},
  };
  for (const Case& c : cases) {
    const StreakQuad quad = streakQuad(c.eye, c.head, c.velocity, c.halfWidth, c.lengthFactor);
    for (size_t i = 0; i < 4; ++i) expectNear(quad[i], c.corners[i], 1e-5f, c.what);
  }
}

}  // namespace
}  // namespace karvossa
