/*
 * Checks the tile planner by itself, without OpenGL: where each tile's texels start, how many it
 * has and which part of the picture its quad covers.
 */
#include "render/tiled_image.h"

#include <gtest/gtest.h>

namespace karvossa {
namespace {

TEST(TiledImagePlan, NeighbouringTilesShareATexelAndQuadsMeetAtItsCentre) {
  const std::vector<ImageTile> single = planImageTiles(1024, 768, 2048);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0].width, 1024);
  EXPECT_EQ(single[0].height, 768);
  EXPECT_FLOAT_EQ(single[0].right, 1024);
  EXPECT_FLOAT_EQ(single[0].bottom, 768);

  // With 512-texel tiles the start advances by 511, so texel 511 belongs to both of the first two
  // columns. Their quads meet at its centre, 511.5, where both tiles filter to the same colour.
  // The third column keeps 1024 - 1022 = 2 texels, and the second row 768 - 511 = 257.
  const std::vector<ImageTile> tiles = planImageTiles(1024, 768, 512);
  ASSERT_EQ(tiles.size(), 6u);
  const int originsX[] = {0, 511, 1022};
  const int widths[] = {512, 512, 2};
  const float edgesX[] = {0, 511.5f, 1022.5f, 1024};
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 3; ++column) {
      const ImageTile& tile = tiles[static_cast<size_t>(row * 3 + column)];
      EXPECT_EQ(tile.originX, originsX[column]);
      EXPECT_EQ(tile.width, widths[column]);
      EXPECT_FLOAT_EQ(tile.left, edgesX[column]);
      EXPECT_FLOAT_EQ(tile.right, edgesX[column + 1]);
      EXPECT_EQ(tile.originY, row == 0 ? 0 : 511);
      EXPECT_EQ(tile.height, row == 0 ? 512 : 257);
      EXPECT_FLOAT_EQ(tile.top, row == 0 ? 0 : 511.5f);
      EXPECT_FLOAT_EQ(tile.bottom, row == 0 ? 511.5f : 768);
    }
  }
  // A picture without width gives no tiles, not one empty tile.
  EXPECT_TRUE(planImageTiles(0, 10, 512).empty());
}

}  // namespace
}  // namespace karvossa
