/*
 * Shades a picture of a planet in place, four bytes a pixel, as a lit sphere. lightPlanetPixels
 * first brings the light into the picture's axes, then gives pixels inside the disc a sphere
 * normal and a fourth byte of 0, while those outside fade to black as that byte rises to 255. The
 * colours are multiplied where they lie, so a second call darkens them again.
 */
#include "render/planet_lighting.h"

#include <algorithm>
#include <cmath>

#include "base/matrix.h"

namespace karvossa {

namespace {

// The middle of 512 pixels, (0 + 511) / 2; neither it nor the radius follows the width and height
// passed in.
constexpr float kCentre = 255.5f;
constexpr float kDiscRadiusSquared = 56644;  // 238 squared

float diffuse(Vector3 normal, Vector3 toLight, float ambient) {
  return ambient + std::max(0.0f, dot(normal.normalized(), toLight)) * (1 - ambient);
}

void scale(uint8_t* pixel, float brightness) {
  for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>(static_cast<float>(pixel[c]) * brightness);
}

}  // namespace

void lightPlanetPixels(uint8_t* pixels, int width, int height, int pitch, const PlanetLighting& lighting) {
  const Matrix3 g = Matrix3::fromForwardUp(-lighting.direction.normalized(), Vector3(0, 1, 0));
  const float c = std::cos(lighting.roll);
  const float s = std::sin(lighting.roll);
  const Vector3 axisX = g.c0 * c + g.c1 * s;
  const Vector3 axisY = g.c1 * c - g.c0 * s;
  const Vector3 axisZ = g.c2;
  const Vector3 lightDirection = lighting.light.toVector3();
  const Vector3 toLight(-dot(lightDirection, axisX), -dot(lightDirection, axisY), -dot(lightDirection, axisZ));
  // Added to the normals below, this tilts them towards the light when wrap is positive.
  const Vector3 bend = toLight * lighting.wrap;

  for (int y = 0; y < height; ++y) {
    uint8_t* pixel = pixels + static_cast<size_t>(y) * pitch;
    const float cy = static_cast<float>(y) - kCentre;
    for (int x = 0; x < width; ++x, pixel += 4) {
      const float cx = static_cast<float>(x) - kCentre;
      const float q = kDiscRadiusSquared - cx * cx - cy * cy;
      const Vector3 flat(cx / kCentre + bend.x, cy / kCentre + bend.y, bend.z);
      if (q > 0) {
        const Vector3 normal(flat.x, flat.y, std::sqrt(q) / kCentre + bend.z);
        scale(pixel, diffuse(normal, toLight, lighting.ambient));
        pixel[3] = 0;
        continue;
      }
      // Reaches 255 once the squared radius exceeds the disc's by 510, about one pixel beyond the
      // edge.
      const float outside = std::min(-q / 2, 255.0f);
      if (outside <= 0) {
        pixel[0] = pixel[1] = pixel[2] = 0;
        pixel[3] = 1;
        continue;
      }
      pixel[3] = static_cast<uint8_t>(outside);
      scale(pixel, (1 - outside / 255) * diffuse(flat, toLight, lighting.ambient));
    }
  }
}

}  // namespace karvossa
