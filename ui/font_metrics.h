// Measures of a font's selected size for layout, selecting the size first when no draw has yet.
#pragma once

#include <string_view>

namespace karvossa {

class Font;

int fontLineHeight(Font& font);
// 0 for a font without sizes or a character outside 32 to 126.
int charAdvance(Font& font, char c);
// The widest line of the text, unwrapped.
int textWidth(Font& font, std::string_view text);
// The height of the text word-wrapped in the width.
int wrappedHeight(Font& font, std::string_view text, int width);

}  // namespace karvossa
