/*
 * Opening reads the header and then the directory in one forward pass, and counting and seeking
 * work on the entries this leaves. Both therefore describe the file opened last, since each open
 * empties the directory first.
 */
#include "render/chunk_file.h"

#include <algorithm>

namespace karvossa {

bool ChunkFile::open(std::string_view name) {
  directory_.clear();
  declaredCount_ = 0;
  if (!file_.open(name) || file_.size() < kChunkHeaderSize) return false;
  const uint32_t magic = file_.readUint32();
  const uint16_t zero = file_.readUint16();
  const uint16_t version = file_.readUint16();
  file_.readUint32();
  declaredCount_ = file_.readUint32();
  if (magic != kChunkMagic || zero != 0 || version != kChunkVersion) return false;
  // The stated count never sizes the allocation alone: 1000 declared entries with 84 bytes left
  // give 84 / 8 = 10.
  const std::size_t present = std::min<std::size_t>(declaredCount_, file_.bytesLeft() / kChunkEntrySize);
  directory_.resize(present);
  for (ChunkEntry& entry : directory_) {
    entry.tag = file_.readUint32();
    entry.offset = file_.readUint32();
  }
  return true;
}

int ChunkFile::countChunks(uint32_t tag) const {
  return static_cast<int>(
      std::count_if(directory_.begin(), directory_.end(), [tag](const ChunkEntry& e) { return e.tag == tag; }));
}

bool ChunkFile::seekTo(const ChunkEntry& entry) { return entry.offset <= file_.size() && file_.seek(entry.offset); }

}  // namespace karvossa
