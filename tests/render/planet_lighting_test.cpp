#include "render/planet_lighting.h"

#include <gtest/gtest.h>

#include <vector>

namespace karvossa {
namespace {

struct Pixels {
  int size;
  std::vector<uint8_t> bytes;
  explicit Pixels(int s) : size(s), bytes(static_cast<size_t>(s) * s * 4, 200) {}
  const uint8_t* at(int x, int y) const { return &bytes[(static_cast<size_t>(y) * size + x) * 4]; }
  void light(const PlanetLighting& lighting) { lightPlanetPixels(bytes.data(), size, size, size * 4, lighting); }
};

// A planet straight ahead under the light from +y: its upper half faces the light.
const PlanetLighting kAhead{{0, 0, -1}, 0, 0.4f, 0.05f, {0, 1, 0, 0}};

TEST(PlanetLighting, TheDiscIsShadedFromTheLightAndTheSkyAroundItTurnsBlackAndOpaque) {
  Pixels picture(512);
  picture.light(kAhead);
  EXPECT_EQ(picture.at(255, 30)[3], 0);
  EXPECT_GT(picture.at(255, 30)[0], 150);
  // The far side keeps the ambient share of its colour: 200 x 0.05 truncated.
  EXPECT_EQ(picture.at(255, 480)[0], 10);
  EXPECT_GT(picture.at(255, 200)[0], picture.at(255, 300)[0]);
  for (const auto& [x, y] : {std::pair{0, 0}, {511, 511}, {255, 511}, {3, 255}}) {
    EXPECT_EQ(picture.at(x, y)[3], 255) << x << "," << y;
    EXPECT_EQ(picture.at(x, y)[0], 0) << x << "," << y;
  }
}

TEST(PlanetLighting, RollTurnsTheLitSide) {
  Pixels upright(512);
  upright.light(kAhead);
  Pixels turned(512);
  PlanetLighting quarter = kAhead;
  quarter.roll = 3.14159265f / 2;
  turned.light(quarter);
  EXPECT_GT(upright.at(255, 40)[0], upright.at(40, 255)[0] + 60);
  EXPECT_GT(turned.at(40, 255)[0], turned.at(255, 40)[0] + 60);
}

TEST(PlanetLighting, APictureSmallerThanTheDiscIsLitInPlaceWithoutReadingPastIt) {
  Pixels small(64);
  small.light(kAhead);
  // Every pixel of it lies outside the disc around (255.5, 255.5).
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(small.at(x, y)[3], 255);
}

}  // namespace
}  // namespace karvossa
