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
