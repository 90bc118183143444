/*
 * Checks that a picture cut into rectangle textures looks the same as one drawn whole, and that
 * loading again leaks nothing. The fixture writes a generated PNG, forces a tile size through the
 * global capability limit, then loads, draws and reads the frame back. Comparing frames catches
 * seams, and counting live OpenGL names catches textures or lists left behind.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "render/gl_caps.h"
#include "render/tiled_image.h"
#include "tests/render/gl_scene_fixture.h"
#include "tools/datakit/formats/png_writer.h"

namespace karvossa {
namespace {

class TiledImageTest : public testing::GLSceneTest {
 protected:
  // A smooth diagonal gradient with a sharp bar, where a seam or a shifted tile would show.
  static Picture testPicture() {
    // The size keeps the gradients within a byte: 69 * 3 = 207 and 49 * 5 = 245. Blue is at least
    // 40 throughout, so it tells the picture from the background.
    Picture picture(70, 50, 3);
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        uint8_t* p = picture.at(x, y);
        p[0] = static_cast<uint8_t>(x * 3);
        p[1] = static_cast<uint8_t>(y * 5);
        p[2] = (x / 10) % 2 ? 200 : 40;
      }
    }
    return picture;
  }
  // The limit must be set before the load, because that is when the picture is cut into tiles.
  testing::Frame drawPicture(TiledImage& image, int tileSize) {
    glCaps.maxRectangleSize = tileSize;
    image.load("Images/test.png");
    glClear(GL_COLOR_BUFFER_BIT);
    beginOverlay2D(kWindowWidth, kWindowHeight);
    glColor4f(1, 1, 1, 1);
    image.draw(10, 20, 10 + 140, 20 + 100);  // twice its size, so tiles are filtered across their edges
    endOverlay2D();
    return readFrame();
  }
};

TEST_F(TiledImageTest, ManyTilesDrawTheSamePixelsAsOne) {
  put("Images/test.png", encodePng(testPicture()));
  TiledImage image;
  const testing::Frame whole = drawPicture(image, 2048);
  EXPECT_EQ(image.tiles().size(), 1u);
  const testing::Frame tiled = drawPicture(image, 16);
  // Neighbouring tiles share a texel, so 16-texel tiles advance by 15: columns start at 0, 15, 30,
  // 45, 60 and rows at 0, 15, 30, 45.
  EXPECT_EQ(image.tiles().size(), 5u * 4u);
  EXPECT_EQ(image.size(), Vector2i(70, 50));
  int worst = 0;
  for (size_t i = 0; i < whole.rgb.size(); ++i) worst = std::max(worst, std::abs(whole.rgb[i] - tiled.rgb[i]));
  // A small difference is allowed for rounding in the filter; a seam at the sharp bar, which jumps
  // by 160, would be far larger.
  EXPECT_LE(worst, 2);
  // The picture covers exactly its rectangle.
  EXPECT_GT(whole.at(10, kWindowHeight - 1 - 20)[2], 0);
  // Frame rows count from the bottom while overlay y counts from the top, hence the subtraction.
  // Columns 9 and 150 are the first ones outside the span from 10 to 150.
  EXPECT_EQ(whole.at(9, kWindowHeight - 1 - 20)[2], 0);
  EXPECT_EQ(whole.at(150, kWindowHeight - 1 - 60)[2], 0);
}

TEST_F(TiledImageTest, AMissingFileKeepsThePictureAndAnUndecodableOneEmptiesIt) {
  put("Images/test.png", encodePng(testPicture()));
  put("Images/broken.png", {1, 2, 3, 4});
  TiledImage image;
  image.load("Images/test.png");
  image.load("Images/missing.png");
  EXPECT_EQ(image.size(), Vector2i(70, 50));
  EXPECT_NE(logText().find("ERROR: Could not open \"Images/missing.png\""), std::string::npos) << logText();
  // Unlike the missing file, this one opens but fails to decode, and the old picture is dropped.
  image.load("Images/broken.png");
  EXPECT_TRUE(image.empty());
  EXPECT_TRUE(image.tiles().empty());
}

// The game's story shows its first picture twice, each time loaded into the same picture.
TEST_F(TiledImageTest, ASecondLoadGivesBackTheFirstPicturesTilesAndList) {
  put("Images/test.png", encodePng(testPicture()));
  // Counts by asking about the names 1 to 4095 one by one, which relies on the driver handing out
  // small names.
  const auto liveNames = [](GLboolean (*isLive)(GLuint)) {
    int count = 0;
    for (GLuint name = 1; name < 4096; ++name) count += isLive(name) ? 1 : 0;
    return count;
  };
  // Counted before the first load, so objects made by the fixture do not matter.
  const int textures = liveNames(glIsTexture);
  const int lists = liveNames(glIsList);
  TiledImage image;
  for (int load = 0; load < 3; ++load) {
    drawPicture(image, 16);
    // 5 x 4 tiles make 20 textures, and the count must not grow with further loads.
    EXPECT_EQ(liveNames(glIsTexture), textures + 20) << load;
    EXPECT_EQ(liveNames(glIsList), lists + 1) << load;
  }
  image.release();
  EXPECT_EQ(liveNames(glIsTexture), textures);
  EXPECT_EQ(liveNames(glIsList), lists);
}

}  // namespace
}  // namespace karvossa
