// The tagged chunk container's layout, shared by the game's reader (render/chunk_file.h) and the data kit's
// writer (tools/datakit/formats/chunk_writer.h): a 16-byte header (magic "Data", a zero word, the version, a
// reserved word, the entry count), then a directory of {tag, absolute offset} entries, then the chunks' bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace karvossa {

// The four tag characters in file order as one little-endian word ("Mesh" is 0x6873654D).
constexpr uint32_t makeChunkTag(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}

constexpr uint32_t kChunkMagic = makeChunkTag('D', 'a', 't', 'a');
constexpr uint16_t kChunkVersion = 1;
constexpr std::size_t kChunkHeaderSize = 16;
constexpr std::size_t kChunkEntrySize = 8;

}  // namespace karvossa
