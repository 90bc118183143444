#include "render/font.h"

namespace karvossa {

void Font::load(std::string_view) { clear(); }

void Font::clear() { name_.clear(); }

void Font::forgetDisplayLists() {}

void Font::drawText(std::string_view, Vector2i, Vector2i, int) const {}

}  // namespace karvossa
