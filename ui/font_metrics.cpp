/*
 * Measures text for layout by handing the font a box and reading back the corners it has fitted to
 * the text.
 */
#include "ui/font_metrics.h"

#include "render/font.h"

namespace karvossa {

namespace {

// Measuring an empty text makes the font select a size, and the corners are thrown away. The
// result can still be null, which charAdvance checks for.
const FontSize* selected(Font& font) {
  Vector2i topLeft, bottomRight;
  if (!font.selectedSize()) font.measureText("", topLeft, bottomRight, 0);
  return font.selectedSize();
}

}  // namespace

int fontLineHeight(Font& font) {
  selected(font);
  return font.lineHeight();
}

int charAdvance(Font& font, char c) {
  const FontSize* size = selected(font);
  return size ? advanceOf(size->glyphs, c) : 0;
}

int textWidth(Font& font, std::string_view text) {
  Vector2i topLeft(0, 0);
  Vector2i bottomRight(1 << 20, 1 << 20);
  font.measureText(text, topLeft, bottomRight, 0);
  return bottomRight.x - topLeft.x;
}

int wrappedHeight(Font& font, std::string_view text, int width) {
  Vector2i topLeft(0, 0);
  // The width limits the lines, while the height is large enough not to.
  Vector2i bottomRight(width, 1 << 20);
  font.measureText(text, topLeft, bottomRight, WordWrap);
  return bottomRight.y - topLeft.y;
}

}  // namespace karvossa
