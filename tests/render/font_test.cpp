#include "render/font.h"

#include <gtest/gtest.h>

#include "render/resource_cache.h"
#include "tests/render/data_root_fixture.h"
#include "tools/datakit/formats/font_writer.h"

namespace karvossa {
namespace {

FontSizeRecord sizeRecord(uint16_t pixelSize, int lineHeight) {
  FontSizeRecord size;
  size.pixelSize = pixelSize;
  size.textureName = "Fonts/test.png";
  for (Glyph& glyph : size.glyphs) {
    glyph.width = 8;
    glyph.height = 12;
    glyph.advanceExtra = 2;
  }
  size.glyphs[0].height = static_cast<uint8_t>(lineHeight);
  return size;
}

class FontTest : public testing::DataRootTest {
 protected:
  void TearDown() override {
    font.clear();
    DataRootTest::TearDown();
  }
  Font font;
};

TEST_F(FontTest, ReadsEverySizeAndSelectsTheSmallestNotBelowFourteen) {
  put("Fonts/a.font", writeFontFile({sizeRecord(20, 24), sizeRecord(14, 16), sizeRecord(10, 12)}));
  put("Fonts/b.font", writeFontFile({sizeRecord(10, 12), sizeRecord(14, 16), sizeRecord(20, 24)}));
  Vector2i topLeft(0, 0), bottomRight(100, 100);
  font.load("Fonts/a.font");
  ASSERT_EQ(font.sizes().size(), 3u);
  EXPECT_EQ(font.lineHeight(), 1);
  font.measureText("x", topLeft, bottomRight, 0);
  EXPECT_EQ(font.selectedSize()->pixelSize, 14);
  EXPECT_EQ(font.lineHeight(), 16);
  font.load("Fonts/b.font");
  font.measureText("x", topLeft, bottomRight, 0);
  EXPECT_EQ(font.selectedSize()->pixelSize, 10);
}

// A font that cannot be used is said so in the log, and leaves the font empty: it measures and draws nothing.
TEST_F(FontTest, AMissingCutOrDamagedFileLeavesTheFontEmptyAndIsLogged) {
  std::vector<uint8_t> good = writeFontFile({sizeRecord(14, 16)});
  std::vector<uint8_t> hugeCount = good;
  hugeCount[8] = 0xff;
  std::vector<uint8_t> hugeName = good;
  hugeName[good.size() - 14 - 4 + 3] = 0x7f;  // the texture name's length
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* logged;
  };
  const Case cases[] = {
      {"Fonts/missing.font", {}, "Cannot open font \"Fonts/missing.font\""},
      {"Fonts/count.font", hugeCount, "Font \"Fonts/count.font\" is cut short or damaged"},
      {"Fonts/name.font", hugeName, "Font \"Fonts/name.font\" is cut short or damaged"},
      {"Fonts/cut.font", {good.begin(), good.end() - 20}, "Font \"Fonts/cut.font\" is cut short or damaged"},
      {"Fonts/none.font", writeFontFile({}), "Font \"Fonts/none.font\" is cut short or damaged"},
  };
  for (const Case& c : cases) {
    if (!c.bytes.empty()) put(c.name, c.bytes);
    const size_t logged = logText().size();
    EXPECT_FALSE(font.load(c.name)) << c.name;
    EXPECT_TRUE(font.empty()) << c.name;
    Vector2i topLeft(5, 6), bottomRight(50, 60);
    font.measureText("text", topLeft, bottomRight, 0);
    EXPECT_EQ(topLeft, Vector2i(5, 6)) << c.name;
    EXPECT_EQ(bottomRight, Vector2i(50, 60)) << c.name;
    EXPECT_NE(logText().find(c.logged, logged), std::string::npos) << logText();
  }
}

TEST_F(FontTest, MeasuringShrinksTheRectangleToTheAlignedText) {
  put("Fonts/a.font", writeFontFile({sizeRecord(14, 16)}));
  font.load("Fonts/a.font");
  struct Case {
    const char* text;
    int flags;
    Vector2i topLeft, bottomRight;
    int result;
  };
  // A 100 x 100 rectangle at (0, 0); characters advance 10, lines are 16 high.
  const Case cases[] = {
      {"abc", 0, {0, 0}, {30, 16}, 16},
      {"abc", AlignRight, {70, 0}, {100, 16}, 16},
      {"abc", AlignCentre, {35, 0}, {65, 16}, 16},
      {"abc", AlignRight | AlignCentre | AlignBottom | AlignMiddle, {70, 84}, {100, 100}, 84},
      {"a\nb\nc", AlignMiddle, {0, 26}, {10, 74}, -26},
      {"", 0, {0, 0}, {0, 0}, 0},
      {"abcdef gh", WordWrap | AlignBottom, {0, 68}, {60, 100}, 68},
      {"abcdefghijkl", EagerWrap, {0, 0}, {100, 48}, 48},  // "a", "b", then ten that fit
  };
  for (const Case& c : cases) {
    Vector2i topLeft(0, 0), bottomRight(100, 100);
    if (c.flags & WordWrap) bottomRight.x = 70;
    EXPECT_EQ(font.measureText(c.text, topLeft, bottomRight, c.flags), c.result) << c.text << " " << c.flags;
    EXPECT_EQ(topLeft, c.topLeft) << c.text << " " << c.flags;
    EXPECT_EQ(bottomRight, c.bottomRight) << c.text << " " << c.flags;
  }
}

TEST_F(FontTest, AGridFontHasOneSizeOfItsPixelSizeAndLineHeight) {
  std::array<uint16_t, kGlyphCount> widths{};
  widths.fill(0x1207);
  font.buildFromGrid(nullptr, widths, 27, 1, 1);
  ASSERT_EQ(font.sizes().size(), 1u);
  Vector2i topLeft(0, 0), bottomRight(1000, 1000);
  font.measureText("ab", topLeft, bottomRight, 0);
  EXPECT_EQ(font.lineHeight(), 27);
  EXPECT_EQ(bottomRight, Vector2i(16, 27));
}

}  // namespace
}  // namespace karvossa
