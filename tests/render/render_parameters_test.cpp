/*
 * Pins the detail, range and projection values to worked numbers. applyLodParameters leaves its
 * results in globals, so each test calls it before reading them, while the field-of-view functions
 * return theirs.
 */
#include "render/render_parameters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace karvossa {
namespace {

TEST(RenderParameters, A1024WideWindowAtLodScaleOne) {
  applyLodParameters(1024, 1.0f, 4.0f);
  EXPECT_FLOAT_EQ(lodFactor, 0.09765625f);
  EXPECT_FLOAT_EQ(bumpRatio, 4.0f);
  EXPECT_FLOAT_EQ(viewRange, 300.0f);
  // The fade starts at 250 and ends at the range of 300; the band is the difference of the
  // squares, 90000 - 62500, not the square of 50.
  EXPECT_FLOAT_EQ(viewFadeStartSquared, 62500.0f);
  EXPECT_FLOAT_EQ(viewRangeSquared, 90000.0f);
  EXPECT_FLOAT_EQ(viewFadeBandSquared, 27500.0f);
}

TEST(RenderParameters, LodScaleZeroIsClampedForTheRangeAndTheBumpRatio) {
  applyLodParameters(1024, 0.0f, 4.0f);
  EXPECT_FLOAT_EQ(lodFactor, 0.0f);
  EXPECT_FLOAT_EQ(bumpRatio, 4.0f / 0.0001f);
  EXPECT_FLOAT_EQ(viewRange, 435.0f);
}

TEST(RenderParameters, ALargerScaleGivesLessDetail) {
  applyLodParameters(640, 2.0f, 4.0f);
  EXPECT_FLOAT_EQ(lodFactor, 1.0f);
  EXPECT_FLOAT_EQ(viewRange, 150.0f);
}

TEST(RenderParameters, FieldOfViewIs70DegreesAcrossAt4To3) {
  const float fovy = verticalFieldOfView();
  EXPECT_NEAR(fovy, 55.41f, 0.01f);
  const double v = std::tan(fovy * M_PI / 360.0);
  // Half the width is 4/3 of half the height: tan(27.7) is about 0.525, times 4/3 gives 0.700, the
  // tangent of 35 degrees.
  EXPECT_NEAR(std::atan(v * 4.0 / 3.0) * 360.0 / M_PI, 70.0, 1e-3);
  // The cone reaches the corners of the view, at v * sqrt(1 + 16/9) = 5/3 v, about 41.2 degrees
  // off the axis.
  EXPECT_NEAR(viewConeHalfAngleFor(fovy), std::atan(std::sqrt(v * v * (1 + 16.0 / 9.0))), 1e-6);
}

// What the asteroid field's view walk takes: the far rectangle of the projection itself, never the window's shape.
TEST(RenderParameters, TheViewsHalfExtentsAreThoseOfTheProjection) {
  const double halfHeight = std::tan(verticalFieldOfView() * M_PI / 360.0);
  for (const float distance : {1.0f, 300.0f, 435.0f}) {
    const Vector2 extents = viewHalfExtents(distance);
    EXPECT_NEAR(extents.y, distance * halfHeight, distance * 1e-6) << distance;
    EXPECT_NEAR(extents.x, distance * halfHeight * 4 / 3, distance * 1e-6) << distance;
  }
}

}  // namespace
}  // namespace karvossa
