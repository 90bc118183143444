/*
 * Computes texel bytes in plain memory, without OpenGL calls: each texel gets a vector, which is
 * scaled to unit length and mapped from [-1, 1] to one byte per component. The normal map derives
 * its vectors from height differences between neighbours, the cube face from the position of the
 * texel's centre. Both return tightly packed rows, so a caller adds whatever row padding its
 * destination needs.
 */
#include "render/texel_generators.h"

#include <cmath>

namespace karvossa {

namespace {

// Maps a unit component in [-1, 1] to a byte, truncating toward zero as the bump paths expect.
uint8_t packNormalComponent(float n) { return static_cast<uint8_t>(static_cast<int32_t>((n + 1.0f) * 127.5f)); }

// A vector too short to divide by becomes +X, stored as 255, 127, 127 because 127.5 is truncated.
void storeUnit(float x, float y, float z, uint8_t* out) {
  const float len = std::sqrt(x * x + y * y + z * z);
  if (len >= 1e-6f) {
    x /= len;
    y /= len;
    z /= len;
  } else {
    x = 1;
    y = 0;
    z = 0;
  }
  out[0] = static_cast<uint8_t>(static_cast<int32_t>(127.5f * x + 127.5f));
  out[1] = static_cast<uint8_t>(static_cast<int32_t>(127.5f * y + 127.5f));
  out[2] = static_cast<uint8_t>(static_cast<int32_t>(127.5f * z + 127.5f));
}

}  // namespace

std::vector<uint8_t> normalMapTexels(const std::vector<int32_t>& heights, int32_t width, int32_t height, float scale) {
  std::vector<uint8_t> texels(static_cast<size_t>(width) * height * 3);
  // All normals share this z before scaling, so a larger scale gives the slopes more weight: z is
  // 765 at scale 1 and 255 at scale 3.
  const float z = 765.0f / scale;
  auto at = [&](int32_t row, int32_t column) {
    // Adding the size first keeps the remainder from going negative: row -1 of 4 becomes 3, and
    // row 4 becomes 0.
    row = (row + height) % height;
    column = (column + width) % width;
    return static_cast<float>(heights[static_cast<size_t>(row) * width + column]);
  };
  for (int32_t i = 0; i < height; ++i) {
    for (int32_t j = 0; j < width; ++j) {
      // Sobel weights, left minus right, so the normal leans toward the lower side; a flat area
      // gives 0 and packs to 127, 127, 255.
      const float gx =
          2 * (at(i, j - 1) - at(i, j + 1)) + at(i - 1, j - 1) + at(i + 1, j - 1) - at(i - 1, j + 1) - at(i + 1, j + 1);
      const float gy =
          2 * (at(i - 1, j) - at(i + 1, j)) + at(i - 1, j - 1) + at(i - 1, j + 1) - at(i + 1, j - 1) - at(i + 1, j + 1);
      const float len = std::sqrt(gx * gx + gy * gy + z * z);
      float nx = 0, ny = 1, nz = 0;
      if (len >= 1e-6f) {
        nx = gx / len;
        ny = gy / len;
        nz = z / len;
      }
      uint8_t* out = &texels[(static_cast<size_t>(i) * width + j) * 3];
      out[0] = packNormalComponent(nx);
      out[1] = packNormalComponent(ny);
      out[2] = packNormalComponent(nz);
    }
  }
  return texels;
}

std::vector<uint8_t> normalizationCubeFaceTexels(int32_t face, int32_t size) {
  std::vector<uint8_t> texels(static_cast<size_t>(size) * size * 3);
  const float b = size / 2.0f;
  for (int32_t r = 0; r < size; ++r) {
    for (int32_t c = 0; c < size; ++c) {
      // Offsets run through texel centres: with size 4, b is 2 and s goes from -1.5 to 1.5.
      const float s = c + 0.5f - b;
      const float t = r + 0.5f - b;
      float x = 0, y = 0, zz = 0;
      switch (face) {
        case 0:
          x = b, y = -t, zz = -s;
          break;
        case 1:
          x = -b, y = -t, zz = s;
          break;
        case 2:
          x = s, y = b, zz = t;
          break;
        case 3:
          x = s, y = -b, zz = -t;
          break;
        case 4:
          x = s, y = -t, zz = b;
          break;
        default:
          x = -s, y = -t, zz = -b;
          break;
      }
      storeUnit(x, y, zz, &texels[(static_cast<size_t>(r) * size + c) * 3]);
    }
  }
  return texels;
}

}  // namespace karvossa
