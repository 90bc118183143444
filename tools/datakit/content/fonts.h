// The game's three fonts: the standard and bold .font files with their glyph pictures, rasterised from the
// packaged sans-serif faces, and the large menu font's grid picture laid out as the game reads it.
#pragma once

#include "tools/datakit/content/data_set.h"

namespace karvossa {

void addFonts(DataSet& dataSet);

}  // namespace karvossa
