/*
 * Paints shapes, glows and stars into a buffer of float colours and turns it into an 8-bit
 * picture. Shapes go through forBox, which visits the pixels around them, and either blend over
 * what is there or add light to it, so painting order matters. Colours may exceed 1 while
 * painting, and bloom() uses that excess to spread light. develop() runs the closing steps in
 * order: bloom, then tone and grain, then conversion to bytes.
 */
#include "tools/datakit/content/painted_scene.h"

#include <algorithm>
#include <cmath>

#include "base/random.h"
#include "tools/datakit/content/noise_field.h"
#include "tools/datakit/content/picture_shapes.h"

namespace karvossa {

namespace {

uint8_t toByte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); }

// Reads the first corner unconditionally, so the list must not be empty.
Vector2 lowCorner(const std::vector<Vector2>& corners) {
  Vector2 low = corners[0];
  for (const Vector2& c : corners) low = {std::min(low.x, c.x), std::min(low.y, c.y)};
  return low;
}

Vector2 highCorner(const std::vector<Vector2>& corners) {
  Vector2 high = corners[0];
  for (const Vector2& c : corners) high = {std::max(high.x, c.x), std::max(high.y, c.y)};
  return high;
}

}  // namespace

PaintedScene::PaintedScene(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

// Calls paint for each pixel of the box plus a margin for soft edges, clipped to the picture,
// passing the pixel's centre as the point. From 3.4 to 7.2 in x it visits pixels 2 to 9. A box
// wholly outside leaves an empty range and paints nothing.
void PaintedScene::forBox(Vector2 low, Vector2 high, const std::function<void(int, int, Vector2)>& paint) {
  const int x0 = std::max(0, static_cast<int>(std::floor(low.x)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(low.y)) - 1);
  const int x1 = std::min(width_, static_cast<int>(std::ceil(high.x)) + 2);
  const int y1 = std::min(height_, static_cast<int>(std::ceil(high.y)) + 2);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) paint(x, y, Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
}

void PaintedScene::blend(int x, int y, Vector3 colour, float alpha) {
  if (alpha <= 0) return;
  Vector3& p = at(x, y);
  // Alpha is capped so that the result cannot overshoot the colour. The colour itself is not
  // clamped, which keeps bright values for the bloom.
  p = p + (colour - p) * std::min(alpha, 1.0f);
}

// Replaces each pixel outright, so anything painted earlier is lost.
void PaintedScene::paintAll(const ShadeFunction& shade) {
  forBox({0, 0}, {static_cast<float>(width_), static_cast<float>(height_)},
         [&](int x, int y, Vector2 p) { at(x, y) = shade(p); });
}

void PaintedScene::polygon(const std::vector<Vector2>& corners, const ShadeFunction& shade, float opacity) {
  forBox(lowCorner(corners), highCorner(corners), [&](int x, int y, Vector2 p) {
    const float alpha = coverage(polygonDistance(corners, p)) * opacity;
    // The shade function is called only where the polygon covers something.
    if (alpha > 0) blend(x, y, shade(p), alpha);
  });
}

void PaintedScene::polygon(const std::vector<Vector2>& corners, Vector3 colour, float opacity) {
  polygon(
      corners, [colour](Vector2) { return colour; }, opacity);
}

// Both radii must be above 0, as the offsets are divided by them.
void PaintedScene::ellipse(Vector2 centre, Vector2 radii, const ShadeFunction& shade, float opacity) {
  forBox(centre - radii, centre + radii, [&](int x, int y, Vector2 p) {
    const Vector2 d((p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y);
    // The normalised distance scaled back to pixels along the smaller radius keeps the edge about a pixel wide.
    const float distance = (std::sqrt(d.x * d.x + d.y * d.y) - 1) * std::min(radii.x, radii.y);
    const float alpha = coverage(distance) * opacity;
    if (alpha > 0) blend(x, y, shade(p), alpha);
  });
}

void PaintedScene::ellipse(Vector2 centre, Vector2 radii, Vector3 colour, float opacity) {
  ellipse(
      centre, radii, [colour](Vector2) { return colour; }, opacity);
}

// Distance is measured to the segment, including its ends, so the line has round caps reaching
// half a width past a and b.
void PaintedScene::line(Vector2 a, Vector2 b, float width, Vector3 colour, float opacity) {
  const Vector2 pad(width, width);
  forBox(lowCorner({a, b}) - pad, highCorner({a, b}) + pad, [&](int x, int y, Vector2 p) {
    blend(x, y, colour, coverage(segmentDistance(p, a, b) - width / 2) * opacity);
  });
}

// Adds light instead of covering, so overlapping glows grow brighter. The box ends at three radii,
// where exp(-9) leaves about 0.0001 of the colour and the cut does not show.
void PaintedScene::glow(Vector2 centre, float radius, Vector3 colour) {
  const Vector2 reach(radius * 3, radius * 3);
  forBox(centre - reach, centre + reach, [&](int x, int y, Vector2 p) {
    const Vector2 d = p - centre;
    at(x, y) += colour * std::exp(-(d.x * d.x + d.y * d.y) / (radius * radius));
  });
}

void PaintedScene::glowLine(Vector2 a, Vector2 b, float radius, Vector3 colour) {
  const Vector2 reach(radius * 3, radius * 3);
  forBox(lowCorner({a, b}) - reach, highCorner({a, b}) + reach, [&](int x, int y, Vector2 p) {
    // Only the nearest point of the segment counts, so the glow is equally strong along the whole
    // line.
    const float d = segmentDistance(p, a, b);
    at(x, y) += colour * std::exp(-(d * d) / (radius * radius));
  });
}

void PaintedScene::stars(uint32_t seed, int count, float brightness, const std::function<float(Vector2)>& mask) {
  Random random(seed);
  for (int i = 0; i < count; ++i) {
    const Vector2 p(random.unsignedUnit() * static_cast<float>(width_),
                    random.unsignedUnit() * static_cast<float>(height_));
    // Size and tint are drawn before the mask is tested, so a masked star uses up the same random
    // numbers and the stars after it stay where they are.
    const float size = random.unsignedUnit();
    const float tint = random.signedUnit();
    const float strength = mask ? std::clamp(mask(p), 0.0f, 1.0f) : 1.0f;
    if (strength <= 0) continue;
    const Vector3 colour =
        Vector3(0.85f + 0.15f * tint, 0.88f, 0.95f - 0.15f * tint) * (brightness * strength * (0.25f + size * size));
    // Cubing the size keeps most stars small: size 0.5 gives a radius of 0.66, size 1 gives 1.45.
    glow(p, 0.55f + 0.9f * size * size * size, colour);
  }
}

void PaintedScene::bloom(float threshold, int radius, float strength) {
  std::vector<Vector3> bright(pixels_.size());
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Vector3& p = pixels_[i];
    const float level = std::max({p.x, p.y, p.z});
    // Keeps only the part above the threshold but in the pixel's own hue: a brightest channel of
    // 1.2 with threshold 0.7 is scaled to 0.5, and the other channels by the same factor.
    if (level > threshold) bright[i] = p * ((level - threshold) / level);
  }
  // Three box blurs in each direction come close to a Gaussian.
  std::vector<Vector3> line;
  // Keeps a running sum of the window, so the cost per pixel does not grow with the radius. Reads
  // beyond either end repeat the edge pixel.
  const auto blurLine = [&](int count, const std::function<Vector3&(int)>& pixel) {
    line.assign(static_cast<size_t>(count), Vector3());
    for (int pass = 0; pass < 3; ++pass) {
      Vector3 sum;
      for (int i = -radius; i <= radius; ++i) sum += pixel(std::clamp(i, 0, count - 1));
      for (int i = 0; i < count; ++i) {
        // Results go to a separate line because the sum still has to subtract the old values; they
        // are copied back after the pass.
        line[static_cast<size_t>(i)] = sum / static_cast<float>(2 * radius + 1);
        sum += pixel(std::min(i + radius + 1, count - 1)) - pixel(std::max(i - radius, 0));
      }
      for (int i = 0; i < count; ++i) pixel(i) = line[static_cast<size_t>(i)];
    }
  };
  for (int y = 0; y < height_; ++y)
    blurLine(width_, [&](int x) -> Vector3& { return bright[static_cast<size_t>(y) * width_ + x]; });
  // The columns work on the rows' result, and the two together make a square blur.
  for (int x = 0; x < width_; ++x)
    blurLine(height_, [&](int y) -> Vector3& { return bright[static_cast<size_t>(y) * width_ + x]; });
  for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] += bright[i] * strength;
}

