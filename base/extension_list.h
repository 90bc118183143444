// The word search over a space-separated extension list (OpenGL and GLX both answer with one).
#pragma once

#include <string_view>

namespace karvossa {

// True when name is one whole space-separated word of list.
bool hasExtension(std::string_view name, std::string_view list);

}  // namespace karvossa
