// The bytes of a campaign file written out by hand, field by field in little-endian order, for fixtures that pin
// a file's layout independently of the game's writers.
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

namespace karvossa::test {

class HandWrittenBytes {
 public:
  void u8(std::uint32_t v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
  void u16(std::uint32_t v) { u8(v), u8(v >> 8); }
  void u32(std::uint32_t v) { u16(v), u16(v >> 16); }
  void real(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
  // Its length in four bytes, then its characters.
  void text(std::string_view v) {
    u32(static_cast<std::uint32_t>(v.size()));
    bytes.insert(bytes.end(), v.begin(), v.end());
  }

  std::vector<std::uint8_t> bytes;
};

}  // namespace karvossa::test
