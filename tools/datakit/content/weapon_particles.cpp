/*
 * Paints three grey pictures from brightness functions and adds them to the data set as PNG bytes.
 * paintGrey does the sampling for all of them, calling the given function at each pixel's centre;
 * two pictures use plain functions, and the smoke puff uses a lambda that also reads a noise field
 * with a fixed seed.
 */
#include "tools/datakit/content/weapon_particles.h"

#include <cmath>

#include "tools/datakit/content/noise_field.h"
#include "tools/datakit/formats/png_writer.h"

namespace karvossa {

namespace {

template <class Brightness>
Picture paintGrey(int width, int height, Brightness brightness) {
  Picture picture(width, height, 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Centred coordinates in [-1, 1] across each side.
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2 - 1;
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 2 - 1;
      // Clamping comes first because a function may pass 1: glowingDot gives 0.75 + 0.35 = 1.1 at
      // its centre. Adding 0.5 rounds to the nearest step instead of down.
      const auto value = static_cast<uint8_t>(clamp01(brightness(u, v)) * 255 + 0.5f);
      uint8_t* pixel = picture.at(x, y);
      pixel[0] = pixel[1] = pixel[2] = value;
    }
  }
  return picture;
}

// A hot core in a wide halo, black at the edge so the quad never shows.
float glowingDot(float u, float v) {
  const float r2 = u * u + v * v;
  const float edge = smoothstep(1.0f, 0.85f, std::sqrt(r2));
  return (std::exp(-r2 * 18) * 0.75f + std::exp(-r2 * 4) * 0.35f) * edge;
}

float streak(float u, float v) {
  const float along = 1 - u * u;
  // Dividing by along narrows the streak towards its tips. In the outermost columns along is only
  // about 0.016, so the floor of 0.05 takes over and limits the exponent.
  const float across = std::exp(-v * v * 10 / std::max(0.05f, along));
  return along * along * across * smoothstep(1.0f, 0.8f, std::fabs(v));
}

}  // namespace

void addWeaponParticles(DataSet& dataSet) {
  dataSet.add("Images/Weapons/Particle1.jpg", encodePng(paintGrey(64, 64, glowingDot)));
  const NoiseField noise(0x50FF2u);
  dataSet.add("Images/Weapons/Puff2.jpg", encodePng(paintGrey(64, 64, [&](float u, float v) {
                const float r = std::sqrt(u * u + v * v);
                const float billow = noise.fractal(Vector3(u * 3, v * 3, 0.5f), 5);
                // Noise added to the radius before the fade pushes the outline in and out, which
                // makes it ragged.
                const float body = smoothstep(0.95f, 0.25f, r + billow * 0.18f);
                return body * (0.55f + 0.45f * noise.fractal(Vector3(u * 6, v * 6, 4.5f), 4)) *
                       smoothstep(1.0f, 0.85f, r);
              })));
  dataSet.add("Images/Weapons/Streak1.jpg", encodePng(paintGrey(128, 32, streak)));
}

}  // namespace karvossa
