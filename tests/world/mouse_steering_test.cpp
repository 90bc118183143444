#include "world/mouse_steering.h"

#include <gtest/gtest.h>

#include <cmath>

namespace karvossa {
namespace {

const Vector2i kWindow(800, 600);  // half height 300: null radius 3, full radius 270 with the default zones

TEST(MouseSteeringTest, CentreAndNullZoneGiveNothing) {
  const MouseSteeringZones zones;
  for (const Vector2i mouse : {Vector2i(400, 300), Vector2i(402, 300), Vector2i(400, 297), Vector2i(402, 302)}) {
    const Vector2 deflection = mouseSteeringDeflection(mouse, kWindow, zones);
    EXPECT_EQ(deflection.x, 0.0f);
    EXPECT_EQ(deflection.y, 0.0f);
  }
}

TEST(MouseSteeringTest, BeyondTheFullRadiusTheDeflectionHasLengthOne) {
  const MouseSteeringZones zones;
  for (const Vector2i mouse : {Vector2i(799, 300), Vector2i(0, 0), Vector2i(400, 599), Vector2i(670, 300)}) {
    const Vector2 d = mouseSteeringDeflection(mouse, kWindow, zones);
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), 1, 1e-5f);
  }
  const Vector2 right = mouseSteeringDeflection(Vector2i(799, 300), kWindow, zones);
  EXPECT_NEAR(right.x, 1, 1e-6f);
  EXPECT_EQ(right.y, 0.0f);
}

TEST(MouseSteeringTest, ThePointerAtTheNearerEdgesGivesAFullTurnOnEveryWindowShape) {
  // Both radii come from half the shorter side, so the pointer can reach the full radius across the narrow
  // way of a portrait window; a landscape window keeps its height as the measure.
  struct Case {
    const char* shape;
    Vector2i window;
    Vector2i mouse;
    Vector2 expected;
  };
  MouseSteeringZones zones;
  zones.nullZone = 0;  // the full radius is 0.9 of half the shorter side, and the ramp starts at the centre
  const Case cases[] = {
      {"landscape, right edge", {800, 600}, {799, 300}, {1, 0}},
      {"landscape, 270 right of the centre", {800, 600}, {670, 300}, {1, 0}},
      {"landscape, halfway to the full radius", {800, 600}, {400 + 135, 300}, {std::pow(0.5f, 1.5f), 0}},
      {"portrait, right edge", {1080, 1920}, {1079, 960}, {1, 0}},
      {"portrait, left edge", {1080, 1920}, {0, 960}, {-1, 0}},
      {"portrait, halfway below the centre", {1080, 1920}, {540, 960 + 243}, {0, std::pow(0.5f, 1.5f)}},
      {"portrait 768 x 1024, right edge", {768, 1024}, {767, 512}, {1, 0}},
      {"square, bottom edge", {600, 600}, {300, 599}, {0, 1}},
      {"square, halfway to the full radius", {600, 600}, {300 + 135, 300}, {std::pow(0.5f, 1.5f), 0}},
  };
  for (const Case& c : cases) {
    const Vector2 d = mouseSteeringDeflection(c.mouse, c.window, zones);
    EXPECT_NEAR(d.x, c.expected.x, 1e-3f) << c.shape;
    EXPECT_NEAR(d.y, c.expected.y, 1e-3f) << c.shape;
  }
}

TEST(MouseSteeringTest, RampFollowsTheResponseExponentAndInversion) {
  MouseSteeringZones zones;
  zones.nullZone = 0;
  zones.fullZone = 0;  // full radius 300
  const Vector2 half = mouseSteeringDeflection(Vector2i(400, 450), kWindow, zones);
  EXPECT_EQ(half.x, 0.0f);
  EXPECT_NEAR(half.y, std::pow(0.5f, 1.5f), 1e-5f) << "below the centre is positive before inversion";
  zones.invertVertical = true;
  zones.response = 1;
  EXPECT_NEAR(mouseSteeringDeflection(Vector2i(400, 450), kWindow, zones).y, -0.5f, 1e-5f);
}

TEST(MouseSteeringTest, ZonesThatLeaveNoRampGiveNothing) {
  MouseSteeringZones zones;
  zones.nullZone = 0.6f;
  zones.fullZone = 0.5f;  // full radius 150 inside the null radius 180
  const Vector2 d = mouseSteeringDeflection(Vector2i(799, 599), kWindow, zones);
  EXPECT_EQ(d.x, 0.0f);
  EXPECT_EQ(d.y, 0.0f);
  zones.nullZone = -1;  // a negative null zone must not turn the centre into a direction
  const Vector2 centre = mouseSteeringDeflection(Vector2i(400, 300), kWindow, zones);
  EXPECT_EQ(centre.x, 0.0f);
  EXPECT_EQ(centre.y, 0.0f);
}

TEST(MouseSteeringTest, TheLargerMagnitudeWinsPerAxis) {
  EXPECT_EQ(strongerSteering(0.5f, 0.3f), 0.5f);
  EXPECT_EQ(strongerSteering(0.5f, -0.7f), -0.7f);
  EXPECT_EQ(strongerSteering(-0.2f, 0.2f), -0.2f);
  EXPECT_EQ(strongerSteering(0, 0.1f), 0.1f);
}

}  // namespace
}  // namespace karvossa
