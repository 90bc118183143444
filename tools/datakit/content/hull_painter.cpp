/*
 * Cuts a square picture into rectangular panels, draws each one by its kind and lays grime over
 * the result. Painter keeps three working buffers of the same size, for colour, height and glow,
 * and paint() fills them in a fixed order: split() lists the panels, fillPanel() writes their
 * pixels, weather() then scales colour and shifts height, and the results are rounded to bytes.
 * One Random feeds the first three steps, so a draw that is added, removed or moved changes what
 * is painted after it.
 */
#include "tools/datakit/content/hull_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/random.h"

namespace karvossa {

namespace {

enum class PanelKind { Plain, Raised, Recessed, Vent, Marking, Windows, Strip };

// Covers x0 up to but not including x1, and the same in y, so neighbours share a coordinate
// without sharing a pixel.
struct Panel {
  int x0, y0, x1, y1;
  PanelKind kind;
  float shade;
};

// Value noise on a lattice of `cells` per side that wraps around, so the picture tiles.
class TilingNoise {
 public:
  TilingNoise(Random& random, int cells) : cells_(cells), values_(static_cast<size_t>(cells * cells)) {
    for (float& v : values_) v = random.unsignedUnit();
  }
  float at(float u, float v) const {
    const float x = u * static_cast<float>(cells_);
    const float y = v * static_cast<float>(cells_);
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    const float fx = smooth(x - static_cast<float>(ix));
    const float fy = smooth(y - static_cast<float>(iy));
    const float top = lattice(ix, iy) * (1 - fx) + lattice(ix + 1, iy) * fx;
    const float bottom = lattice(ix, iy + 1) * (1 - fx) + lattice(ix + 1, iy + 1) * fx;
    return top * (1 - fy) + bottom * fy;
  }

 private:
  // Flat at 0 and 1, so the blend shows no crease where two lattice cells meet.
  static float smooth(float t) { return t * t * (3 - 2 * t); }
  float lattice(int x, int y) const {
    // The second remainder brings negative positions into range: with 6 cells, -1 becomes 5 and 6
    // becomes 0.
    const int wx = ((x % cells_) + cells_) % cells_;
    const int wy = ((y % cells_) + cells_) % cells_;
    return values_[static_cast<size_t>(wy * cells_ + wx)];
  }
  int cells_;
  std::vector<float> values_;
};

class Painter {
 public:
  explicit Painter(const HullStyle& style)
      : style_(style),
        random_(style.seed * 2654435761u + 12345u),
        size_(style.size),
        colour_(static_cast<size_t>(size_ * size_)),
        height_(static_cast<size_t>(size_ * size_), 0.5f),
        glow_(static_cast<size_t>(size_ * size_)) {}

  HullPictures paint();

 private:
  void split(int x0, int y0, int x1, int y1, int depth);
  PanelKind chooseKind();
  void fillPanel(const Panel& panel);
  void weather();
  size_t index(int x, int y) const { return static_cast<size_t>(y * size_ + x); }

