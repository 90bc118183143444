// Case-insensitive comparison that orders every name-keyed table (settings keys, archive paths, action names,
// configuration keywords). Only a-z fold to A-Z; every other byte compares as it is.
#pragma once

#include <string_view>

namespace karvossa {

// -1, 0 or 1 at the first difference; a prefix is less than the longer text.
int compareNoCase(std::string_view a, std::string_view b);
inline bool equalsNoCase(std::string_view a, std::string_view b) { return compareNoCase(a, b) == 0; }

// For ordered containers keyed by names.
struct NoCaseLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return compareNoCase(a, b) < 0; }
};

}  // namespace karvossa
