// The OpenGL-free part of bitmap text: glyph metrics, line breaking and the placement of lines in a rectangle.
// Shared by drawing and measuring so both agree to the pixel.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace karvossa {

inline constexpr int kFirstGlyph = 32;
inline constexpr int kGlyphCount = 95;

// One character's picture in the font texture and its metrics (10 bytes in a .font file).
struct Glyph {
  uint16_t textureX = 0;
  uint16_t textureY = 0;
  uint8_t width = 0;
  uint8_t height = 0;
  int8_t xOffset = 0;       // pen position to the glyph's left edge
  int8_t yOffset = 0;       // line top to the glyph's top edge
  int8_t advanceExtra = 0;  // added to xOffset + width for the pen advance
  int8_t lineExtra = 0;     // read only from the space glyph, for the line height

  int advance() const { return xOffset + width + advanceExtra; }
};

using GlyphTable = std::array<Glyph, kGlyphCount>;

inline bool isPrintable(char c) { return c >= kFirstGlyph && c < kFirstGlyph + kGlyphCount; }
// Characters outside 32 to 126 advance 0.
int advanceOf(const GlyphTable& glyphs, char c);

struct LineBreak {
  int count = 0;  // characters on the line
  int width = 0;  // their advances, in pixels
  int skip = 0;   // characters after the line that are not drawn (the newline, trailing spaces)
};

// The next line of text for a maximum width and the wrap flags (1 word wrap, 2 eager wrap, which implies 1).
// Every call on a non-empty text advances by at least one character (count + skip >= 1). A break character
// that crosses the maximum width stays on its line, which is then wider than the maximum by that character.
LineBreak findLineBreak(std::string_view text, const GlyphTable& glyphs, int maxWidth, int flags);

// Calls visit(line text, line width) for each line of text as findLineBreak breaks it.
template <typename Visit>
void forEachLine(std::string_view text, const GlyphTable& glyphs, int maxWidth, int flags, Visit&& visit) {
  while (!text.empty()) {
    const LineBreak line = findLineBreak(text, glyphs, maxWidth, flags);
    visit(text.substr(0, static_cast<size_t>(line.count)), line.width);
    text.remove_prefix(static_cast<size_t>(line.count + line.skip));
  }
}

// The horizontal offset of a line from the rectangle's left edge for the alignment flags.
int lineOffset(std::string_view line, int width, const GlyphTable& glyphs, int left, int right, int flags);

}  // namespace karvossa
