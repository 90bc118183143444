// Encodes pictures as PNG bytes, or as baseline JPEG bytes for the tests' own pictures (stb's writer:
// deterministic, no time stamps).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace karvossa {

// A picture of width x height pixels with `channels` bytes per pixel (1 grey, 3 RGB, 4 RGBA), top row first.
struct Picture {
  int width = 0;
  int height = 0;
  int channels = 3;
  std::vector<uint8_t> pixels;

  Picture() = default;
  Picture(int w, int h, int c) : width(w), height(h), channels(c), pixels(static_cast<size_t>(w * h * c)) {}
  uint8_t* at(int x, int y) { return pixels.data() + (static_cast<size_t>(y) * width + x) * channels; }
};

std::vector<uint8_t> encodePng(const Picture& picture);
// Quality 1 to 100.
std::vector<uint8_t> encodeJpeg(const Picture& picture, int quality);

}  // namespace karvossa
