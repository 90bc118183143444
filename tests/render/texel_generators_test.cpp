#include "render/texel_generators.h"

#include <gtest/gtest.h>

#include <cmath>

namespace karvossa {
namespace {

std::array<uint8_t, 3> texel(const std::vector<uint8_t>& texels, int width, int row, int column) {
  const size_t at = (static_cast<size_t>(row) * width + column) * 3;
  return {texels[at], texels[at + 1], texels[at + 2]};
}

TEST(NormalMapTexelsTest, AFlatPictureFacesStraightOut) {
  const std::vector<int32_t> flat(5 * 3, 300);
  const std::vector<uint8_t> texels = normalMapTexels(flat, 5, 3, 4);
  for (size_t i = 0; i < texels.size(); i += 3) {
    EXPECT_EQ(texels[i], 127);
    EXPECT_EQ(texels[i + 1], 127);
    EXPECT_EQ(texels[i + 2], 255);
  }
}

TEST(NormalMapTexelsTest, TiltsAgainstTheSlopeAndWrapsAtTheEdges) {
  // Heights rising to the right: the normal leans to -x; rows are equal so y stays level.
  const int w = 4, h = 2;
  std::vector<int32_t> ramp(w * h);
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j) ramp[i * w + j] = 100 * j;
  const std::vector<uint8_t> texels = normalMapTexels(ramp, w, h, 1);
  // Column 1: left 0, right 200: gx = 2(0 - 200) + 0 + 0 - 200 - 200 = -800; z = 765.
  const float len = std::sqrt(800.0f * 800.0f + 765.0f * 765.0f);
  const auto t = texel(texels, w, 0, 1);
  EXPECT_EQ(t[0], static_cast<uint8_t>((-800 / len + 1) * 127.5f));
  EXPECT_EQ(t[1], 127);
  EXPECT_EQ(t[2], static_cast<uint8_t>((765 / len + 1) * 127.5f));
  // Column 3 wraps: its right neighbour is column 0 (height 0), its left is column 2 (200): leans to +x.
  EXPECT_GT(texel(texels, w, 0, 3)[0], 127);
  // A larger scale gives a bumpier map (z smaller, x further from the middle).
  const std::vector<uint8_t> bumpier = normalMapTexels(ramp, w, h, 4);
  EXPECT_LT(texel(bumpier, w, 0, 1)[0], t[0]);
}

TEST(NormalMapTexelsTest, AOnePixelWideOrHighPictureHasNoGradientAlongThatAxis) {
  const std::vector<int32_t> column = {0, 300, 600};
  for (const auto& [w, h] : {std::pair{1, 3}, std::pair{3, 1}}) {
    const std::vector<uint8_t> texels = normalMapTexels(column, w, h, 2);
    for (int i = 0; i < 3; ++i) {
      // The pixel is its own neighbour across the one-pixel axis.
      const uint8_t across = w == 1 ? texels[i * 3] : texels[i * 3 + 1];
      EXPECT_EQ(across, 127) << w << "x" << h << " pixel " << i;
    }
  }
}

TEST(NormalizationCubeFaceTexelsTest, EveryTexelPointsThroughItsCentreInCubeMapOrientation) {
  const int size = 8;
  // The face's outward axis, and the directions of increasing column (s) and row (t).
  struct Face {
    float axis[3], s[3], t[3];
  };
  const Face faces[6] = {
      {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}},
  };
  for (int f = 0; f < 6; ++f) {
    const std::vector<uint8_t> texels = normalizationCubeFaceTexels(f, size);
    for (int r = 0; r < size; ++r) {
      for (int c = 0; c < size; ++c) {
        const float s = c + 0.5f - size / 2.0f, t = r + 0.5f - size / 2.0f, b = size / 2.0f;
        float d[3], len = 0;
        for (int k = 0; k < 3; ++k) {
          d[k] = faces[f].axis[k] * b + faces[f].s[k] * s + faces[f].t[k] * t;
          len += d[k] * d[k];
        }
        len = std::sqrt(len);
        const auto got = texel(texels, size, r, c);
        for (int k = 0; k < 3; ++k) {
          EXPECT_EQ(got[k], static_cast<uint8_t>(127.5f * d[k] / len + 127.5f)) << f << " " << r << " " << c;
        }
      }
    }
  }
}

}  // namespace
}  // namespace karvossa
