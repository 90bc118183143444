// The quads of the glow chain. Each blur step samples one level at four tap offsets and weights each tap by
// the same grey: as four blended quads, one tap each, or, where five texture units with combining exist, as one
// quad whose units 0 to 3 each take one tap and average them (unit 4 scales the mean back to the weighted sum).
// The single quad does a quarter of the pixel work and rounds once instead of once per tap.
#pragma once

#include <GL/gl.h>

namespace karvossa {

// Texture coordinates (texels) at the viewport's edges.
struct GlowTexels {
  float left, bottom, right, top;
};

struct GlowTapOffset {
  float s, t;
};

// One quad over the whole viewport on texture unit 0, corners top left, top right, bottom right, bottom left.
void drawGlowQuad(const GlowTexels& r, GlowTapOffset offset);

class GlowTaps {
 public:
  enum class Blend { FirstReplaces, AllAdded };

  // Picks the path the driver allows; inside the glow's quad state (texture and enable bits saved).
  GlowTaps();
  // Leaves only unit 0 active and enabled, in modulate.
  ~GlowTaps();
  GlowTaps(const GlowTaps&) = delete;
  GlowTaps& operator=(const GlowTaps&) = delete;

  // True where one quad takes all four taps.
  static bool canMerge();
  // The four taps of the rectangle texture `level` over the viewport, each times grey; the first replaces what
  // is there, or all four are added (one, one). Blending is off afterwards.
  void draw(GLuint level, const GlowTexels& r, const GlowTapOffset (&taps)[4], float grey, Blend blend) const;

 private:
  bool merged_;
};

}  // namespace karvossa
