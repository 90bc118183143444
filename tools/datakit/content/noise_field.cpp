/*
 * Computes seeded 3D value noise and the small blending helpers used with it. A hash gives each
 * lattice point a fixed value, value() blends the eight corners around a position, and fractal()
 * sums that at rising frequencies, which ridged() then folds into thin lines. Nothing is stored
 * but the seed, so equal seeds and positions give equal results.
 */
#include "tools/datakit/content/noise_field.h"

#include <algorithm>
#include <cmath>

namespace karvossa {

namespace {

// Slope and curvature are zero at 0 and 1, so neighbouring cells join without visible creases.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

float NoiseField::lattice(int32_t x, int32_t y, int32_t z) const {
  uint32_t h = seed_ ^ (static_cast<uint32_t>(x) * 0x8DA6B343u) ^ (static_cast<uint32_t>(y) * 0xD8163841u) ^
               (static_cast<uint32_t>(z) * 0xCB1AB31Fu);
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // Maps the full 32-bit range to -1 to 1: a hash of 0 gives -1, and 2^31 gives 0.
  return static_cast<float>(h) * (2.0f / 4294967296.0f) - 1;
}

float NoiseField::value(float x, float y, float z) const {
  // Floor, not a plain cast, which would round towards zero: -0.25 belongs to cell -1 with
  // fraction 0.75.
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const float fz = std::floor(z);
  const auto ix = static_cast<int32_t>(fx);
  const auto iy = static_cast<int32_t>(fy);
  const auto iz = static_cast<int32_t>(fz);
  const float u = fade(x - fx);
  const float v = fade(y - fy);
  const float w = fade(z - fz);
  const float x00 = lerp(lattice(ix, iy, iz), lattice(ix + 1, iy, iz), u);
  const float x10 = lerp(lattice(ix, iy + 1, iz), lattice(ix + 1, iy + 1, iz), u);
  const float x01 = lerp(lattice(ix, iy, iz + 1), lattice(ix + 1, iy, iz + 1), u);
  const float x11 = lerp(lattice(ix, iy + 1, iz + 1), lattice(ix + 1, iy + 1, iz + 1), u);
  return lerp(lerp(x00, x10, v), lerp(x01, x11, v), w);
}

// Needs at least one octave, as the sum is divided by the total amplitude. The factor 1.6 widens
// the spread, so results can pass 1 in size.
float NoiseField::fractal(Vector3 p, int octaves, float gain) const {
  float sum = 0;
  float amplitude = 1;
  float total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += value(p) * amplitude;
    total += amplitude;
    amplitude *= gain;
    // A small offset per octave keeps the lattices of the octaves from lining up at the origin.
    p = p * 2.03f + Vector3(17.3f, 9.1f, 4.7f);
  }
  return sum / total * 1.6f;
}

float NoiseField::ridged(Vector3 p, int octaves) const {
  const float n = 1 - std::fabs(fractal(p, octaves));
  return n * n * n * n;
}

float smoothstep(float edge0, float edge1, float x) {
  const float t = clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}

float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

Vector3 sampleRamp(const Vector3* colours, int count, float t) {
  const float scaled = clamp01(t) * static_cast<float>(count - 1);
  // Needs two colours or more. With five colours, t = 0.6 scales to 2.4 and blends colours 2 and 3
  // by 0.4. At t = 1 the index is held at count - 2, so the blend reaches the last colour without
  // reading past it.
  const int index = std::min(static_cast<int>(scaled), count - 2);
  return mix(colours[index], colours[index + 1], scaled - static_cast<float>(index));
}

}  // namespace karvossa
