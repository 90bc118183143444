/*
 * Checks where the radar puts world points, using directions whose places can be worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "campaign/hud.h"

namespace karvossa {
namespace {

TEST(HudRadarTest, DistanceFromTheCentreIsTheAngleOffTheNose) {
  RadarFrame frame;  // at the origin, looking down -z, the disc at (128, 640)
  struct Case {
    Vector3 point;
    float x, y;
  };
  // Ninety degrees off the nose is 50 pixels from the centre and straight behind is 100, shown at
  // the top. The ship's own position has no direction and must give the centre, not NaN.
  for (const Case& c : {Case{{0, 0, -10}, 128, 640}, Case{{0, 0, 10}, 128, 540}, Case{{10, 0, 0}, 178, 640},
                        Case{{0, -10, 0}, 128, 690}, Case{{0, 0, 0}, 128, 640}}) {
    const RadarPoint p = Hud::radarPosition(frame, c.point);
    EXPECT_NEAR(p.x, c.x, 1e-3) << c.point.x << " " << c.point.y << " " << c.point.z;
    EXPECT_NEAR(p.y, c.y, 1e-3) << c.point.x << " " << c.point.y << " " << c.point.z;
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
  }
  frame.position = {5, 5, 5};
  EXPECT_NEAR(Hud::radarPosition(frame, {5, 5, 15}).distance, 10, 1e-4);
}

}  // namespace
}  // namespace karvossa
