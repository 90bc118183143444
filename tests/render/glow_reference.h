// A small CPU version of the glow chain, written from its description rather than from GlowBuffer: an 8-bit
// back buffer, level textures of (w + 2) by (h + 2) whose extra row and column repeat the image's top row and
// right column, bilinear taps clamped at the texture's edges, and the frames round the levels read from the
// cleared buffer. Tests compare the driver's glow with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace karvossa::testing {

// An RGB picture of width by height, bottom row first, each channel a multiple of 1/255.
struct GlowImage {
  int width = 0;
  int height = 0;
  std::vector<float> rgb;

  GlowImage(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3, 0.0f) {}
  float* at(int x, int y) { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
  const float* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// The glow image (floor(width/2) by floor(height/2)) that the chain makes from the captured image, for a screen
// of width by height.
GlowImage referenceGlow(const GlowImage& captured, int width, int height);

// The screen after the composite: the glow image stretched over the whole screen and added to the scene.
GlowImage referenceComposite(const GlowImage& glow, const GlowImage& scene);

// An image from 8-bit RGB bytes, bottom row first.
GlowImage imageFromBytes(const std::vector<uint8_t>& bytes, int width, int height);

}  // namespace karvossa::testing
