/*
 * Checks the painted HUD atlas against the rectangles the HUD samples from it. One test scans the
 * picture pixel by pixel, counting solid pixels in each region and demanding zero alpha outside
 * them. The other ignores the paint and shows that the rectangles are in bounds and disjoint. Both
 * use the same inside test, so they agree on which pixels a region owns.
 */
#include "tools/datakit/content/hud_atlas.h"

#include <gtest/gtest.h>

namespace karvossa {
namespace {

// Right and bottom edges are exclusive: x 10 with width 5 covers 10 to 14, so regions that touch
// share no pixel.
bool inside(const HudAtlasRegion& region, int x, int y) {
  return x >= region.x && y >= region.y && x < region.x + region.width && y < region.y + region.height;
}

TEST(HudAtlas, ShapesLieOnlyInTheRegionsTheHudSamples) {
  Picture atlas = paintHudAtlas();
  ASSERT_EQ(atlas.width, 256);
  ASSERT_EQ(atlas.height, 256);
  ASSERT_EQ(atlas.channels, 4);
  const HudAtlasRegion regions[] = {kHudArcGauge, kHudHealthStrip, kHudReadyIndicator, kHudPointer};
  int alphaInRegion[4] = {};
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const uint8_t alpha = atlas.at(x, y)[3];
      bool any = false;
      for (int r = 0; r < 4; ++r) {
        if (!inside(regions[r], x, y)) continue;
        any = true;
        alphaInRegion[r] += alpha > 128;
      }
      if (!any) {
        ASSERT_EQ(alpha, 0) << x << "," << y;
      }
    }
  }
  for (int r = 0; r < 4; ++r) {
    const int area = regions[r].width * regions[r].height;
    // A region must be neither nearly empty nor completely solid: one of 400 pixels needs 21 to
    // 399 with alpha above 128.
    EXPECT_GT(alphaInRegion[r], area / 20) << r;
    EXPECT_LT(alphaInRegion[r], area) << r;
  }
  // The strip fills its rows across the middle; the gauge band is empty at its centre.
  EXPECT_GT(atlas.at(kHudHealthStrip.x + 20, kHudHealthStrip.y + 2)[3], 200);
  EXPECT_EQ(atlas.at(95, 95)[3], 0);
  EXPECT_GT(atlas.at(100, 180)[3], 100);
}

// The HUD samples every region whole, so each lies inside the atlas and no two share a pixel.
TEST(HudAtlas, RegionsLieApartInsideTheAtlas) {
  const HudAtlasRegion regions[] = {kHudArcGauge, kHudHealthStrip, kHudReadyIndicator, kHudPointer};
  for (const HudAtlasRegion& region : regions) {
    EXPECT_GE(region.x, 0);
    EXPECT_GE(region.y, 0);
    EXPECT_LE(region.x + region.width, kHudAtlasSize);
    EXPECT_LE(region.y + region.height, kHudAtlasSize);
  }
  for (int y = 0; y < kHudAtlasSize; ++y) {
    for (int x = 0; x < kHudAtlasSize; ++x) {
      int covering = 0;
      for (const HudAtlasRegion& region : regions) covering += inside(region, x, y);
      ASSERT_LE(covering, 1) << x << "," << y;
    }
  }
  EXPECT_TRUE(inside(kHudArcGauge, static_cast<int>(kHudArcGaugeCentre.x), static_cast<int>(kHudArcGaugeCentre.y)));
}

}  // namespace
}  // namespace karvossa
