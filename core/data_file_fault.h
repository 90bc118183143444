// What a fatal message says about a data file the game could not use: that it is damaged, that it is missing,
// or, when no search root but the working directory is there, that the whole data set is missing.
#pragma once

#include <string>
#include <string_view>

namespace karvossa {

// "is damaged", "is missing" or "is missing: there is no Data folder", to follow the file's name. Looks the
// name up again through the search roots; for the text after a failed load only.
std::string dataFileFault(std::string_view name);

}  // namespace karvossa
