/*
 * Collects chunks in call order and lays them out on request; building the bytes leaves the
 * collection unchanged.
 */
#include "tools/datakit/chunk_writer.h"

#include "tools/datakit/byte_writer.h"

namespace karvossa {

namespace {
constexpr uint32_t kHeaderSize = 16;
constexpr uint32_t kDirectoryEntrySize = 8;
}  // namespace

void ChunkWriter::addChunk(uint32_t tag, std::vector<uint8_t> data) { chunks_.push_back({tag, std::move(data)}); }

std::vector<uint8_t> ChunkWriter::bytes() const {
  ByteWriter out;
  out.u32(ChunkFile::kMagic);
  out.u16(0);
  out.u16(1);
  out.u32(0);
  out.u32(static_cast<uint32_t>(chunks_.size()));
  // Data starts right after the directory: with two chunks at 16 + 2 * 8 = 32, and 10 bytes in the
  // first put the second at 42.
  uint32_t offset = kHeaderSize + kDirectoryEntrySize * static_cast<uint32_t>(chunks_.size());
  for (const Chunk& chunk : chunks_) {
    out.u32(chunk.tag);
    out.u32(offset);
    offset += static_cast<uint32_t>(chunk.data.size());
  }
  for (const Chunk& chunk : chunks_) out.bytes(chunk.data);
  return out.take();
}

}  // namespace karvossa
