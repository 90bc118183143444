#include "tools/datakit/content/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "render/large_font_widths.h"
#include "tools/datakit/formats/font_writer.h"
#include "tools/datakit/formats/png_writer.h"

namespace karvossa {

namespace {

constexpr char kRegularFace[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr char kBoldFace[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// The menu font's cells are nearly all one width: a monospaced face fills them evenly.
constexpr char kLargeFace[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";

// Text fonts: 13-pixel type on 16-pixel lines; the pixel size is the line height, so every reader of the
// font agrees on it.
constexpr int kTextEm = 13;
constexpr int kTextLineHeight = 16;
constexpr int kAtlasWidth = 256;
constexpr int kAtlasHeight = 128;
constexpr int kAtlasGap = 2;

// The large menu font: 27-pixel cells, glyphs stretched or condensed to fill the widths the game expects, less
// a small margin, and centred in them, so that every letter stands the same distance from its neighbours; the
// narrowest cells hold the proportional face's glyphs. The type is as large as the cells' height allows, which
// keeps the stretch of the narrowest letters of the wide cells ('r', 's') moderate.
constexpr int kLargeEm = 26;
constexpr int kLargeCellHeight = 27;
constexpr int kLargeBaseline = 21;
constexpr int kLargePictureSize = 256;
constexpr int kLargeMargin = 4;  // empty columns a glyph leaves in its cell
// Cells this narrow ('i', 'l', '1', punctuation) take the proportional face's glyph, whose thin letters fit them
// as drawn: the monospaced ones, condensed that far, break into specks.
constexpr int kLargeNarrowCell = 12;

class FaceLibrary {
 public:
  FaceLibrary() {
    if (FT_Init_FreeType(&library_)) throw std::runtime_error("FreeType does not start");
  }
  ~FaceLibrary() { FT_Done_FreeType(library_); }
  FT_Face open(const char* path, int em) {
    FT_Face face = nullptr;
    if (FT_New_Face(library_, path, 0, &face)) throw std::runtime_error(std::string("cannot read ") + path);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em));
    return face;
  }

 private:
  FT_Library library_ = nullptr;
};

void renderCharacter(FT_Face face, char c) {
  if (FT_Load_Char(face, static_cast<FT_ULong>(static_cast<unsigned char>(c)), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)) {
    throw std::runtime_error(std::string("no glyph for ") + c);
  }
}

// Copies the rendered bitmap into the picture at (x, y), keeping inside the clip rectangle.
void blit(const FT_Bitmap& bitmap, Picture& picture, int x, int y, int clipRight, int clipBottom) {
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    for (unsigned column = 0; column < bitmap.width; ++column) {
      const int px = x + static_cast<int>(column);
      const int py = y + static_cast<int>(row);
      if (px < 0 || py < 0 || px >= clipRight || py >= clipBottom) continue;
      const uint8_t value = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column];
      uint8_t* out = picture.at(px, py);
      *out = std::max(*out, value);
    }
  }
}

void addTextFont(DataSet& dataSet, FaceLibrary& library, const char* facePath, const std::string& stem) {
  FT_Face face = library.open(facePath, kTextEm);
  Picture atlas(kAtlasWidth, kAtlasHeight, 1);
  FontSizeRecord size;
  size.pixelSize = kTextLineHeight;
  size.textureName = stem + ".png";
  const int ascender = static_cast<int>(std::lround(face->size->metrics.ascender / 64.0));
  // The text sits a pixel below the line top so accents and tall capitals stay inside the line.
  const int baseline = std::min(ascender + 1, kTextLineHeight - 3);
  int x = kAtlasGap;
  int y = 1;
  int rowHeight = 0;
  for (int i = 0; i < kGlyphCount; ++i) {
    const char c = static_cast<char>(kFirstGlyph + i);
    renderCharacter(face, c);
    const FT_GlyphSlot slot = face->glyph;
    const int advance = static_cast<int>(std::lround(slot->advance.x / 64.0));
    Glyph& glyph = size.glyphs[static_cast<size_t>(i)];
    if (c == ' ') {
      // Blank columns 0 and 1 of the picture: the space draws nothing and sets the line height.
      glyph.height = kTextLineHeight;
      glyph.advanceExtra = static_cast<int8_t>(advance);
      continue;
    }
    const int width = static_cast<int>(slot->bitmap.width);
    const int height = static_cast<int>(slot->bitmap.rows);
    if (x + width + kAtlasGap > kAtlasWidth) {
      x = kAtlasGap;
      y += rowHeight + kAtlasGap;
      rowHeight = 0;
    }
    if (y + height > kAtlasHeight) throw std::runtime_error("font picture too small for " + stem);
    blit(slot->bitmap, atlas, x, y, kAtlasWidth, kAtlasHeight);
    glyph.textureX = static_cast<uint16_t>(x);
    glyph.textureY = static_cast<uint16_t>(y);
    glyph.width = static_cast<uint8_t>(width);
    glyph.height = static_cast<uint8_t>(height);
    glyph.xOffset = static_cast<int8_t>(slot->bitmap_left);
    glyph.yOffset = static_cast<int8_t>(baseline - slot->bitmap_top);
    glyph.advanceExtra = static_cast<int8_t>(advance - slot->bitmap_left - width);
    x += width + kAtlasGap;
    rowHeight = std::max(rowHeight, height);
  }
  FT_Done_Face(face);
  dataSet.add(stem + ".font", writeFontFile({size}));
  dataSet.add(stem + ".png", encodePng(atlas));
}

// The grid the game's layout gives for spacing 1: left to right, one empty column after each glyph, a new
// row 28 pixels lower when a glyph and its gap would pass the picture's width.
void addLargeFont(DataSet& dataSet, FaceLibrary& library) {
  FT_Face wide = library.open(kLargeFace, kLargeEm);
  FT_Face narrow = library.open(kBoldFace, kLargeEm);
  Picture picture(kLargePictureSize, kLargePictureSize, 1);
  int x = 0;
  int y = 0;
  for (int i = 0; i < kGlyphCount; ++i) {
    const int cellWidth = kLargeFontWidths[static_cast<size_t>(i)] & 0xFF;
    if (x + cellWidth + 1 > kLargePictureSize) {
      x = 0;
      y += kLargeCellHeight + 1;
    }
    const char c = static_cast<char>(kFirstGlyph + i);
    const bool narrowCell = cellWidth <= kLargeNarrowCell;
    FT_Face face = narrowCell ? narrow : wide;
    FT_Set_Transform(face, nullptr, nullptr);
    renderCharacter(face, c);
    const int naturalWidth = static_cast<int>(face->glyph->bitmap.width);
    const int fillWidth = std::max(cellWidth - (narrowCell ? 2 : kLargeMargin), 1);
    const bool fits = narrowCell ? naturalWidth <= fillWidth : std::abs(naturalWidth - fillWidth) <= 1;
    if (naturalWidth > 0 && !fits) {
      const double scale = static_cast<double>(fillWidth) / naturalWidth;
      FT_Matrix stretch{static_cast<FT_Fixed>(65536.0 * scale), 0, 0, 65536};
      FT_Set_Transform(face, &stretch, nullptr);
      renderCharacter(face, c);
    }
    const FT_GlyphSlot slot = face->glyph;
    const int width = static_cast<int>(slot->bitmap.width);
    const int left = x + (cellWidth - width) / 2;
    blit(slot->bitmap, picture, left, y + kLargeBaseline - slot->bitmap_top, x + cellWidth, y + kLargeCellHeight);
    x += cellWidth + 1;
  }
  FT_Done_Face(narrow);
  FT_Done_Face(wide);
  dataSet.add("Images/Menu/FontLarge.png", encodePng(picture));
}

}  // namespace

void addFonts(DataSet& dataSet) {
  FaceLibrary library;
  addTextFont(dataSet, library, kRegularFace, "Fonts/standard");
  addTextFont(dataSet, library, kBoldFace, "Fonts/standard_bold");
  addLargeFont(dataSet, library);
}

}  // namespace karvossa
