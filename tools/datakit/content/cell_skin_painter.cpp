/*
 * Scatters one site in each square of a grid and assigns every pixel to its nearest site, which
 * gives irregular cells that continue across the picture's edges. paintCells() finds the two
 * nearest sites and the distance to the border between them, and passes these to a shader that
 * returns colour, height and glow for the pixel. The two skins differ in that shader alone. All
 * random draws happen while the pattern is built, before the first pixel.
 */
#include "tools/datakit/content/cell_skin_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/random.h"

namespace karvossa {

namespace {

// A jittered grid of sites, one per grid cell, wrapping at the picture's edges so the pattern tiles.
class CellPattern {
 public:
  // The three lists grow together and share the index row * cells + column. Sites keep 0.15 away
  // from the sides of their square, so two never coincide. Changing the order of the draws changes
  // the whole pattern.
  CellPattern(Random& random, int cellsPerSide) : cells_(cellsPerSide) {
    for (int i = 0; i < cells_ * cells_; ++i) {
      sites_.push_back({0.15f + 0.7f * random.unsignedUnit(), 0.15f + 0.7f * random.unsignedUnit()});
      shade_.push_back(random.unsignedUnit());
      slope_.push_back({random.signedUnit(), random.signedUnit()});
    }
  }

  struct Nearest {
    int cell = 0;        // the nearest site's index
    int neighbour = 0;   // the second nearest
    float first = 1e9f;  // distances in grid cells
    float second = 1e9f;
    Vector2 offset;  // from the nearest site to the point
  };

  // At (u, v) in [0, 1).
  Nearest at(float u, float v) const {
    const float x = u * static_cast<float>(cells_);
    const float y = v * static_cast<float>(cells_);
    const int gx = static_cast<int>(std::floor(x));
    const int gy = static_cast<int>(std::floor(y));
    Nearest n;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int cx = gx + dx;
        const int cy = gy + dy;
        // The index is wrapped but the position is not. With 8 cells, column -1 takes the site of
        // column 7 and places it just left of the picture, so both edges see the same neighbours.
        const int index = wrap(cy) * cells_ + wrap(cx);
        const Vector2 site(static_cast<float>(cx) + sites_[static_cast<size_t>(index)].x,
                           static_cast<float>(cy) + sites_[static_cast<size_t>(index)].y);
        const Vector2 offset(x - site.x, y - site.y);
        const float d = std::sqrt(offset.x * offset.x + offset.y * offset.y);
        // A new nearest site pushes the old one down to second place; without that step the border
        // distance would be wrong whenever sites are met in falling order of distance.
        if (d < n.first) {
          n.second = n.first;
          n.neighbour = n.cell;
          n.first = d;
          n.cell = index;
          n.offset = offset;
        } else if (d < n.second) {
          n.second = d;
          n.neighbour = index;
        }
      }
    }
    return n;
  }

  float shade(int cell) const { return shade_[static_cast<size_t>(cell)]; }
  Vector2 slope(int cell) const { return slope_[static_cast<size_t>(cell)]; }
  // The same for both cells of a border, whichever is nearer.
  static float borderDraw(int a, int b) {
    const uint32_t low = static_cast<uint32_t>(std::min(a, b)), high = static_cast<uint32_t>(std::max(a, b));
    // Hashing the pair gives a fixed draw in [0, 1) with nothing stored, so all pixels along a
    // border agree on whether it is lit.
    uint32_t h = low * 73856093u ^ high * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffff) / 65536.0f;
  }

 private:
  // The remainder of a negative number is negative in C++: -1 % 8 is -1, and adding 8 makes it 7.
  int wrap(int i) const { return ((i % cells_) + cells_) % cells_; }

  int cells_;
  std::vector<Vector2> sites_;
  std::vector<float> shade_;
  std::vector<Vector2> slope_;
};

// Values outside 0 to 1 saturate, and adding 0.5 rounds to nearest: 0.5 becomes 128.
uint8_t toByte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

struct Texel {
  Vector3 colour;
  float height;
  Vector3 glow;
};

