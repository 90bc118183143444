#include "tests/render/jpeg_bytes.h"

#include <initializer_list>
#include <iterator>

namespace karvossa::testing {
namespace {

constexpr std::uint8_t kStart[] = {0xff, 0xd8};

void append(std::vector<std::uint8_t>& bytes, std::initializer_list<std::uint8_t> more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
}

// A baseline frame header; every component is sampled once per block and uses quantisation table 0.
void appendFrame(std::vector<std::uint8_t>& bytes, std::uint16_t width, std::uint16_t height, std::uint8_t components) {
  const auto length = static_cast<std::uint16_t>(8 + 3 * components);
  append(bytes, {0xff, 0xc0, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length), 8,
                 static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
                 static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width), components});
  for (std::uint8_t id = 1; id <= components; ++id) append(bytes, {id, 0x11, 0});
}

}  // namespace

std::vector<std::uint8_t> jpegHeader(std::uint16_t width, std::uint16_t height, std::uint8_t components) {
  std::vector<std::uint8_t> bytes(std::begin(kStart), std::end(kStart));
  append(bytes, {0xff, 0xe0, 0x00, 0x04, 'J', 'F'});
  appendFrame(bytes, width, height, components);
  return bytes;
}

}  // namespace karvossa::testing
