// Paints the tiling hull pictures of the alien ships from a pattern of cells (a wrapped Voronoi pattern):
// a carapace of domed scales between dark grooves with glowing veins along some of them, or a crystal skin
// of flat, tilted facets between bright edges with lit seams. Same pictures as the plated hulls: colour,
// height (for the bump map) and glow.
#pragma once

#include "tools/datakit/content/hull_painter.h"

namespace karvossa {

// The style's plating colours the cells, its accent a share of them (accentShare) and its glow the veins or
// seams (stripShare of the borders); minimumPanel sets the cell size in pixels.
HullPictures paintCarapace(const HullStyle& style);
HullPictures paintCrystalSkin(const HullStyle& style);

}  // namespace karvossa
