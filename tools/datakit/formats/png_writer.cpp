#include "tools/datakit/formats/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace {

// zlib (built optimised) deflates far faster than stb's own compressor in unoptimised builds.
unsigned char* deflateWithZlib(unsigned char* data, int length, int* outLength, int quality) {
  uLongf size = compressBound(static_cast<uLong>(length));
  auto* out = static_cast<unsigned char*>(std::malloc(size));
  if (out && compress2(out, &size, data, static_cast<uLong>(length), std::min(quality, 9)) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *outLength = static_cast<int>(size);
  return out;
}

}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBIW_ZLIB_COMPRESS deflateWithZlib
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace karvossa {

namespace {

void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> encodePng(const Picture& picture) {
  std::vector<uint8_t> out;
  // Level 6 packs nearly as tight as 9 at a fraction of the time the build spends on it. The level is the
  // writer's global and pictures are painted on several threads: it is set once, before the first encoding.
  [[maybe_unused]] static const bool levelSet = (stbi_write_png_compression_level = 6, true);
  if (!stbi_write_png_to_func(appendBytes, &out, picture.width, picture.height, picture.channels, picture.pixels.data(),
                              picture.width * picture.channels)) {
    throw std::runtime_error("PNG encoding failed");
  }
  return out;
}

std::vector<uint8_t> encodeJpeg(const Picture& picture, int quality) {
  std::vector<uint8_t> out;
  if (!stbi_write_jpg_to_func(appendBytes, &out, picture.width, picture.height, picture.channels, picture.pixels.data(),
                              quality)) {
    throw std::runtime_error("JPEG encoding failed");
  }
  return out;
}

}  // namespace karvossa
