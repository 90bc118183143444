// The texel arithmetic behind the computed textures, kept apart from OpenGL so it can be checked exactly.
#pragma once

#include <cstdint>
#include <vector>

namespace karvossa {

// RGB bytes of a normal map, row by row from the top, from a height grid of width x height values
// (R + G + B per pixel, 0 to 765). Neighbours wrap around both edges; a larger scale gives bumpier normals.
std::vector<uint8_t> normalMapTexels(const std::vector<int32_t>& heights, int32_t width, int32_t height, float scale);

// RGB bytes of one face (0 to 5: +X, -X, +Y, -Y, +Z, -Z) of a normalisation cube map of size x size texels.
std::vector<uint8_t> normalizationCubeFaceTexels(int32_t face, int32_t size);

}  // namespace karvossa
