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

std::vector<std::uint8_t> cmykJpeg() {
  constexpr std::uint8_t kComponents = 4;
  std::vector<std::uint8_t> bytes(std::begin(kStart), std::end(kStart));
  // Adobe's segment, version 100, no flags, transform 0: the components are CMYK as they stand.
  append(bytes, {0xff, 0xee, 0x00, 0x0e, 'A', 'd', 'o', 'b', 'e', 0x00, 0x64, 0, 0, 0, 0, 0});
  // Quantisation table 0: every step 1.
  append(bytes, {0xff, 0xdb, 0x00, 0x43, 0x00});
  bytes.insert(bytes.end(), 64, 1);
  appendFrame(bytes, 8, 8, kComponents);
  // Huffman tables 0, one code each, of one bit: DC difference 0, AC end of block.
  append(bytes, {0xff, 0xc4, 0x00, 0x26});
  for (const std::uint8_t tableClass : {0x00, 0x10}) {
    append(bytes, {tableClass, 1});
    bytes.insert(bytes.end(), 15, 0);  // no codes of 2 to 16 bits
    bytes.push_back(0x00);             // the symbol
  }
  append(bytes, {0xff, 0xda, 0x00, 0x0e, kComponents, 1, 0x00, 2, 0x00, 3, 0x00, 4, 0x00, 0x00, 0x3f, 0x00});
  // One block per component, each two zero bits (no DC change, end of block): one byte for the scan.
  append(bytes, {0x00, 0xff, 0xd9});
  return bytes;
}

}  // namespace karvossa::testing
