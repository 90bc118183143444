// Writes the tagged chunk container (render/chunk_format.h): the header, the directory, then every chunk back to
// back in directory order, so that both the seeking reader (models) and the sequential reader (ship data files)
// find them. Tags: makeChunkTag.
#pragma once

#include <cstdint>
#include <vector>

#include "render/chunk_format.h"

namespace karvossa {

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
