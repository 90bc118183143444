/*
 * Checks the generated planet and nebula pictures by their pixels, not against stored images.
 * Distance from the centre decides what is asked of a pixel: black outside the shape, and enough
 * colour inside it.
 */
#include "tools/datakit/content/backdrop_pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace karvossa {
namespace {

// Pixels run from 0 to 511, so the centre lies between 255 and 256 and both edges are equally far
// away.
float distanceFromCentre(int x, int y) {
  const float dx = static_cast<float>(x) - 255.5f;
  const float dy = static_cast<float>(y) - 255.5f;
  return std::sqrt(dx * dx + dy * dy);
}

bool isBlack(Picture& picture, int x, int y) {
  const uint8_t* p = picture.at(x, y);
  return p[0] == 0 && p[1] == 0 && p[2] == 0;
}

TEST(BackdropPictures, EveryPlanetIsItsOwnSurfaceInsideTheDisc) {
  std::set<std::vector<uint8_t>> seen;
  for (int number = 1; number <= 19; ++number) {
    Picture planet = paintPlanet(number);
    ASSERT_EQ(planet.width, 512);
    ASSERT_EQ(planet.height, 512);
    int covered = 0;
    for (int y = 0; y < 512; ++y) {
      for (int x = 0; x < 512; ++x) {
        const float r = distanceFromCentre(x, y);
        if (r > 238.5f) {
          ASSERT_TRUE(isBlack(planet, x, y)) << number << " at " << x << "," << y;
        }
        // The ring from 237 to 238.5 is not judged, which leaves room for a soft edge.
        if (r < 237) covered += !isBlack(planet, x, y);
      }
    }
    // A disc of radius 237 has about 176,500 pixels, so roughly 96 percent must be coloured.
    EXPECT_GT(covered, 170000) << number;
    // The insertion fails if an earlier number gave identical pixels.
    EXPECT_TRUE(seen.insert(planet.pixels).second) << number;
  }
}

TEST(BackdropPictures, NebulasAreSoftCloudsThatReachBlackBeforeTheirRim) {
  for (int number = 1; number <= 5; ++number) {
    Picture nebula = paintNebula(number);
    ASSERT_EQ(nebula.width, 512);
    long inner = 0;
    for (int y = 0; y < 512; ++y) {
      for (int x = 0; x < 512; ++x) {
        const float r = distanceFromCentre(x, y);
        if (r > 250) {
          ASSERT_TRUE(isBlack(nebula, x, y)) << number << " at " << x << "," << y;
        }
        const uint8_t* p = nebula.at(x, y);
        if (r < 128) inner += p[0] + p[1] + p[2];
      }
    }
    // A visible cloud in the middle, well short of a white disc.
    const double meanInner = static_cast<double>(inner) / (3.14159 * 128 * 128 * 3);
    EXPECT_GT(meanInner, 12) << number;
    EXPECT_LT(meanInner, 140) << number;
  }
}

}  // namespace
}  // namespace karvossa
