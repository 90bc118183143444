/*
 * Turns signed distances in pixels into soft-edged alpha and composites colours on a float canvas.
 * A distance measured at a pixel centre goes through coverage, and the result is the alpha to
 * paint with. Colour is stored already multiplied by alpha, so paints stack in call order and
 * write only divides when straight colour is wanted.
 */
#include "tools/datakit/content/picture_shapes.h"

#include <algorithm>
#include <cmath>

namespace karvossa {

namespace {

float dot2(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

uint8_t toByte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); }

}  // namespace

float coverage(float signedDistance) { return std::clamp(0.5f - signedDistance, 0.0f, 1.0f); }

float segmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  // The floor under the squared length handles a equal to b: t becomes 0 and the result is the
  // distance to that point.
  const float t = std::clamp(dot2(p - a, ab) / std::max(dot2(ab, ab), 1e-12f), 0.0f, 1.0f);
  const Vector2 d = p - (a + ab * t);
  return std::sqrt(dot2(d, d));
}

float polygonDistance(const std::vector<Vector2>& polygon, Vector2 p) {
  float nearest = 1e30f;
  bool inside = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Vector2 a = polygon[j];
    const Vector2 b = polygon[i];
    nearest = std::min(nearest, segmentDistance(p, a, b));
    // Each edge crossed by a ray towards +x flips the side. The two strict comparisons count a
    // shared corner once and skip horizontal edges, whose division would be by zero.
    if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) inside = !inside;
  }
  return inside ? -nearest : nearest;
}

Canvas::Canvas(int width, int height) : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

void Canvas::paint(int x, int y, Vector3 colour, float alpha) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0) return;
  alpha = std::min(alpha, 1.0f);
  Vector4& p = pixels_[static_cast<size_t>(y) * width_ + x];
  // Painting alpha 0.5 twice gives 0.5, then 0.5 + 0.5 * 0.5 = 0.75.
  p = {colour.x * alpha + p.x * (1 - alpha), colour.y * alpha + p.y * (1 - alpha), colour.z * alpha + p.z * (1 - alpha),
       alpha + p.w * (1 - alpha)};
}

Picture Canvas::write(int channels, bool premultiply, bool greyFromAlpha) const {
  Picture picture(width_, height_, channels);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const Vector4& p = pixels_[static_cast<size_t>(y) * width_ + x];
      const float unpremultiply = premultiply || p.w <= 0 ? 1 : 1 / p.w;
      uint8_t* out = picture.at(x, y);
      for (int c = 0; c < 3; ++c) {
        const float value = c == 0 ? p.x : (c == 1 ? p.y : p.z);
        out[c] = toByte(greyFromAlpha ? p.w : value * unpremultiply);
      }
      if (channels == 4) out[3] = toByte(p.w);
    }
  }
  return picture;
}

Picture Canvas::straight() const { return write(4, false, false); }
Picture Canvas::premultiplied() const { return write(4, true, false); }
Picture Canvas::alphaAsGrey() const { return write(4, true, true); }
Picture Canvas::opaque() const { return write(3, true, false); }

}  // namespace karvossa