template <typename Shade>
HullPictures paintCells(const HullStyle& style, Shade shade) {
  Random random(style.seed * 2654435761u + 777u);
  const int size = style.size;
  // Rounding down keeps cells at least minimumPanel wide: 512 pixels at 40 give 12 cells of about
  // 43. The floor of 8 also prevents a division by zero, and there are at least two cells per
  // side.
  const int cells = std::max(2, size / std::max(8, style.minimumPanel));
  const CellPattern pattern(random, cells);
  // Borders measured in pixels.
  const float pixelsPerCell = static_cast<float>(size) / static_cast<float>(cells);
  HullPictures pictures{Picture(size, size, 3), Picture(size, size, 1), Picture(size, size, 3)};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const CellPattern::Nearest n = pattern.at((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                                                (static_cast<float>(y) + 0.5f) / static_cast<float>(size));
      // Half the difference of the two distances is 0 on the border and grows inwards. With cells
      // of 42.7 pixels, distances of 0.40 and 0.46 give an edge of about 1.3 pixels.
      const float edge = (n.second - n.first) * pixelsPerCell / 2;
      const Texel t = shade(pattern, n, edge);
      uint8_t* colour = pictures.colour.at(x, y);
      uint8_t* glow = pictures.glow.at(x, y);
      for (int k = 0; k < 3; ++k) {
        colour[k] = toByte(t.colour[k]);
        glow[k] = toByte(t.glow[k]);
      }
      *pictures.height.at(x, y) = toByte(t.height);
    }
  }
  return pictures;
}

// Shades are spread evenly over 0 to 1, so share is the expected part of accented cells. These are
// also the cells with the lowest shades, which the painters darken slightly.
bool isAccent(const CellPattern& pattern, int cell, float share) { return pattern.shade(cell) < share; }

}  // namespace

HullPictures paintCarapace(const HullStyle& style) {
  const Vector3 groove = style.plating * 0.3f;
  return paintCells(style, [&](const CellPattern& pattern, const CellPattern::Nearest& n, float edge) {
    const Vector3 base = isAccent(pattern, n.cell, style.accentShare) ? style.accent : style.plating;
    // Scales dome up from their grooves and are lighter where they overlap the next one.
    const float dome = std::sqrt(std::max(0.0f, 1 - n.first * 1.4f));
    const float lip = std::clamp(0.5f + n.offset.y * 0.8f, 0.0f, 1.0f);
    Texel t;
    t.colour = base * (0.7f + 0.25f * dome + 0.15f * lip + 0.15f * (pattern.shade(n.cell) - 0.5f));
    t.height = 0.3f + 0.45f * dome;
    // The share is multiplied by four: a stripShare of 0.05 lights about a fifth of the borders.
    const bool vein = CellPattern::borderDraw(n.cell, n.neighbour) < style.stripShare * 4;
    if (edge < 2.5f) {
      const float inGroove = 1 - edge / 2.5f;
      t.colour = t.colour * (1 - inGroove) + groove * inGroove;
      t.height = t.height * (1 - inGroove) + 0.12f * inGroove;
      if (vein) {
        t.glow = style.glow * inGroove;
        // Blends a second time, over the groove colour, so at the very border half the glow colour
        // replaces the groove.
        t.colour = t.colour * (1 - inGroove) + style.glow * 0.5f * inGroove;
      }
    }
    return t;
  });
}

HullPictures paintCrystalSkin(const HullStyle& style) {
  const Vector3 highlight = style.plating * 0.5f + Vector3(0.5f);
  return paintCells(style, [&](const CellPattern& pattern, const CellPattern::Nearest& n, float edge) {
    const Vector3 base = isAccent(pattern, n.cell, style.accentShare) ? style.accent : style.plating;
    // Each facet is a flat plane tilted its own way: a steady gradient across it.
    const Vector2 slope = pattern.slope(n.cell);
    // 0 at the site and of opposite sign on either side of it, so one edge of a facet is lighter
    // and higher than the other.
    const float tilt = 0.5f * (slope.x * n.offset.x + slope.y * n.offset.y);
    Texel t;
    t.colour = base * (0.75f + 0.3f * pattern.shade(n.cell) + 0.25f * tilt);
    t.height = 0.55f + 0.25f * tilt;
    if (edge < 1.5f) {
      const bool seam = CellPattern::borderDraw(n.cell, n.neighbour) < style.stripShare * 4;
      const float onEdge = 1 - edge / 1.5f;
      t.colour = t.colour * (1 - onEdge) + (seam ? style.glow : highlight) * onEdge;
      // Edges are pulled to a common height of 0.75, which hides the step where two differently
      // tilted facets meet.
      t.height = t.height * (1 - onEdge) + 0.75f * onEdge;
      if (seam) t.glow = style.glow * onEdge;
    }
    return t;
  });
}

}  // namespace karvossa
