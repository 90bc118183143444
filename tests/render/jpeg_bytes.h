// JPEG files written byte by byte, for what the encoder of the data kit cannot make: a bare frame header of any
// size and a picture of four colour components.
#pragma once

#include <cstdint>
#include <vector>

namespace karvossa::testing {

// A JPEG start, an application segment to skip, then a baseline frame header of that size and component count,
// and nothing more.
std::vector<std::uint8_t> jpegHeader(std::uint16_t width, std::uint16_t height, std::uint8_t components = 1);

// A whole 8 x 8 baseline JPEG whose four components are CMYK (an Adobe segment says so), every sample mid-way.
std::vector<std::uint8_t> cmykJpeg();

}  // namespace karvossa::testing
