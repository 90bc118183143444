#include "render/glow_buffer.h"

#include <gtest/gtest.h>

namespace karvossa {
namespace {

TEST(GlowLayoutTest, LevelCountFollowsTheScreenHeight) {
  const struct { int height, levels; } cases[] = {{768, 7}, {1024, 8}, {480, 7}, {14, 2}, {13, 1}, {1, 1}, {0, 1}};
  for (const auto& c : cases) EXPECT_EQ(GlowLayout::levelCount(c.height), c.levels) << c.height;
}

TEST(GlowLayoutTest, LevelsLieSideBySideBelowTheCaptureArea) {
  const GlowLayout chain{1024, 768};
  EXPECT_EQ(chain.captureY(), 384);
  EXPECT_EQ(chain.captureWidth(), 512);
  EXPECT_EQ(chain.captureHeight(), 384);
  EXPECT_EQ(chain.levelWidth(1), 256);
  EXPECT_EQ(chain.levelHeight(1), 192);
  EXPECT_EQ(chain.rowY(), 384 - 192 - 2);
  EXPECT_EQ(chain.levelX(1), 1);
  EXPECT_EQ(chain.levelX(2), 1 + 256 + 2);
  EXPECT_EQ(chain.levelX(3), 1 + 256 + 2 + 128 + 2);
  // An odd size keeps the capture area in the top half.
  const GlowLayout odd{101, 75};
  EXPECT_EQ(odd.captureY(), 38);
  EXPECT_EQ(odd.captureWidth(), 50);
  EXPECT_EQ(odd.captureHeight(), 37);
  EXPECT_EQ(odd.levelWidth(0), 50);
  EXPECT_EQ(odd.levelHeight(2), 9);
}

}  // namespace
}  // namespace karvossa
