// The five nebulas: warped cloud noise in two colours with dark dust lanes and a sprinkle of embedded stars,
// inside a ragged envelope that reaches black before the disc's rim, where the two sky domes meet.
#include <cmath>

#include "base/random.h"
#include "tools/datakit/content/backdrop_pictures.h"
#include "tools/datakit/content/noise_field.h"

namespace karvossa {

namespace {

struct NebulaStyle {
  Vector3 primary;
  Vector3 secondary;
  float brightness;
  float scale;
  float lanes;  // darkness of the dust lanes
  int stars;
};

constexpr Vector3 rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

const NebulaStyle kStyles[5] = {
    {rgb(70, 90, 200), rgb(150, 90, 190), 0.75f, 1.8f, 0.4f, 260},     // blue and violet veils
    {rgb(190, 70, 50), rgb(220, 150, 80), 0.7f, 1.6f, 0.6f, 200},      // red dust with dark lanes
    {rgb(40, 150, 140), rgb(90, 120, 200), 0.7f, 2.2f, 0.35f, 300},    // teal wisps
    {rgb(170, 60, 150), rgb(230, 140, 170), 0.75f, 1.5f, 0.45f, 240},  // magenta cloud
    {rgb(170, 130, 80), rgb(120, 100, 90), 0.65f, 2.0f, 0.65f, 180},   // pale gold and brown dust
};

}  // namespace

Picture paintNebula(int number) {
  const NebulaStyle& style = kStyles[number - 1];
  const uint32_t seed = 0x85EBCA6Bu * static_cast<uint32_t>(number) + 0x27D4EB2Fu;
  const NoiseField shape(seed);
  const NoiseField warp(seed ^ 0xC2B2AE35u);
  const NoiseField hue(seed ^ 0x165667B1u);
  constexpr float kCentre = 255.5f;
  constexpr float kRim = 256;
  Picture picture(kNebulaPictureSize, kNebulaPictureSize, 3);
  std::vector<Vector3> light(static_cast<size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const float u = (static_cast<float>(x) - kCentre) / kRim;
      const float v = (static_cast<float>(y) - kCentre) / kRim;
      const float r = std::sqrt(u * u + v * v);
      if (r >= 0.98f) continue;
      const Vector3 q(u * style.scale, v * style.scale, 0.37f * static_cast<float>(number));
      const Vector3 offset(warp.fractal(q, 4), warp.fractal(q + Vector3(5.2f, 1.3f, 2.8f), 4), 0);
      const Vector3 warped = q + offset * 1.4f;
      const float cloud = clamp01(0.5f + 0.5f * shape.fractal(warped, 7));
      const float wisps = shape.ridged(warped * 1.7f, 5);
      const float edge = 0.8f + 0.25f * warp.fractal(q * 0.6f + Vector3(9, 3, 1), 3);
      const float envelope = smoothstep(edge, 0.15f, r) * smoothstep(0.98f, 0.82f, r);
      float density = (1.5f * std::pow(cloud, 2.2f) + 0.2f * wisps * cloud) * envelope;
      // Broad dark dust in front of the glow.
      density *= 1 - style.lanes * smoothstep(0.05f, 0.6f, hue.fractal(warped * 1.2f + Vector3(2, 8, 4), 5));
      Vector3 colour = mix(style.primary, style.secondary, clamp01(0.5f + 0.7f * hue.fractal(q * 0.8f, 3)));
      colour = mix(colour, Vector3(0.95f, 0.9f, 1), clamp01(density * density * 0.35f));
      light[static_cast<size_t>(y) * picture.width + x] = colour * (density * style.brightness);
    }
  }
  // Young stars inside the cloud, a few pixels across, brightest toward the middle.
  Random random(seed);
  for (int i = 0; i < style.stars; ++i) {
    const Vector3 at = randomPointInBall(random);
    const float r = std::sqrt(at.x * at.x + at.y * at.y);
    if (r > 0.75f) continue;
    const float sx = kCentre + at.x * kRim * 0.9f;
    const float sy = kCentre + at.y * kRim * 0.9f;
    const float strength = 0.15f + 0.6f * std::pow(random.unsignedUnit(), 6.0f);
    const float spread = 0.6f + 1.2f * random.unsignedUnit() * strength;
    for (int dy = -3; dy <= 3; ++dy) {
      for (int dx = -3; dx <= 3; ++dx) {
        const int px = static_cast<int>(sx) + dx;
        const int py = static_cast<int>(sy) + dy;
        const float ox = static_cast<float>(px) - sx;
        const float oy = static_cast<float>(py) - sy;
        const float falloff = std::exp(-(ox * ox + oy * oy) / (2 * spread * spread));
        light[static_cast<size_t>(py) * picture.width + px] += Vector3(0.9f, 0.92f, 1) * (strength * falloff);
      }
    }
  }
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const Vector3 c = light[static_cast<size_t>(y) * picture.width + x];
      uint8_t* pixel = picture.at(x, y);
      pixel[0] = static_cast<uint8_t>(clamp01(c.x) * 255 + 0.5f);
      pixel[1] = static_cast<uint8_t>(clamp01(c.y) * 255 + 0.5f);
      pixel[2] = static_cast<uint8_t>(clamp01(c.z) * 255 + 0.5f);
    }
  }
  return picture;
}

}  // namespace karvossa
