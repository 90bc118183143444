// Encodes .font files: sizes of 95 glyph records for the characters 32 to 126, each size naming the alpha
// picture that holds its glyphs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/font_layout.h"

namespace karvossa {

struct FontSizeRecord {
  uint16_t pixelSize = 0;
  GlyphTable glyphs{};
  std::string textureName;
};

std::vector<uint8_t> writeFontFile(const std::vector<FontSizeRecord>& sizes);

}  // namespace karvossa
