// Writes the tagged chunk container: the 16-byte header ("Data", 0, version 1, reserved 0, count), the
// directory of {tag, absolute offset}, then every chunk back to back in directory order, so that both the
// seeking reader (models) and the sequential reader (ship data files) find them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace karvossa {

// The four tag characters in file order as one little-endian word ("Mesh" is 0x6873654D).
constexpr uint32_t chunkTag(std::string_view fourCharacters) {
  return static_cast<uint32_t>(static_cast<uint8_t>(fourCharacters[0])) |
         static_cast<uint32_t>(static_cast<uint8_t>(fourCharacters[1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(fourCharacters[2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(fourCharacters[3])) << 24;
}

class ChunkWriter {
 public:
  void addChunk(uint32_t tag, std::vector<uint8_t> data);
  std::vector<uint8_t> bytes() const;

 private:
  struct Chunk {
    uint32_t tag;
    std::vector<uint8_t> data;
  };
  std::vector<Chunk> chunks_;
};

}  // namespace karvossa
