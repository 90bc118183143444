/*
 * Repeats the down and up passes of the glow blur in memory, for one level and the smaller ones.
 * accumulateGlowTail unpacks the bytes into a Plane, shrinks its unframed image step by step with
 * drawTaps, then returns from the smallest level, adding each framed result onto the next larger
 * one, and packs the last into bytes. Tap offsets, weights and source rectangles repeat those of
 * GlowBuffer, so a change on one side needs the same change on the other.
 */
#include "render/glow_tail.h"

#include <algorithm>
#include <cmath>

namespace karvossa {

namespace {

// An RGB image of channel values 0 to 255, bottom row first.
struct Plane {
  int width = 0;
  int height = 0;
  std::vector<float> rgb;

  Plane(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3, 0.0f) {}
  float* at(int x, int y) { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
  const float* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

struct Texels {
  float left, bottom, right, top;
};

struct Offset {
  float s, t;
};

// Bilinear, clamped to the edges, at texel coordinates (s, t); adds weight times the sample, rounded to the
// byte as a quad of its own would leave it, to sum.
void addSample(const Plane& p, float s, float t, float weight, float sum[3]) {
  // Texel centres lie at half coordinates: s = 1.9 becomes 1.4, which mixes texel 1 at 60% with
  // texel 2 at 40%.
  const float fs = s - 0.5f, ft = t - 0.5f;
  // floor, not a plain cast, because taps reach past the edge: s = 0.1 gives -0.4, so i = -1 and a
  // = 0.6, and clamping turns both neighbours into texel 0.
  const int i = static_cast<int>(std::floor(fs)), j = static_cast<int>(std::floor(ft));
  const float a = fs - static_cast<float>(i), b = ft - static_cast<float>(j);
  const int x0 = std::clamp(i, 0, p.width - 1), x1 = std::clamp(i + 1, 0, p.width - 1);
  const int y0 = std::clamp(j, 0, p.height - 1), y1 = std::clamp(j + 1, 0, p.height - 1);
  const float* t00 = p.at(x0, y0);
  const float* t10 = p.at(x1, y0);
  const float* t01 = p.at(x0, y1);
  const float* t11 = p.at(x1, y1);
  for (int c = 0; c < 3; ++c) {
    const float lower = t00[c] + a * (t10[c] - t00[c]);
    const float upper = t01[c] + a * (t11[c] - t01[c]);
    sum[c] += std::round(weight * (lower + b * (upper - lower)));
  }
}

// The four taps of source over the whole target, each times grey; replacing or added.
void drawTaps(Plane& target, const Plane& source, Texels r, const Offset (&taps)[4], float grey, bool add) {
  // Target pixel centres map evenly onto the source rectangle. Target and source must be different
  // planes, as results are written while the source is still being read.
  const float stepS = (r.right - r.left) / static_cast<float>(target.width);
  const float stepT = (r.top - r.bottom) / static_cast<float>(target.height);
  for (int y = 0; y < target.height; ++y) {
    const float t = r.bottom + (static_cast<float>(y) + 0.5f) * stepT;
    for (int x = 0; x < target.width; ++x) {
      const float s = r.left + (static_cast<float>(x) + 0.5f) * stepS;
      float sum[3] = {0, 0, 0};
      for (const Offset& tap : taps) addSample(source, s + tap.s, t + tap.t, grey, sum);
      float* out = target.at(x, y);
      for (int c = 0; c < 3; ++c) {
        const float value = sum[c] + (add ? out[c] : 0);
        // Caps like an 8-bit colour buffer: 200 plus 80 becomes 255.
        out[c] = std::min(value, 255.0f);
      }
    }
  }
}

Plane framed(const Plane& image) {
  // A new Plane is zero throughout, so the border stays black.
  Plane result(image.width + 2, image.height + 2);
  for (int y = 0; y < image.height; ++y) std::copy_n(image.at(0, y), image.width * 3, result.at(1, y + 1));
  return result;
}

}  // namespace

std::vector<uint8_t> accumulateGlowTail(const std::vector<uint8_t>& framedFirst, const GlowLayout& chain,
                                        int levelCount, int first) {
  static constexpr Offset kDown[4] = {{-0.9f, -0.9f}, {-0.9f, 0.9f}, {0.9f, -0.9f}, {0.9f, 0.9f}};
  static constexpr Offset kUp[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
  Plane accumulated(chain.levelWidth(first) + 2, chain.levelHeight(first) + 2);
  std::copy(framedFirst.begin(), framedFirst.end(), accumulated.rgb.begin());
  std::vector<Plane> images;
  images.reserve(static_cast<size_t>(levelCount - first));
  Plane& top = images.emplace_back(chain.levelWidth(first), chain.levelHeight(first));
  // The frame is cut off here because downsampling has to clamp at the image edge instead of
  // reading black.
  for (int y = 0; y < top.height; ++y) std::copy_n(accumulated.at(1, y + 1), top.width * 3, top.at(0, y));
  for (int i = first + 1; i < levelCount; ++i) {
    const Plane& source = images.back();
    Plane image(chain.levelWidth(i), chain.levelHeight(i));
    drawTaps(image, source, {0, 0, static_cast<float>(source.width), static_cast<float>(source.height)}, kDown, 0.25f,
             false);
    images.push_back(std::move(image));
  }
  Plane below = framed(images.back());
  // first is below levelCount - 1, so this runs at least once and levelCount - 2 is not zero. The
  // last pass adds onto the caller's own framed image.
  for (int j = levelCount - 2; j >= first; --j) {
    Plane level = j == first ? std::move(accumulated) : framed(images[static_cast<size_t>(j - first)]);
    const float weight = 0.35f - 0.2f * static_cast<float>(j) / static_cast<float>(levelCount - 2);
    const float v = 1 - static_cast<float>(chain.levelWidth(j + 1)) / static_cast<float>(chain.levelWidth(j));
    const float q = 1 - static_cast<float>(chain.levelHeight(j + 1)) / static_cast<float>(chain.levelHeight(j));
    drawTaps(level, below,
             {v, q, static_cast<float>(chain.levelWidth(j + 1)) + 2 - v,
              static_cast<float>(chain.levelHeight(j + 1)) + 2 - q},
             kUp, weight, true);
    below = std::move(level);
  }
  std::vector<uint8_t> bytes(below.rgb.size());
  // The values are already whole and between 0 and 255, from the rounding in addSample and the cap
  // in drawTaps, so the cast drops nothing.
  std::transform(below.rgb.begin(), below.rgb.end(), bytes.begin(), [](float v) { return static_cast<uint8_t>(v); });
  return bytes;
}

}  // namespace karvossa
