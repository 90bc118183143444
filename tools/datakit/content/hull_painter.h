// Paints the tiling hull pictures of a ship: plating panels with grooves, rivets, vents, markings and
// weathering (colour), the matching height picture whose normal map gives the panels their relief, and
// the glow picture (lit windows and light strips, black elsewhere). Same style, same pixels.
#pragma once

#include <cstdint>

#include "base/vector.h"
#include "tools/datakit/formats/png_writer.h"

namespace karvossa {

struct HullStyle {
  uint32_t seed = 1;
  Vector3 plating{0.6f, 0.6f, 0.62f};
  Vector3 accent{0.2f, 0.3f, 0.6f};
  Vector3 glow{1.0f, 0.8f, 0.5f};
  // Shares of panels that carry markings in the accent colour, rows of lit windows, or a light strip.
  float accentShare = 0.1f;
  float windowShare = 0;
  float stripShare = 0.04f;
  // Smallest panel side in pixels; larger values give coarser plating.
  int minimumPanel = 24;
  int size = 512;
};

struct HullPictures {
  Picture colour;  // RGB
  Picture height;  // grey
  Picture glow;    // RGB
};

HullPictures paintHull(const HullStyle& style);

}  // namespace karvossa
