// The glyph widths of the large menu font for the characters 32 to 126 (the low byte is the width in pixels),
// the table its grid picture is laid out by.
#pragma once

#include <array>
#include <cstdint>

#include "render/font_layout.h"

namespace karvossa {

inline constexpr std::array<uint16_t, kGlyphCount> kLargeFontWidths = {
    13, 8,  16, 24, 25, 36, 24, 7,  13, 13, 20, 26, 7,  24, 8,  24,                          // space to '/'
    25, 8,  24, 25, 24, 25, 24, 24, 24, 25,                                                  // '0' to '9'
    7,  7,  25, 24, 25, 24, 42,                                                              // ':' to '@'
    25, 24, 25, 24, 25, 24, 25, 24, 25, 24, 25, 24, 25, 24, 25, 24, 25, 24, 25, 24, 25, 24,  // 'A' to 'V'
    25, 24, 25, 24,                                                                          // 'W' to 'Z'
    13, 25, 13, 24, 25, 7,                                                                   // '[' to '`'
    24, 25, 24, 25, 24, 18, 24, 25, 7,  19, 24, 7,  25, 24, 25, 24, 25, 24, 25, 24, 25, 24,  // 'a' to 'v'
    25, 24, 25, 24,                                                                          // 'w' to 'z'
    19, 7,  19, 25,                                                                          // '{' to '~'
};
static_assert(kLargeFontWidths.size() == kGlyphCount);

}  // namespace karvossa