// Changes the pixels in place and brings them down to display range, so it belongs after the bloom
// and should run once per picture.
void PaintedScene::finish(uint32_t seed, float vignette) {
  const NoiseField grain(seed);
  const float cx = static_cast<float>(width_) / 2;
  const float cy = static_cast<float>(height_) / 2;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const float dx = (static_cast<float>(x) - cx) / cx;
      const float dy = (static_cast<float>(y) - cy) / cy;
      // The squared distance is halved to reach 1 in the corners, where the shade is 1 - vignette;
      // the centre keeps its full brightness.
      const float shade = 1 - vignette * std::pow(std::min(1.0f, (dx * dx + dy * dy) / 2), 1.2f);
      // One grain value serves all three channels, so the grain changes brightness and not hue.
      const float noise = 0.018f * grain.value(static_cast<float>(x) * 0.9f, static_cast<float>(y) * 0.9f, 0.5f);
      Vector3& p = at(x, y);
      // Highlights roll off instead of clipping, so glows stay soft.
      const auto tone = [&](float v) { return 1 - std::exp(-std::max(0.0f, v * shade) * 1.15f) + noise; };
      // The curve takes 0 to 0 and 1 to about 0.68, and approaches 1 for very bright values. Grain
      // can push a result slightly outside 0 to 1, which toByte() clamps.
      p = {tone(p.x), tone(p.y), tone(p.z)};
    }
  }
}

Picture PaintedScene::picture() const {
  Picture picture(width_, height_, 3);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const Vector3& p = at(x, y);
      uint8_t* out = picture.at(x, y);
      out[0] = toByte(p.x);
      out[1] = toByte(p.y);
      out[2] = toByte(p.z);
    }
  }
  return picture;
}

// The order matters: the bloom needs the values above its threshold before finish() compresses
// them. Both steps alter the scene, so a second call would apply them again.
Picture PaintedScene::develop(float bloomThreshold, int bloomRadius, float bloomStrength, uint32_t seed,
                              float vignette) {
  bloom(bloomThreshold, bloomRadius, bloomStrength);
  finish(seed, vignette);
  return picture();
}

// Mirroring flips x around the shape's own origin, not around the picture, so position means the
// same point either way. Corner order is kept, which means a mirrored outline turns the other way
// round.
std::vector<Vector2> placeShape(const std::vector<Vector2>& shape, Vector2 position, float scale, bool mirrored) {
  std::vector<Vector2> placed;
  placed.reserve(shape.size());
  for (const Vector2& c : shape)
    placed.emplace_back(position.x + (mirrored ? -c.x : c.x) * scale, position.y + c.y * scale);
  return placed;
}

}  // namespace karvossa
