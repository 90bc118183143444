/*
 * Measures and paints single-line text by loading one glyph at a time into the face's shared glyph
 * slot. Each load overwrites the slot, so bitmap and advance are used before the next character.
 */
#include "tools/datakit/content/picture_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>
#include <string>

namespace karvossa {

PictureText::PictureText(const char* facePath, int pixelSize) {
  if (FT_Init_FreeType(&library_)) throw std::runtime_error("FreeType does not start");
  if (FT_New_Face(library_, facePath, 0, &face_)) {
    // The destructor does not run when a constructor throws, so the library is released here.
    FT_Done_FreeType(library_);
    throw std::runtime_error(std::string("cannot read ") + facePath);
  }
  FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
}

PictureText::~PictureText() {
  FT_Done_Face(face_);
  FT_Done_FreeType(library_);
}

int PictureText::width(std::string_view text) const {
  int advance = 0;
  for (char c : text) {
    if (FT_Load_Char(face_, static_cast<FT_ULong>(static_cast<unsigned char>(c)), FT_LOAD_DEFAULT)) continue;
    // Advances are in 64ths of a pixel; paint drops the fraction the same way, which keeps both in
    // step.
    advance += static_cast<int>(face_->glyph->advance.x >> 6);
  }
  return advance;
}

void PictureText::paint(Canvas& canvas, std::string_view text, int x, int y, Vector3 colour, float opacity) const {
  for (char c : text) {
    if (FT_Load_Char(face_, static_cast<FT_ULong>(static_cast<unsigned char>(c)), FT_LOAD_RENDER)) continue;
    const FT_GlyphSlot glyph = face_->glyph;
    for (unsigned row = 0; row < glyph->bitmap.rows; ++row) {
      for (unsigned column = 0; column < glyph->bitmap.width; ++column) {
        const float alpha = glyph->bitmap.buffer[row * static_cast<unsigned>(glyph->bitmap.pitch) + column] / 255.0f;
        // bitmap_top counts upwards from the baseline while canvas rows grow downwards, hence the
        // subtraction.
        canvas.paint(x + glyph->bitmap_left + static_cast<int>(column), y - glyph->bitmap_top + static_cast<int>(row),
                     colour, alpha * opacity);
      }
    }
    x += static_cast<int>(glyph->advance.x >> 6);
  }
}

}  // namespace karvossa