  const HullStyle& style_;
  Random random_;
  int size_;
  std::vector<Vector3> colour_;
  std::vector<float> height_;
  std::vector<Vector3> glow_;
  std::vector<Panel> panels_;
};

// Cuts a rectangle in two until neither side can give two minimum panels, or until chance stops it
// early, past depth 3 and below 160 pixels. The pieces cover the picture without gap or overlap.
void Painter::split(int x0, int y0, int x1, int y1, int depth) {
  const int width = x1 - x0;
  const int height = y1 - y0;
  const int minimum = style_.minimumPanel;
  const bool canSplitX = width >= 2 * minimum;
  const bool canSplitY = height >= 2 * minimum;
  const bool stop =
      (!canSplitX && !canSplitY) || (depth > 3 && width < 160 && height < 160 && random_.unsignedUnit() < 0.3f);
  if (stop) {
    panels_.push_back({x0, y0, x1, y1, chooseKind(), random_.signedUnit() * 0.05f});
    return;
  }
  // The longer side is cut when both can be; a tie is settled by a random bit, drawn only then.
  const bool alongX = canSplitX && (!canSplitY || width > height || (width == height && random_.next() & 1));
  const int span = alongX ? width : height;
  // Cuts on a 4-pixel grid keep the grooves crisp.
  int cut = minimum + static_cast<int>(random_.unsignedUnit() * static_cast<float>(span - 2 * minimum));
  // Rounding down can fall below the minimum, which the clamp restores: with minimum 26, 27
  // becomes 24 and then 26. The span is at least twice the minimum here, so the clamp's bounds are
  // in order.
  cut = std::clamp(cut / 4 * 4, minimum, span - minimum);
  if (alongX) {
    split(x0, y0, x0 + cut, y1, depth + 1);
    split(x0 + cut, y0, x1, y1, depth + 1);
  } else {
    split(x0, y0, x1, y0 + cut, depth + 1);
    split(x0, y0 + cut, x1, y1, depth + 1);
  }
}

PanelKind Painter::chooseKind() {
  // With the default style a draw of 0.2 passes Windows (0), leaves 0.1 after Marking and 0.06
  // after Strip, and lands in Vent (0.08). What the shares leave over goes to Plain.
  float draw = random_.unsignedUnit();
  const std::pair<float, PanelKind> shares[] = {
      {style_.windowShare, PanelKind::Windows},
      {style_.accentShare, PanelKind::Marking},
      {style_.stripShare, PanelKind::Strip},
      {0.08f, PanelKind::Vent},
      {0.12f, PanelKind::Raised},
      {0.08f, PanelKind::Recessed},
  };
  for (const auto& [share, kind] : shares) {
    if (draw < share) return kind;
    draw -= share;
  }
  return PanelKind::Plain;
}

void Painter::fillPanel(const Panel& p) {
  const Vector3 plating = style_.plating * (1 + p.shade);
  const Vector3 dark = style_.plating * 0.35f;
  const float surface = p.kind == PanelKind::Raised ? 0.62f : (p.kind == PanelKind::Recessed ? 0.4f : 0.5f);
  const bool lightsOn = random_.unsignedUnit() < 0.85f;
  for (int y = p.y0; y < p.y1; ++y) {
    for (int x = p.x0; x < p.x1; ++x) {
      // Distance in pixels to the nearest border. Each panel draws its own dark ring at 0, so the
      // groove between two panels is two pixels wide.
      const int edge = std::min({x - p.x0, y - p.y0, p.x1 - 1 - x, p.y1 - 1 - y});
      const int lx = x - p.x0;
      const int ly = y - p.y0;
      Vector3 colour = plating;
      float height = surface;
      Vector3 glow;
      if (edge == 0) {
        colour = dark;
        height = 0.18f;
      } else if (edge < 3) {
        // A bevel from the groove up to the panel face.
        height = 0.18f + (surface - 0.18f) * static_cast<float>(edge) / 3;
        colour = plating * 0.85f;
      } else if (edge == 3 && (lx + ly) % 10 == 0) {
        colour = plating * 1.15f;
        height = surface + 0.2f;
      } else {
        switch (p.kind) {
          case PanelKind::Vent:
            if (edge > 5 && ly % 5 < 2 && (p.x1 - p.x0) * (p.y1 - p.y0) < 96 * 96) {
              colour = dark * 1.3f;
              height = surface - 0.15f;
            }
            break;
          case PanelKind::Marking: {
            // Small panels carry warning hatches; large ones a band of the ship's colour across them.
            const int w = p.x1 - p.x0;
            const int h = p.y1 - p.y0;
            const Vector3 accent = style_.accent * (1 + p.shade);
            if (w * h < 64 * 64) {
              // Diagonal stripes 8 pixels wide, one dark after two in accent.
              colour = ((lx + ly) / 8) % 3 == 0 && edge > 5 ? dark : accent;
            } else if (w >= h ? (ly > h / 3 && ly < h / 3 + h / 4) : (lx > w / 3 && lx < w / 3 + w / 4)) {
              colour = accent;
            }
            break;
          }
          case PanelKind::Windows:
            // Panes are 5 by 4 pixels, repeating every 9 across and 10 down.
            if (edge > 5 && lx % 9 > 3 && ly % 10 > 5) {
              colour = {0.08f, 0.09f, 0.11f};
              height = surface - 0.1f;
              const float flicker = 0.7f + 0.3f * static_cast<float>((lx / 9 * 7 + ly / 10 * 13) % 5) / 4;
              // Panes whose column plus three times their row divides by 7 stay dark even when the
              // panel is lit.
              if (lightsOn && ((lx / 9 + ly / 10 * 3) % 7) != 0) glow = style_.glow * flicker;
            }
            break;
          case PanelKind::Strip:
            if (ly > (p.y1 - p.y0) / 2 - 2 && ly < (p.y1 - p.y0) / 2 + 2 && edge > 4) {
              colour = style_.glow * 0.6f;
              glow = style_.glow;
            }
            break;
          default:
            break;
        }
      }
      colour_[index(x, y)] = colour;
      height_[index(x, y)] = height;
      glow_[index(x, y)] = glow;
    }
  }
}

void Painter::weather() {
  TilingNoise coarse(random_, 6);
  TilingNoise fine(random_, 48);
  TilingNoise streaks(random_, 64);
  const float scale = 1.0f / static_cast<float>(size_);
  for (int y = 0; y < size_; ++y) {
    for (int x = 0; x < size_; ++x) {
      const float u = static_cast<float>(x) * scale;
      const float v = static_cast<float>(y) * scale;
      // Grime gathers in broad patches and runs in thin vertical streaks.
      const float grime = 0.82f + 0.22f * coarse.at(u, v) + 0.08f * fine.at(u, v) - 0.06f * streaks.at(u, v * 0.125f);
      // With noise from 0 to 1 the factor runs from 0.76 to 1.12, so colour may pass 1 until
      // toByte clamps it. Glow is left alone, so grime does not dim the lights.
      colour_[index(x, y)] *= grime;
      height_[index(x, y)] += 0.03f * (fine.at(u, v) - 0.5f);
    }
  }
}

uint8_t toByte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Meant for one call per painter: a second would append to panels_ and draw on from where random_
// stopped.
HullPictures Painter::paint() {
  split(0, 0, size_, size_, 0);
  for (const Panel& panel : panels_) fillPanel(panel);
  weather();
  HullPictures pictures{Picture(size_, size_, 3), Picture(size_, size_, 1), Picture(size_, size_, 3)};
  for (int y = 0; y < size_; ++y) {
    for (int x = 0; x < size_; ++x) {
      const Vector3 c = colour_[index(x, y)];
      const Vector3 g = glow_[index(x, y)];
      uint8_t* colour = pictures.colour.at(x, y);
      uint8_t* glow = pictures.glow.at(x, y);
      for (int k = 0; k < 3; ++k) {
        colour[k] = toByte(c[k]);
        glow[k] = toByte(g[k]);
      }
      *pictures.height.at(x, y) = toByte(height_[index(x, y)]);
    }
  }
  return pictures;
}

}  // namespace

HullPictures paintHull(const HullStyle& style) { return Painter(style).paint(); }

}  // namespace karvossa
