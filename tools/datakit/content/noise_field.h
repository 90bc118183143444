// Smooth value noise for the procedural pictures: a seeded lattice of random values, interpolated with a
// quintic fade, summed over octaves. Plain integer hashing, no tables, so any seed costs nothing to set up.
#pragma once

#include <cstdint>

#include "base/vector.h"

namespace karvossa {

class NoiseField {
 public:
  explicit NoiseField(uint32_t seed) : seed_(seed) {}

  // In [-1, 1].
  float value(float x, float y, float z) const;
  float value(Vector3 p) const { return value(p.x, p.y, p.z); }
  // Octaves of doubling frequency and halving amplitude, normalised to about [-1, 1].
  float fractal(Vector3 p, int octaves, float gain = 0.5f) const;
  // 1 on the zero lines of the noise, falling off to 0: thin ridges, cracks and canyons.
  float ridged(Vector3 p, int octaves) const;

 private:
  float lattice(int32_t x, int32_t y, int32_t z) const;

  uint32_t seed_;
};

// Linear blend a + (b - a) t.
inline Vector3 mix(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
float smoothstep(float edge0, float edge1, float x);
float clamp01(float x);

// A colour ramp: `count` colours evenly spaced over [0, 1].
Vector3 sampleRamp(const Vector3* colours, int count, float t);

}  // namespace karvossa
