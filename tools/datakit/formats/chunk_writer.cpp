/*
 * Collects tagged chunks in memory and lays them out in one pass, working out each offset from the
 * sizes before it, so nothing is patched afterwards.
 */
#include "tools/datakit/formats/chunk_writer.h"

#include "tools/datakit/formats/byte_writer.h"

namespace karvossa {

void ChunkWriter::addChunk(uint32_t tag, std::vector<uint8_t> data) { chunks_.push_back({tag, std::move(data)}); }

std::vector<uint8_t> ChunkWriter::bytes() const {
  ByteWriter out;
  out.u32(kChunkMagic);
  out.u16(0);
  out.u16(kChunkVersion);
  out.u32(0);
  out.u32(static_cast<uint32_t>(chunks_.size()));
  // Offsets count from the container's start. kChunkHeaderSize and kChunkEntrySize must match the
  // 16 and 8 bytes written here, or the offsets miss their chunks.
  uint32_t offset = static_cast<uint32_t>(kChunkHeaderSize + kChunkEntrySize * chunks_.size());
  for (const Chunk& chunk : chunks_) {
    out.u32(chunk.tag);
    out.u32(offset);
    offset += static_cast<uint32_t>(chunk.data.size());
  }
  for (const Chunk& chunk : chunks_) out.bytes(chunk.data);
  return out.take();
}

}  // namespace karvossa
