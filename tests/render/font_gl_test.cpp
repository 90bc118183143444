/*
 * Draws text into a small GL window and reads the pixels back to check placement, fading, damaged
 * font pictures and the generated fonts. Most tests build a font of identical solid blocks, so
 * that expected edges can be worked out by hand. Text coordinates run downwards from the top while
 * frame rows run upwards from the bottom, so the helpers flip y when they read a frame.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "core/exception.h"
#include "core/resource_locator.h"
#include "render/font.h"
#include "render/resource_cache.h"
#include "render/shared_media.h"
#include "tests/render/gl_scene_fixture.h"
#include "tools/datakit/formats/font_writer.h"
#include "tools/datakit/formats/png_writer.h"

namespace karvossa {
namespace {

// Pixels of the frame brighter than a threshold, in overlay coordinates (y down).
struct Extent {
  // Right and bottom are exclusive, and the starting values let the first lit pixel replace all
  // four.
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
};

Extent litExtent(const testing::Frame& frame, int threshold = 40) {
  Extent e;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      if (frame.at(x, y)[0] <= threshold) continue;
      // Row 0 of the frame is the bottom of the window, so the last row becomes y = 0.
      const int top = frame.height - 1 - y;
      e.left = std::min(e.left, x);
      e.right = std::max(e.right, x + 1);
      e.top = std::min(e.top, top);
      e.bottom = std::max(e.bottom, top + 1);
    }
  }
  return e;
}

class FontDrawTest : public testing::GLSceneTest {
 protected:
  void SetUp() override {
    GLSceneTest::SetUp();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    beginOverlay2D(kWindowWidth, kWindowHeight);
  }
  void TearDown() override {
    endOverlay2D();
    // The font is released before the base fixture is torn down, in the reverse order of setting
    // up.
    font.clear();
    GLSceneTest::TearDown();
  }
  // A font of solid 8 x 12 blocks 2 pixels below the line top that advance 10, on 16-pixel lines; every glyph
  // is the one white block of the picture, or lies glyphX pixels to its right.
  void loadBlockFont(uint16_t glyphX = 0) {
    // The picture and the font file have to exist before the font is loaded, and pending resources
    // are loaded before anything is drawn.
    put("Fonts/block.png", blockPicture());
    putBlockFont("Fonts/block.font", "Fonts/block.png", glyphX);
    font.load("Fonts/block.font");
    ResourceCache::loadPending();
  }
  static std::vector<uint8_t> blockPicture() {
    Picture picture(64, 64, 1);
    // The white block covers columns 8 to 15 and rows 8 to 19.
    for (int y = 8; y < 20; ++y) std::fill_n(picture.at(8, y), 8, 255);
    return encodePng(picture);
  }
  void putBlockFont(const std::string& name, const std::string& pictureName, uint16_t glyphX = 0) const {
    FontSizeRecord size;
    size.pixelSize = 14;
    size.textureName = pictureName;
    for (Glyph& glyph : size.glyphs) {
      // A width of 8 and 2 extra pixels make the advance of 10.
      glyph = {static_cast<uint16_t>(glyphX + 8), 8, 8, 12, 0, 2, 2, 0};
    }
    // This glyph reaches 16 pixels down from the line top where the others reach 14, which gives
    // the lines their height of 16.
    size.glyphs[0].height = 16;
    size.glyphs[0].yOffset = 0;
    put(name, writeFontFile({size}));
  }
  Font font;
};

TEST_F(FontDrawTest, TextIsDrawnWhereItsAlignmentPutsIt) {
  loadBlockFont();
  struct Case {
    int flags;
    Extent expected;
  };
  // "ab" advances 20 and has 18 pixels of ink; the rectangle runs from (20, 10) to (120, 90).
  const Case cases[] = {
      {0, {20, 12, 38, 24}},
      {AlignRight, {100, 12, 118, 24}},
      {AlignCentre, {60, 12, 78, 24}},
      {AlignBottom, {20, 76, 38, 88}},
      {AlignMiddle | AlignCentre, {60, 44, 78, 56}},
  };
  for (const Case& c : cases) {
    glClear(GL_COLOR_BUFFER_BIT);
    font.drawText("ab", Vector2i(20, 10), Vector2i(120, 90), c.flags);
    const Extent e = litExtent(readFrame());
    EXPECT_EQ(e.left, c.expected.left) << c.flags;
    EXPECT_EQ(e.top, c.expected.top) << c.flags;
    EXPECT_EQ(e.right, c.expected.right) << c.flags;
    EXPECT_EQ(e.bottom, c.expected.bottom) << c.flags;
  }
}

TEST_F(FontDrawTest, ACharacterFadeSetsAlphaByPositionAndHidesTheRest) {
  loadBlockFont();
  glClear(GL_COLOR_BUFFER_BIT);
  // Characters at 0, 10, ..., 150: in over 0 to 100, out over 110 to 130, gone from 130 on.
  font.drawTextCharacterFade("abcdefghijklmnop", Vector2i(0, 0), Vector2i(160, 40), 0, 1, 1, 1, 1, 0, 100, 110, 130);
  const testing::Frame frame = readFrame();
  // Samples one pixel well inside the character's block: 4 pixels from its left edge and 8 below
  // the line top, where the ink runs from 2 to 14.
  const auto brightness = [&](int character) { return frame.at(character * 10 + 4, frame.height - 1 - 8)[0]; };
  EXPECT_EQ(brightness(0), 0);
  // Character 5 stands at 50, halfway through the fade in; character 12 at 120 is halfway through
  // the fade out. Character 11 at 110 is still at full strength.
  EXPECT_NEAR(brightness(5), 128, 3);
  EXPECT_EQ(brightness(11), 255);
  EXPECT_NEAR(brightness(12), 128, 3);
  EXPECT_EQ(brightness(13), 0);
  EXPECT_EQ(brightness(15), 0);
}

TEST_F(FontDrawTest, GlyphsOutsideTheirPictureAreNeverDrawn) {
  loadBlockFont(60);  // blocks from x = 68: past the 64-pixel picture
  font.drawText("ab", Vector2i(0, 0), Vector2i(160, 120), 0);
  // If the picture repeated, columns 68 to 75 would read 4 to 11 and show part of the white block,
  // so a dark window rules that out too.
  EXPECT_TRUE(litExtent(readFrame()).empty());
}

TEST_F(FontDrawTest, AStandardFontWhosePictureCannotBeUsedIsRefusedAsADamagedFileIs) {
  putBlockFont("Fonts/standard.font", "Fonts/standard.png");
  putBlockFont("Fonts/standard_bold.font", "Fonts/bold.png");
  put("Fonts/bold.png", blockPicture());
  // Only the standard font's picture varies. The bold font keeps a whole picture, so the log must
  // never mention it.
  const struct {
    const char* label;
    std::vector<uint8_t> picture;  // empty: no file
    bool refused;
  } cases[] = {
      {"random bytes", std::vector<uint8_t>(300, 0x5a), true},
      {"missing", {}, true},
      {"smaller than its glyphs", encodePng(Picture(12, 12, 1)), true},
      {"whole", blockPicture(), false},
  };
  for (const auto& c : cases) {
    // Removes the picture of the previous case; otherwise the missing case would find the damaged
    // one.
    std::filesystem::remove(root() + "/Fonts/standard.png");
    if (!c.picture.empty()) put("Fonts/standard.png", c.picture);
    // Remembers where the log stands, so that only messages from this case are searched.
    const size_t logged = logText().size();
    std::string error;
    try {
      loadFonts();
    } catch (const Exception& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.refused ? "Failed to load font Fonts/standard.font: a picture of it is missing or damaged" : "")
        << c.label;
    EXPECT_EQ(standardFont.empty(), c.refused) << c.label;
    const std::string said = logText().substr(logged);
    EXPECT_EQ(said.find("Font \"Fonts/standard.font\" has a picture") != std::string::npos, c.refused) << said;
    EXPECT_EQ(said.find("Fonts/standard_bold.font"), std::string::npos) << said;
    // These fonts are shared globals: without clearing them, a later case could see a font left by
    // an earlier one.
    standardFont.clear();
    boldFont.clear();
  }
}

TEST_F(FontDrawTest, TheGeneratedFontsDrawTheirMeasuredWidth) {
  addSearchRoot(KARVOSSA_GAME_DIR "/Data");
  loadFonts();
  loadMedia();
  ResourceCache::loadPending();
  for (Font* f : {&standardFont, &boldFont, &largeFont}) {
    glClear(GL_COLOR_BUFFER_BIT);
    f->drawText("Kx", Vector2i(4, 4), Vector2i(160, 120), 0);
    Vector2i topLeft(4, 4), bottomRight(160, 120);
    // Replaces the corners passed in with those of the text's box, so it starts from the same
    // rectangle as the drawing.
    f->measureText("Kx", topLeft, bottomRight, 0);
    const Extent e = litExtent(readFrame(), 60);
    ASSERT_FALSE(e.empty());
    // The ink lies inside the measured box (the large font centres its glyphs in wide cells).
    EXPECT_GE(e.left, 3);
    EXPECT_LE(e.right, bottomRight.x + 1);
    // Together with the outer limits, this lower bound catches text that is drawn much smaller
    // than measured or only in part.
    EXPECT_GT(e.right - e.left, (bottomRight.x - topLeft.x) / 2);
    EXPECT_GE(e.top, 4);
    EXPECT_LE(e.bottom, bottomRight.y);
    EXPECT_GT(e.bottom - e.top, f->lineHeight() / 2);
  }
  EXPECT_EQ(largeFont.lineHeight(), 27);
  releaseMedia();
}

}  // namespace
}  // namespace karvossa
