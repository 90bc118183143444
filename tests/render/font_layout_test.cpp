#include "render/font_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace karvossa {
namespace {

// Every character advances 10 pixels: widths are easy to read off.
GlyphTable evenGlyphs() {
  GlyphTable glyphs{};
  for (Glyph& glyph : glyphs) {
    glyph.width = 8;
    glyph.advanceExtra = 2;
  }
  return glyphs;
}

std::vector<std::string> lines(std::string_view text, int maxWidth, int flags) {
  std::vector<std::string> result;
  forEachLine(text, evenGlyphs(), maxWidth, flags, [&](std::string_view line, int width) {
    EXPECT_EQ(width, static_cast<int>(line.size()) * 10) << line;
    result.emplace_back(line);
  });
  return result;
}

TEST(FontLayout, LinesBreakAsTheWrapRulesSay) {
  struct Case {
    const char* text;
    int maxWidth;
    int flags;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // The break stays at the end of the first line.
      {"a b-c", 45, 1, {"a b-", "c"}},
      // A first word wider than the line stays whole with word wrap alone...
      {"abcdef gh", 30, 1, {"abcdef", "gh"}},
      // ...and gives characters back to its last break character, or to one character, with eager wrap.
      {"ab-cdef", 30, 3, {"ab-", "c", "def"}},
      {"abcdef", 30, 3, {"a", "b", "c", "def"}},
      // A break character that crosses the edge stays on its line, nothing is given back, and the next line
      // starts at its word.
      {"a bc-d", 40, 1, {"a bc-", "d"}},
      {"(see the map) now", 120, 1, {"(see the map)", "now"}},
      {"abc-", 30, 3, {"abc-"}},
      // A newline ends a line; spaces before it are not on the line.
      {"ab  \ncd", 1000, 0, {"ab", "cd"}},
      {"ab  \ncd", 1000, 1, {"ab", "cd"}},
      // Trailing spaces at the very end of the text stay.
      {"ab  ", 1000, 0, {"ab  "}},
      // Without wrap a line runs to the newline whatever its width.
      {"abcdef\ng", 20, 0, {"abcdef", "g"}},
      {"\n\na", 100, 0, {"", "", "a"}},
      {"", 100, 1, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(lines(c.text, c.maxWidth, c.flags), c.expected) << c.text;
}

TEST(FontLayout, EveryBreakAdvancesAndCharactersOutsideTheSetAdvanceNothing) {
  const GlyphTable glyphs = evenGlyphs();
  const std::string text = "\x01\xff  -";
  EXPECT_EQ(advanceOf(glyphs, '\x01'), 0);
  EXPECT_EQ(advanceOf(glyphs, '\xff'), 0);
  for (int flags : {0, 1, 3}) {
    std::string_view rest = text;
    int steps = 0;
    while (!rest.empty() && steps < 10) {
      const LineBreak line = findLineBreak(rest, glyphs, 0, flags);
      ASSERT_GE(line.count + line.skip, 1);
      rest.remove_prefix(static_cast<size_t>(line.count + line.skip));
      ++steps;
    }
    EXPECT_TRUE(rest.empty()) << flags;
  }
}

TEST(FontLayout, LinesAreOffsetForTheirAlignment) {
  GlyphTable glyphs = evenGlyphs();
  glyphs['a' - kFirstGlyph].xOffset = 3;
  EXPECT_EQ(lineOffset("ab", 20, glyphs, 100, 200, 4), 80);
  EXPECT_EQ(lineOffset("ab", 20, glyphs, 100, 200, 4 | 8), 80);
  EXPECT_EQ(lineOffset("ab", 20, glyphs, 100, 200, 8), 40);
  EXPECT_EQ(lineOffset("ab", 20, glyphs, 100, 200, 0), -3);
  EXPECT_EQ(lineOffset("\x01", 0, glyphs, 100, 200, 0), 0);
}

}  // namespace
}  // namespace karvossa
