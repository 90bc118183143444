// A bitmap font of the 95 printable characters 32 to 126 in one or more pixel sizes, each with an alpha texture
// and one display list per character. Read from a .font file, or built from a grid picture and a width table.
// Text is drawn into a rectangle of the 2D overlay (pixels, y down) with alignment and wrapping flags, in the
// current colour (the fading variants set it themselves). A font holds its textures through the resource
// cache; its display lists are built at the first draw after loading and after forgetDisplayLists.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/vector.h"
#include "render/font_layout.h"
#include "render/resource_handle.h"

namespace karvossa {

// Alignment flags of drawText and measureText. AlignRight wins over AlignCentre, AlignBottom over AlignMiddle.
enum FontFlags : int {
  WordWrap = 1,
  EagerWrap = 2,  // implies WordWrap; lines may break before the first break character
  AlignRight = 4,
  AlignCentre = 8,
  AlignBottom = 0x10,
  AlignMiddle = 0x20,
};

struct FontSize {
  uint16_t pixelSize = 0;
  TextureHandle texture;
  GlyphTable glyphs{};
  GLuint listBase = 0;  // first of 95 display lists; 0 while not built

  // The space glyph's height, y offset and line extra.
  int lineHeight() const;
};

class Font {
 public:
  // The size every draw and measure asks for.
  static constexpr int kWantedPixelSize = 14;

  Font() = default;
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Clears the font, then reads the file. A file that cannot be opened, or one that is cut short, damaged or
  // without a size, leaves the font empty, with an error line; false then.
  bool load(std::string_view name);
  // After the batch load that read the pictures of a loaded font: false, with an error line naming the font,
  // and the font cleared, when a size's picture could not be read or does not hold all its glyphs.
  bool checkPictures(std::string_view name);
  // One size of pixelSize holding texture (an acquired reference the font now owns); glyph i is widths[i]
  // (low byte) wide and pixelSize high, laid out in the texture with spacing pixels between glyphs.
  void buildFromGrid(Texture* texture, const std::array<uint16_t, kGlyphCount>& widths, int pixelSize, int advanceExtra,
                     int spacing);
  // Deletes the display lists, releases the textures and frees the sizes.
  void clear();
  // After a video-mode change: the lists are rebuilt at the next draw without deleting the old names.
  void forgetDisplayLists();

  void drawText(std::string_view text, Vector2i topLeft, Vector2i bottomRight, int flags);
  // Each character gets the colour with an alpha from its position along the text (the sum of the advances
  // before it): hidden before fadeInStart, fading in up to fadeInEnd, fading out from fadeOutStart, and nothing
  // from fadeOutEnd on.
  void drawTextCharacterFade(std::string_view text, Vector2i topLeft, Vector2i bottomRight, int flags, float red,
                             float green, float blue, float alpha, int fadeInStart, int fadeInEnd, int fadeOutStart,
                             int fadeOutEnd);
  // The same per line, with the line's offset (line index times line height) as its position.
  void drawTextLineFade(std::string_view text, Vector2i topLeft, Vector2i bottomRight, int flags, float red,
                        float green, float blue, float alpha, int fadeInStart, int fadeInEnd, int fadeOutStart,
                        int fadeOutEnd);
  // Shrinks the rectangle in place to where the same text would be drawn. Returns the new bottom edge for
  // top-aligned text, the new top edge for bottom-aligned text, and the amount added to the bottom edge for
  // vertically centred text.
  int measureText(std::string_view text, Vector2i& topLeft, Vector2i& bottomRight, int flags);

  bool empty() const { return sizes_.empty(); }
  // 1 while no size is selected.
  int lineHeight() const { return lineHeight_; }
  const FontSize* selectedSize() const { return selected_; }
  const std::vector<std::unique_ptr<FontSize>>& sizes() const { return sizes_; }

 private:
  // How a fading draw colours each character; null for the plain draw.
  struct Fade;

  void selectSize(int wanted);
  // Selects a size when none is, and builds its lists; null when there is nothing to draw with.
  FontSize* prepareToDraw();
  void layoutGlyphs(FontSize& size) const;
  void buildDisplayLists();
  void draw(std::string_view text, Vector2i topLeft, Vector2i bottomRight, int flags, const Fade* fade);

  std::vector<std::unique_ptr<FontSize>> sizes_;
  FontSize* selected_ = nullptr;
  int lineHeight_ = 1;
  int spacing_ = -1;  // -1: the glyphs' own texture positions; else grid layout with this gap
};

}  // namespace karvossa
