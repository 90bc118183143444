#include "tests/render/glow_reference.h"

#include <algorithm>
#include <cmath>

namespace karvossa::testing {

namespace {

// What an 8-bit colour buffer keeps of a value.
float quantise(double value) { return static_cast<float>(std::round(std::clamp(value, 0.0, 1.0) * 255) / 255); }

struct Area {
  int x, y, w, h;
};

// Texture coordinates (texels) at the left, bottom, right and top edges of a quad over the viewport.
struct Texels {
  double left, bottom, right, top;
};

// The area copied into a texture of (w + 2) by (h + 2), its top row and right column repeated once more.
GlowImage copyRepeatingEdges(const GlowImage& buffer, Area a) {
  GlowImage texture(a.w + 2, a.h + 2);
  for (int y = 0; y <= a.h; ++y)
    for (int x = 0; x <= a.w; ++x)
      std::copy_n(buffer.at(a.x + std::min(x, a.w - 1), a.y + std::min(y, a.h - 1)), 3, texture.at(x, y));
  return texture;
}

// The area copied as it is into a texture of its own size.
GlowImage copyArea(const GlowImage& buffer, Area a) {
  GlowImage texture(a.w, a.h);
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) std::copy_n(buffer.at(a.x + x, a.y + y), 3, texture.at(x, y));
  return texture;
}

// A bilinear sample at texel coordinates (s, t), clamped to the texture's edges.
void sample(const GlowImage& texture, double s, double t, double out[3]) {
  const double fs = s - 0.5, ft = t - 0.5;
  const int i = static_cast<int>(std::floor(fs)), j = static_cast<int>(std::floor(ft));
  const double a = fs - i, b = ft - j;
  const auto texel = [&](int x, int y) {
    return texture.at(std::clamp(x, 0, texture.width - 1), std::clamp(y, 0, texture.height - 1));
  };
  for (int c = 0; c < 3; ++c) {
    out[c] = (1 - a) * (1 - b) * texel(i, j)[c] + a * (1 - b) * texel(i + 1, j)[c] + (1 - a) * b * texel(i, j + 1)[c] +
             a * b * texel(i + 1, j + 1)[c];
  }
}

// One textured quad over the viewport, modulated by a grey colour, replacing or added (one, one).
void drawTap(GlowImage& buffer, Area viewport, const GlowImage& texture, Texels r, double offsetS, double offsetT,
             double grey, bool add) {
  for (int py = 0; py < viewport.h; ++py) {
    for (int px = 0; px < viewport.w; ++px) {
      const double s = r.left + offsetS + (px + 0.5) / viewport.w * (r.right - r.left);
      const double t = r.bottom + offsetT + (py + 0.5) / viewport.h * (r.top - r.bottom);
      double value[3];
      sample(texture, s, t, value);
      float* target = buffer.at(viewport.x + px, viewport.y + py);
      for (int c = 0; c < 3; ++c) {
        const float tap = quantise(value[c] * grey);
        target[c] = add ? quantise(target[c] + tap) : tap;
      }
    }
  }
}

struct Offset {
  double s, t;
};

void drawTaps(GlowImage& buffer, Area viewport, const GlowImage& texture, Texels r, const Offset (&taps)[4],
              double grey, bool firstReplaces) {
  for (int k = 0; k < 4; ++k)
    drawTap(buffer, viewport, texture, r, taps[k].s, taps[k].t, grey, k > 0 || !firstReplaces);
}

}  // namespace

GlowImage referenceGlow(const GlowImage& captured, int width, int height) {
  const int n = std::max(1, static_cast<int>(std::log2(0.3 * height)));
  const auto w = [&](int i) { return width >> (i + 1); };
  const auto h = [&](int i) { return height >> (i + 1); };
  const Area capture{1, height - height / 2, width / 2, height / 2};
  const int rowY = capture.y - h(1) - 2;
  const auto levelX = [&](int i) {
    int x = 1;
    for (int k = 1; k < i; ++k) x += w(k) + 2;
    return x;
  };

  // The whole buffer starts cleared to black; the glowing parts were drawn into the capture area.
  GlowImage buffer(width, height);
  for (int y = 0; y < capture.h; ++y)
    for (int x = 0; x < capture.w; ++x) std::copy_n(captured.at(x, y), 3, buffer.at(capture.x + x, capture.y + y));
  std::vector<GlowImage> level(n, GlowImage(0, 0));
  level[0] = copyRepeatingEdges(buffer, capture);
  if (n > 1) {
    static constexpr Offset kDown[4] = {{-0.9, -0.9}, {-0.9, 0.9}, {0.9, -0.9}, {0.9, 0.9}};
    for (int i = 1; i < n; ++i) {
      const Area at{levelX(i), rowY, w(i), h(i)};
      drawTaps(buffer, at, level[i - 1], {0, 0, double(w(i - 1)), double(h(i - 1))}, kDown, 0.25, true);
      if (i != n - 1) level[i] = copyRepeatingEdges(buffer, at);
    }
    level[n - 1] = copyArea(buffer, {levelX(n - 1) - 1, rowY - 1, w(n - 1) + 2, h(n - 1) + 2});

    static constexpr Offset kUp[4] = {{-0.5, -0.5}, {0.5, -0.5}, {-0.5, 0.5}, {0.5, 0.5}};
    for (int j = n - 2; j >= 1; --j) {
      const Area framed{levelX(j) - 1, rowY - 1, w(j) + 2, h(j) + 2};
      const double weight = 0.35 - 0.2 * j / (n - 2);
      const double v = 1 - double(w(j + 1)) / w(j), q = 1 - double(h(j + 1)) / h(j);
      const double d = w(j + 1) + 2 - v, e = h(j + 1) + 2 - q;
      drawTaps(buffer, framed, level[j + 1], {v, q, d, e}, kUp, weight, false);
      level[j] = copyArea(buffer, framed);
    }

    static constexpr Offset kFinal[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const double d = w(1) + 1, e = h(1) + 1;
    drawTaps(buffer, capture, level[1], {0.5, 0.5, d - 0.5, e - 0.5}, kFinal, 0.25, true);
  }
  return copyArea(buffer, capture);
}

GlowImage referenceComposite(const GlowImage& glow, const GlowImage& scene) {
  GlowImage screen = scene;
  drawTap(screen, {0, 0, scene.width, scene.height}, glow, {0, 0, double(glow.width), double(glow.height)}, 0, 0, 1,
          true);
  return screen;
}

GlowImage imageFromBytes(const std::vector<uint8_t>& bytes, int width, int height) {
  GlowImage image(width, height);
  for (size_t i = 0; i < image.rgb.size(); ++i) image.rgb[i] = bytes[i] / 255.0f;
  return image;
}

}  // namespace karvossa::testing
